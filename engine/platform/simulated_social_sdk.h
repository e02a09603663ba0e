#pragma once
// The desktop's social app events: initialisation completes at once (or fails when told to),
// and every activation and event becomes a line of the local analytics log.
#include <functional>
#include <memory>

#include "engine/platform/analytics_log.h"
#include "engine/platform/social_sdk.h"

namespace engine {

class SimulatedSocialSdk : public SocialSdk {
 public:
  explicit SimulatedSocialSdk(std::shared_ptr<AnalyticsLog> log) : log_(std::move(log)) {}

  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onGameShown = {}) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& eventName, const AnalyticsParams& eventParams) override;

  // Later initialisations fail (or succeed again).
  void SetInitFails(bool fails) { initFails_ = fails; }
  // The game went to the background or came back.
  void SimulateGameShown(bool shown);
  int initCount() const { return initCount_; }
  int activationCount() const { return activationCount_; }

 private:
  std::shared_ptr<AnalyticsLog> log_;
  std::function<void(bool)> onGameShown_;
  bool initialized_ = false;
  bool initFails_ = false;
  int initCount_ = 0;
  int activationCount_ = 0;
};

}  // namespace engine
