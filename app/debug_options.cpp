/*
 * Holds what is typed into the debug panel and turns the panel's rows into calls on the backend,
 * the ads and the stored preferences. Signing in and signing out follow one path: change the
 * stored moderator account, save, close the panel, then await the desync callback that reloads the
 * game. The field rows share AdminProfileField, which is either stepped through or typed, so
 * ChangeField checks it again before it builds a GraphQL mutation from it.
 */
#include "app/debug_options.h"

#include <regex>

#include "app/gdpr_controller.h"
#include "app/tolvane_backend_delegates.h"
#include "economy/ads_service.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/secure_store.h"
#include "engine/debug/debug_options.h"
#include "engine/debug/debug_panel.h"
#include "model/profile.h"
#include "online/backend.h"
#include "online/backend_settings.h"

namespace golf {
namespace {

constexpr const char* RewardedAdPlacement = "AdFirst";

void ShowPlacement(const std::string& placement) {
  if (AdsService* ads = AdsService::Instance()) ads->ShowAd(placement);
}

}  // namespace

// The object lives until the program ends; the lambdas made in Panel depend on that, since they
// hold a bare this.
DebugOptions& DebugOptions::Current() {
  static DebugOptions options;
  return options;
}

void DebugOptions::ShowAd() { ShowPlacement(AdsService::FreeCoinsPlacement); }
void DebugOptions::ShowRewardedAd() { ShowPlacement(RewardedAdPlacement); }
void DebugOptions::LogInfoOff() { engine::Debug::SetMinimumLevel(engine::LogLevel::Warning); }
// Back to no filter beyond the sinks' own, as at start: a log file keeps its debug lines.
void DebugOptions::LogInfoOn() { engine::Debug::SetMinimumLevel(engine::LogLevel::Debug); }

std::string DebugOptions::LoginValue() {
  const std::string& key = BackendSettings::CognitoModeratorLoginKey;
  // The stored login is read only while the member is empty and is then kept there. An emptied row
  // therefore counts as nothing typed and brings the stored login back.
  if (loginValue.empty() && !key.empty() && engine::Prefs::HasKey(key)) loginValue = engine::Prefs::GetString(key);
  return loginValue;
}

void DebugOptions::SetLoginValue(std::string login) { loginValue = std::move(login); }

std::string DebugOptions::PasswordValue() {
  const std::string& key = BackendSettings::CognitoModeratorPasswordKey;
  // Reading has a side effect: an empty member is filled from the secure store, for Login to use.
  // With nothing stored it stays empty, and the caller gets the stars either way.
  if (passwordValue.empty() && !key.empty()) {
    if (auto stored = engine::SecureStore::Get(key)) passwordValue = *stored;
  }
  return PASSWORD_STARS;
}

void DebugOptions::SetPasswordValue(std::string password) { passwordValue = std::move(password); }

engine::Task<void> DebugOptions::Login() {
  const std::string login = LoginValue();
  engine::Debug::Log("Login: " + login);
  // The panel writes back the stars it shows when nothing new was typed.
  if (passwordValue == PASSWORD_STARS) {
    engine::Debug::LogError("Renter password");
    co_return;
  }
  // Both halves of the account are stored before the await below, because the reload signs in with
  // what is stored; written afterwards, they would come too late for it.
  engine::Prefs::SetString(BackendSettings::CognitoModeratorLoginKey, login);
  engine::SecureStore::Set(BackendSettings::CognitoModeratorPasswordKey, passwordValue);
  engine::Prefs::Save();
  engine::DebugPanel::SetOpen(false);
  co_await TolvaneBackendDelegates::GetBackendCallbacks().desync(std::nullopt);
}

engine::Task<void> DebugOptions::Logout() {
  engine::Debug::Log("Logging out from " + LoginValue());
  // The member and the stored password must both go: PasswordValue refills an empty member from
  // the store. The login is kept, so a later sign-in needs only the password.
  passwordValue.clear();
  engine::SecureStore::Delete(BackendSettings::CognitoModeratorPasswordKey);
  engine::Prefs::Save();
  Profile::Instance().ProfileChanged();
  engine::DebugPanel::SetOpen(false);
  co_await TolvaneBackendDelegates::GetBackendCallbacks().desync(std::nullopt);
}

void DebugOptions::SelectField(int index) {
  const int count = static_cast<int>(profileFieldNames.size());
  // Wraps at both ends. In C++ the remainder of a negative number is negative or zero, hence the
  // added count: stepping back from 0 gives -1 % 3 = -1, then (-1 + 3) % 3 = 2, which is Cups;
  // stepping on from 2 gives 3 % 3 = 0, Coins.
  fieldIndex = ((index % count) + count) % count;
  AdminProfileField = profileFieldNames[static_cast<size_t>(fieldIndex)];
  PropertyChanged(*this, "AdminProfileField");
}

void DebugOptions::PrevField() { SelectField(fieldIndex - 1); }
void DebugOptions::NextField() { SelectField(fieldIndex + 1); }

std::optional<engine::Task<void>> DebugOptions::ChangeField() {
  const bool knownField = std::find(profileFieldNames.begin(), profileFieldNames.end(), AdminProfileField) !=
                          profileFieldNames.end();
  // Only a field of the list and digits reach the document, so the text typed cannot change it.
  static const std::regex wholeNumber("-?[0-9]+");
  // The field must match a listed name exactly, so coins in lower case is refused. The value must
  // match as a whole: -50 passes, while 1.5, +5 and an empty text do not.
  if (!knownField || !std::regex_match(AdminProfileValue, wholeNumber)) {
    engine::Debug::LogWarning("Admin change refused: " + AdminProfileField + " = " + AdminProfileValue);
    return std::nullopt;
  }
  // Coins and 1000 give Profile: {Coins: 1000}, followed by { Coins }, which asks for the changed
  // field in the answer.
  const std::string document = "mutation { Profile: admin_profile_modify(ID: `#ID`, Profile: {" + AdminProfileField +
                               ": " + AdminProfileValue + "}) { " + AdminProfileField + " } }";
  return Backend::AdminProfileModify(TolvaneBackendDelegates::GetBackendCallbacks(), document);
}

engine::Task<bool> DebugOptions::DeletePlayer() {
  return Backend::ProfileDelete(TolvaneBackendDelegates::GetBackendCallbacks());
}

// The last two steps of Logout without touching the account. This is no coroutine: the panel
// closes during the call and the caller gets the callback's own task.
engine::Task<void> DebugOptions::TestDesync() {
  engine::DebugPanel::SetOpen(false);
  return TolvaneBackendDelegates::GetBackendCallbacks().desync(std::nullopt);
}

void DebugOptions::DeleteGdpr() {
  if (engine::Prefs::HasKey(GDPR_Controller::GDPR_PassedKey)) engine::Prefs::DeleteKey(GDPR_Controller::GDPR_PassedKey);
}

void DebugOptions::Quit() { engine::Application::Quit(0); }

std::shared_ptr<engine::DebugOptions> DebugOptions::Panel() {
  auto panel = std::make_shared<engine::DebugOptions>("Game");
  panel->AddAction("ShowAd", [this] { ShowAd(); })
      .AddAction("ShowRewardedAd", [this] { ShowRewardedAd(); })
      .AddAction("LogInfoOff", [this] { LogInfoOff(); })
      .AddAction("LogInfoOn", [this] { LogInfoOn(); })
      .AddText("LoginValue", [this] { return LoginValue(); }, [this](std::string v) { SetLoginValue(std::move(v)); })
      .AddText("PasswordValue", [this] { return PasswordValue(); },
               [this](std::string v) { SetPasswordValue(std::move(v)); })
      .AddAction("Login", [this] { Login().Forget(); })
      .AddAction("Logout", [this] { Logout().Forget(); })
      .AddAction("PrevField", [this] { PrevField(); })
      .AddAction("NextField", [this] { NextField(); })
      .AddText("AdminProfileField", [this] { return AdminProfileField; },
               [this](std::string v) { AdminProfileField = std::move(v); })
      .AddText("AdminProfileValue", [this] { return AdminProfileValue; },
               [this](std::string v) { AdminProfileValue = std::move(v); })
      .AddAction("ChangeField", [this] { ChangeField(); })
      .AddAction("DeletePlayer", [this] { DeletePlayer().Forget(); })
      .AddAction("TestDesync", [this] { TestDesync().Forget(); })
      .AddAction("DeleteGdpr", [this] { DeleteGdpr(); })
      .AddAction("Quit", [this] { Quit(); });
  return panel;
}

}  // namespace golf
