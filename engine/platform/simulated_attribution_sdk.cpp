/*
 * Simulates install attribution by logging initialisations and events and by calling the callback
 * object directly. Init logs the app id and customer user id as they stand, so both must be set
 * before it. GetConversionData delivers once and remembers that in Prefs, across runs;
 * DeliverConversionDataAgain skips that check and uses the object name given last.
 */
#include "engine/platform/simulated_attribution_sdk.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace engine {

std::shared_ptr<AttributionSdk> CreateAttributionSdk() {
  return std::make_shared<SimulatedAttributionSdk>(AnalyticsLog::InDataFolder());
}

void SimulatedAttributionSdk::Init(const std::string& devKey, const std::string& callbackObjectName) {
  ++initCount_;
  devKey_ = devKey;
  callbackObjectName_ = callbackObjectName;
  log_->Write("attribution", "init", appId_, {{"customer_user_id", customerUserId_}});
}

void SimulatedAttributionSdk::GetConversionData(const std::string& callbackObjectName) {
  callbackObjectName_ = callbackObjectName;
  if (Prefs::GetInt(DeliveredKey) != 0) return;
  // The flag is set only after a delivery, so a missing callback object leaves the next call free
  // to try again.
  if (!Deliver(callbackObjectName)) return;
  Prefs::SetInt(DeliveredKey, 1);
  Prefs::Save();
}

bool SimulatedAttributionSdk::DeliverConversionDataAgain() { return Deliver(callbackObjectName_); }

bool SimulatedAttributionSdk::Deliver(const std::string& callbackObjectName) {
  // Without a current engine there is no scene to search for the object.
  if (!Engine::TryCurrent()) return false;
  GameObject* target = GameObject::Find(callbackObjectName);
  IAttributionCallbacks* callbacks = target ? target->GetComponent<IAttributionCallbacks>() : nullptr;
  if (!callbacks) {
    Debug::LogWarning("Attribution: no callback object named " + callbackObjectName);
    return false;
  }
  callbacks->onConversionDataSuccess(payload_);
  return true;
}

void SimulatedAttributionSdk::SendEvent(const std::string& eventName,
                                        const std::map<std::string, std::string>& eventValues) {
  AnalyticsParams params;
  for (const auto& [key, value] : eventValues) params[key] = value;
  log_->Write("attribution", "event", eventName, params);
}

}  // namespace engine
