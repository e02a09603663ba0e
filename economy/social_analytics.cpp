/*
 * Initialises the social SDK and reports activations through its callbacks, while events pass
 * straight to the SDK once it is ready.
 */
#include "economy/social_analytics.h"

#include "engine/core/log.h"

namespace golf {

void SocialAnalytics::Init() {
  if (isInitCalled) return;
  // Set before the SDK answers, so a second Init during a pending initialisation does not start
  // another.
  isInitCalled = true;
  if (sdk->IsInitialized()) {
    sdk->ActivateApp();
    return;
  }
  sdk->Init([this] { OnInitComplete(); }, [this](bool shown) { OnGameShown(shown); });
}

void SocialAnalytics::OnInitComplete() {
  if (!sdk->IsInitialized()) {
    engine::Debug::LogWarning("Failed to initialize the social SDK");
    return;
  }
  sdkLoaded = true;
  sdk->ActivateApp();
}

void SocialAnalytics::OnGameShown(bool shown) {
  if (!shown) return;
  if (sdk->IsInitialized()) {
    sdk->ActivateApp();
  } else {
    // Reached when the SDK is still not ready as the game is shown again: initialisation is
    // retried, and the activation is reported only if it succeeds.
    sdk->Init([this] {
      if (sdk->IsInitialized()) sdk->ActivateApp();
    });
  }
}

void SocialAnalytics::CustomEvent(const std::string& eventName, const engine::AnalyticsParams& eventParams) {
  if (!sdk->IsInitialized()) return;
  sdk->LogAppEvent(eventName, eventParams);
}

}  // namespace golf
