#pragma once
// One analytics provider: a thin adapter over one SDK.
#include <string>

#include "engine/core/disposable.h"
#include "engine/platform/analytics_params.h"

namespace golf {

class IAnalyticsEventSender : public engine::IDisposable {
 public:
  // Initialises the SDK; a provider does so once per run however often it is called.
  virtual void Init() = 0;
  virtual void CustomEvent(const std::string& eventName, const engine::AnalyticsParams& eventParams) = 0;
  void Dispose() override {}
};

}  // namespace golf
