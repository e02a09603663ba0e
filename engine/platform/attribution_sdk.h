#pragma once
// An install-attribution SDK: a customer user id, rich events, and the install's conversion
// data, delivered to a callback object found by its name in the scene.
#include <map>
#include <memory>
#include <string>

namespace engine {

// Implemented by the component that receives the SDK's callbacks (on the main thread).
class IAttributionCallbacks {
 public:
  virtual ~IAttributionCallbacks() = default;
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;
  virtual void SetCustomerUserId(const std::string& id) = 0;
  virtual void SetAppId(const std::string& appId) = 0;
  virtual void Init(const std::string& devKey, const std::string& callbackObjectName) = 0;
  // Delivers the conversion data to the named object's IAttributionCallbacks.
  virtual void GetConversionData(const std::string& callbackObjectName) = 0;
  virtual void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& eventValues) = 0;
};

std::shared_ptr<AttributionSdk> CreateAttributionSdk();

}  // namespace engine
