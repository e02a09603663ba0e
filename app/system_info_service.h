#pragma once
// The device facts the platform gives only through its own classes: on a phone the build
// information class, on a desktop the machine's vendor and product names.
#include <string>

namespace golf {

class ISystemInfoService {
 public:
  virtual ~ISystemInfoService() = default;
  virtual std::string DeviceProductID() const = 0;
};

class IService {
 public:
  virtual ~IService() = default;
  virtual void Initialize() = 0;
};

class SystemInfoService : public ISystemInfoService, public IService {
 public:
  static SystemInfoService& Instance();

  void Initialize() override;
  // Empty until Initialize.
  std::string DeviceProductID() const override;

 private:
  bool initialized = false;
  std::string deviceProduct;
};

}  // namespace golf
