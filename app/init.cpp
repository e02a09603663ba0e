/*
 * Runs the start-up as a chain guarded by two flags. Start opens the sign-in phase, at once when
 * consent is stored and otherwise on the start button's event. Update then polls until the logo
 * has been shown and launches the login coroutine a single time. A successful login starts the
 * services first and requests the main menu last.
 */
#include "app/init.h"

#include "app/gdpr_controller.h"
#include "app/splash_screen_controller.h"
#include "app/support_chat_adapter.h"
#include "app/system_info_service.h"
#include "app/system_info_utils.h"
#include "app/tolvane_backend_delegates.h"
#include "economy/ads_service.h"
#include "economy/analytics_service.h"
#include "economy/timer_service.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/scene_loader.h"
#include "model/profile.h"
#include "online/backend.h"

namespace golf {

void Init::Start() {
  // One pointer only, for the whole game.
  engine::Input::SetMultiTouchEnabled(false);
  ShowLoadingTransforms(false);
  if (splashScreen) {
    splashScreen->SetLoadingLogoImage();
    splashScreen->AnimateLogo();
  }
  // Without a consent controller neither branch runs, and the sign-in phase does not begin.
  if (gdprController && gdprController->GDPRAccepted()) {
    StartSignInPhase();
  } else if (gdprController) {
    gdprController->StartButtonClicked.Subscribe([this] { StartSignInPhase(); }).AddTo(*this);
  }
}

void Init::ShowLoadingTransforms(bool show) {
  for (engine::GameObject* indicator : loadingTransforms) {
    if (indicator) indicator->SetActive(show);
  }
}

void Init::StartSignInPhase() {
  ShowLoadingTransforms(true);
  // A repeated call shows the indicators again but starts nothing twice.
  if (signInPhaseStarted_) return;
  signInPhaseStarted_ = true;
  const std::string storedId = Profile::Instance().ID();
  // A stored ID lets analytics start before the login has finished; a new player waits for the
  // call in Login.
  if (!storedId.empty()) {
    AnalyticsService::Instance().Init();
    engine::Debug::Log("Init analytics for player " + storedId);
  }
  SystemInfoService::Instance().Initialize();
}

void Init::Update() {
  // The sign-in waits for the end of the logo animation; a reload finds it ended already.
  if (!signInPhaseStarted_ || loginStarted_) return;
  if (splashScreen && !splashScreen->LogoShowed) return;
  // Set before the coroutine starts, so the following frames do not launch a second login.
  loginStarted_ = true;
  Login().Forget();
}

engine::Task<void> Init::Login() {
  // This component can be destroyed while the login is awaited. No member may be touched after the
  // wait until this pointer has been checked.
  engine::ObjectPtr<Init> self(this);
  const bool ok = co_await Backend::Login(TolvaneBackendDelegates::GetBackendCallbacks(),
                                          SystemInfoUtils::GetShortSystemInfoDictionaryJson());
  // On failure the dialogs have decided what follows; the loading screen stays up meanwhile.
  if (!ok || !self) co_return;
  engine::Debug::Log("Login successfull");
  // For a player with a stored ID this is the second Init call.
  AnalyticsService::Instance().Init();
  if (SupportChatAdapter* support = SupportChatAdapter::DoesInstanceExist()) support->Init();
  if (TimerService* timers = TimerService::DoesInstanceExist()) timers->Init();
  if (adsService) adsService->Init();
  if (sceneLoader) {
    sceneLoader->SetAllowSceneActivation(true);
    sceneLoader->LoadSceneAsync();
  }
}

void Init::OnDestroy() {
  // The main menu replaced the first scene: uncover it.
  if (splashScreen) splashScreen->FadeOut(SplashScreenController::FadeOutTimeSec, nullptr);
}

}  // namespace golf
