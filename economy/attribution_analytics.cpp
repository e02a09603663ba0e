/*
 * Starts the install-attribution SDK and forwards analytics events to it with their values turned
 * into text. Init first creates a receiver object carrying the callback component, then gives the
 * SDK that object's name, which is how its answers find their way back.
 */
#include "economy/attribution_analytics.h"

#include "economy/attribution_tracker_callbacks.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/settings.h"
#include "model/profile.h"

namespace golf {

AttributionAnalytics::AttributionAnalytics(std::shared_ptr<engine::AttributionSdk> sdk, BackendDelegates callbacks)
    : sdk(std::move(sdk)), callbacks(std::move(callbacks)), devKey(engine::Settings::GetString("AttributionDevKey", "")) {}

void AttributionAnalytics::Init() {
  if (isInitCalled) return;
  isInitCalled = true;
  sdk->SetCustomerUserId(Profile::Instance().ID());
  // The receiver is created and kept across scene loads before the SDK starts, so an early answer
  // already finds it.
  engine::GameObject* receiver = engine::GameObject::Create(CallbackObjectName);
  receiver->AddComponent<AttributionTrackerCallbacks>(callbacks);
  engine::DontDestroyOnLoad(receiver);
  sdk->SetAppId(engine::Application::identifier());
  sdk->Init(devKey, CallbackObjectName);
  sdk->GetConversionData(CallbackObjectName);
}

void AttributionAnalytics::CustomEvent(const std::string& eventName, const engine::AnalyticsParams& eventParams) {
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : eventParams) values[key] = engine::AnalyticsValueText(value);
  sdk->SendEvent(eventName, values);
}

}  // namespace golf
