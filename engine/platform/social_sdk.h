#pragma once
// A social network SDK's app events: initialisation, app activation and named events.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/analytics_params.h"

namespace engine {

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual bool IsInitialized() const = 0;
  // onInitComplete runs when initialisation ended, successful or not (check IsInitialized);
  // onGameShown(shown) whenever the SDK hides the game or shows it again.
  virtual void Init(std::function<void()> onInitComplete, std::function<void(bool shown)> onGameShown = {}) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& eventName, const AnalyticsParams& eventParams) = 0;
};

std::shared_ptr<SocialSdk> CreateSocialSdk();

}  // namespace engine
