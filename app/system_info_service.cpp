/*
 * Reads the device model once, in Initialize, and keeps it in one process-wide instance, so later
 * queries return the stored text.
 */
#include "app/system_info_service.h"

#include "engine/core/application.h"

namespace golf {

SystemInfoService& SystemInfoService::Instance() {
  static SystemInfoService instance;
  return instance;
}

void SystemInfoService::Initialize() {
  deviceProduct = engine::Application::deviceModel();
  initialized = true;
}

std::string SystemInfoService::DeviceProductID() const { return initialized ? deviceProduct : std::string(); }

}  // namespace golf
