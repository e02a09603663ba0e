#pragma once
// The consent panel of the first scene: the privacy text with its links and a start button. The
// game signs in and sends nothing until the player has pressed start once; the answer is kept on
// the device under "GDPR".
#include <string>
#include <utility>
#include <vector>

#include "engine/core/disposable.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
class UIButton;
}  // namespace engine

namespace golf {

class GDPR_Controller : public engine::Behaviour {
 public:
  static constexpr const char* GDPR_PassedKey = "GDPR";

  engine::UIButton* startButton = nullptr;
  engine::Text* dialogText = nullptr;
  // The links of the text: what is tapped and the address it opens.
  std::vector<std::pair<engine::UIButton*, std::string>> links;

  // Raised once the consent is stored.
  engine::Event<> StartButtonClicked;

  // Reads the stored answer.
  bool GDPRAccepted();
  // Stores 1 or 0 and saves at once, when it changes the stored answer.
  void SetGDPRAccepted(bool accepted);
  // Shows or hides the start button and the text.
  void SetActive(bool isActive);

  void OnStartButtonClick();
  // A link with an empty address does nothing.
  void OnLinkClick(const std::string& linkId);

  void Start() override;
  void OnDestroy() override;

 private:
  bool gdprAccepted = false;
  engine::CompositeDisposable clicks;
};

}  // namespace golf
