/*
 * Logs app activations and events once initialised, and drops them before that.
 */
#include "engine/platform/simulated_social_sdk.h"

namespace engine {

std::shared_ptr<SocialSdk> CreateSocialSdk() { return std::make_shared<SimulatedSocialSdk>(AnalyticsLog::InDataFolder()); }

void SimulatedSocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onGameShown) {
  ++initCount_;
  // An empty callback leaves the one from an earlier Init in place.
  if (onGameShown) onGameShown_ = std::move(onGameShown);
  // A failing call does not undo an earlier success.
  if (!initFails_) initialized_ = true;
  log_->Write("social", "init", initialized_ ? "ok" : "failed");
  // Called before Init returns and after a failure too, so callers must ask IsInitialized.
  if (onInitComplete) onInitComplete();
}

void SimulatedSocialSdk::ActivateApp() {
  if (!initialized_) return;
  ++activationCount_;
  log_->Write("social", "activate", "app");
}

void SimulatedSocialSdk::LogAppEvent(const std::string& eventName, const AnalyticsParams& eventParams) {
  if (!initialized_) return;
  log_->Write("social", "event", eventName, eventParams);
}

void SimulatedSocialSdk::SimulateGameShown(bool shown) {
  if (onGameShown_) onGameShown_(shown);
}

}  // namespace engine
