#pragma once
// The game's options in the debug panel of development builds: show ads, switch informational
// logging, sign in as a moderator, change the player's coins, gems or cups through the
// administrative call, delete the player, force the reload path, forget the consent, quit.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/task.h"

namespace engine {
class DebugOptions;
}

namespace golf {

class DebugOptions {
 public:
  static constexpr const char* PASSWORD_STARS = "*****";

  // The one set of options, made on first use.
  static DebugOptions& Current();

  const std::vector<std::string> profileFieldNames{"Coins", "Gems", "Cups"};
  int fieldIndex = 0;
  std::string AdminProfileField = "Coins";
  std::string AdminProfileValue = "1000";
  // Tells the panel to show a property again: (sender, property name).
  engine::Event<const DebugOptions&, const std::string&> PropertyChanged;

  void ShowAd();
  void ShowRewardedAd();
  void LogInfoOff();
  void LogInfoOn();

  // The typed login, or the stored moderator login while nothing was typed.
  std::string LoginValue();
  void SetLoginValue(std::string login);
  // Always the stars: the password is never shown.
  std::string PasswordValue();
  void SetPasswordValue(std::string password);

  // Stores the moderator account and reloads the game, which signs in with it. Completes once
  // the reload is done; without a newly typed password nothing happens.
  engine::Task<void> Login();
  // Forgets the moderator password and reloads the game, which signs in as the guest again.
  engine::Task<void> Logout();

  void PrevField();
  void NextField();
  // Sends the administrative change of AdminProfileField to AdminProfileValue; none when the
  // field is not one of profileFieldNames or the value is not a whole number.
  std::optional<engine::Task<void>> ChangeField();
  engine::Task<bool> DeletePlayer();
  engine::Task<void> TestDesync();
  void DeleteGdpr();
  void Quit();

  // The panel's description of these options.
  std::shared_ptr<engine::DebugOptions> Panel();

 private:
  DebugOptions() = default;
  void SelectField(int index);
  std::string loginValue;
  std::string passwordValue;
};

}  // namespace golf
