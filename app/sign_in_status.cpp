/*
 * Runs the backend login as a coroutine and writes its progress to the title. The coin, gem and
 * cup texts follow the profile while the component is enabled, and are also written after a
 * successful login.
 */
#include "app/sign_in_status.h"

#include "app/system_info_service.h"
#include "app/system_info_utils.h"
#include "app/tolvane_backend_delegates.h"
#include "model/profile.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "online/backend.h"

namespace golf {

void SignInStatus::OnEnable() {
  profileChanged_ = Profile::Instance().ProfileChanged.Subscribe([this] { ShowProfile(); });
}

void SignInStatus::OnDisable() { profileChanged_.Dispose(); }

void SignInStatus::Show(const std::string& text) {
  if (hud.title) hud.title->text = text;
}

void SignInStatus::ShowProfile() {
  auto& p = Profile::Instance();
  if (hud.coins) hud.coins->text = std::to_string(p.Coins);
  if (hud.gems) hud.gems->text = std::to_string(p.Gems);
  if (hud.cups) hud.cups->text = std::to_string(p.Cups);
}

engine::Task<bool> SignInStatus::SignIn() {
  Show("Signing in <size=60%>to the game service</size>");
  engine::ObjectPtr<SignInStatus> self(this);
  // Only finished_ is reset, so succeeded_ keeps the previous attempt's result until finished_ is
  // true again.
  finished_ = false;
  SystemInfoService::Instance().Initialize();
  bool ok = co_await Backend::Login(TolvaneBackendDelegates::GetBackendCallbacks(),
                                    SystemInfoUtils::GetShortSystemInfoDictionaryJson());
  // The object may be destroyed during the wait; its members are then left alone, but the caller
  // still gets the result.
  if (!self) co_return ok;
  finished_ = true;
  succeeded_ = ok;
  if (ok) {
    engine::Debug::Log("Signed in as player " + Profile::Instance().ID());
    ShowProfile();
    Show("Green Park <size=60%>signed in</size>");
  } else {
    Show("Sign-in failed");
  }
  co_return ok;
}

}  // namespace golf
