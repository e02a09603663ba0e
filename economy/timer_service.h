#pragma once
// The client's running copy of the service clock and the two countdowns built on it: seconds
// until the free coins can be claimed, and seconds until the next period of the rewarded-ads
// ladder. The service decides and grants; this only shows and gates buttons.
#include <cstdint>
#include <string>

#include "common/singleton_component.h"
#include "engine/core/event.h"
#include "engine/core/reactive_property.h"

namespace golf {

class TimerService : public SingletonComponent<TimerService> {
 public:
  // After a successful sign-in: takes the profile's service time and the configured ladder
  // period and starts the one-second tick. A period of 0 or less (or none configured) leaves the
  // ladder unavailable, with one error in the log.
  void Init();

  bool IsFreeCoinsAvailable() const;
  // The first ladder ad has not been watched in the current period.
  bool IsAdsLadderAvailable() const;
  // adsNumber 1..4; any other number throws std::invalid_argument. Reads as taken while the
  // ladder is unavailable.
  bool IsLadderAdTaken(int adsNumber) const;

  // "1D 2h 3min 4s": each part only when greater than 0 and asked for; days are not folded into
  // hours.
  static std::string FormattedTime(int64_t seconds, bool needDays, bool needHours, bool needMinutes, bool needSeconds);

  int64_t CurrentTimestamp() const { return currentTimestamp; }
  int64_t AdLadderPeriod() const { return adLadderPeriod; }
  bool IsLadderConfigured() const { return adLadderPeriod > 0; }
  // The service time divided by the ladder period; 0 while the ladder is unavailable.
  int64_t CurrentPeriod() const;

  engine::ReactiveProperty<int64_t> FreeCoinsSecondsLast{0};
  engine::ReactiveProperty<int64_t> AdsLadderSecondsLast{0};
  // A new ladder period began.
  engine::Event<> adsLadderTimerFinished;

 protected:
  void Awake() override;

 private:
  void Tick();

  int64_t currentTimestamp = 0;
  int64_t adLadderPeriod = 0;
  bool ticking = false;
};

}  // namespace golf
