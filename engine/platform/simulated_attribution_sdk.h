#pragma once
// The desktop's install attribution: an organic install whose conversion data is delivered once
// per installation (remembered in the preferences), and events written to the local analytics
// log.
#include <map>
#include <memory>
#include <string>

#include "engine/platform/analytics_log.h"
#include "engine/platform/attribution_sdk.h"

namespace engine {

class SimulatedAttributionSdk : public AttributionSdk {
 public:
  // Remembers that this installation's conversion data went out.
  static constexpr const char* DeliveredKey = "SimulatedAttribution.ConversionDelivered";

  explicit SimulatedAttributionSdk(std::shared_ptr<AnalyticsLog> log) : log_(std::move(log)) {}

  void SetCustomerUserId(const std::string& id) override { customerUserId_ = id; }
  void SetAppId(const std::string& appId) override { appId_ = appId; }
  void Init(const std::string& devKey, const std::string& callbackObjectName) override;
  void GetConversionData(const std::string& callbackObjectName) override;
  void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues) override;

  // The payload of the install (an organic install unless changed).
  void SetConversionPayload(std::string payload) { payload_ = std::move(payload); }
  // Delivers the payload to the callback object again, as the SDK may on a later launch.
  bool DeliverConversionDataAgain();
  const std::string& customerUserId() const { return customerUserId_; }
  const std::string& appId() const { return appId_; }
  const std::string& devKey() const { return devKey_; }
  int initCount() const { return initCount_; }

 private:
  bool Deliver(const std::string& callbackObjectName);

  std::shared_ptr<AnalyticsLog> log_;
  std::string customerUserId_, appId_, devKey_, callbackObjectName_;
  std::string payload_ = R"({"af_status":"Organic","af_message":"organic install","is_first_launch":true})";
  int initCount_ = 0;
};

}  // namespace engine
