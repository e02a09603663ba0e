/*
 * Runs a local service clock that Init seeds from the profile, Tick advances by one each second
 * and newer profile timestamps push forward. The free coins countdown measures that clock against
 * the profile's FreeCoinsNext. The ladder divides it into numbered periods, and an ad counts as
 * taken when the profile holds the current period's number for it.
 */
#include "economy/timer_service.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reactive_frame_streams.h"
#include "model/config_service.h"
#include "model/profile.h"

namespace golf {

namespace {
constexpr int64_t SecondsPerMinute = 60;
constexpr int64_t SecondsPerHour = 60 * SecondsPerMinute;
constexpr int64_t SecondsPerDay = 24 * SecondsPerHour;
}  // namespace

void TimerService::Awake() {
  SingletonComponent::Awake();
  engine::DontDestroyOnLoad(&gameObject());
  // The clock never goes backwards: only a newer service time is taken over.
  Profile::Instance()
      .ProfileChanged.Subscribe([this] {
        if (Profile::Instance().Timestamp > currentTimestamp) currentTimestamp = Profile::Instance().Timestamp;
      })
      .AddTo(*this);
}

void TimerService::Init() {
  currentTimestamp = Profile::Instance().Timestamp;
  const auto& config = ConfigService::Instance().Config();
  // A missing config or timers section counts as 0, and thus takes the same path as an invalid
  // period.
  adLadderPeriod = config && config->Timers ? config->Timers->AdsLadder : 0;
  if (adLadderPeriod <= 0) {
    engine::Debug::LogError("[TimerService] The ads ladder period is " + std::to_string(adLadderPeriod) +
                            " seconds; the ads ladder stays unavailable");
    adLadderPeriod = 0;
  }
  // Init may run again to reload the clock and period; a second interval would make the clock run
  // at double speed.
  if (ticking) return;
  ticking = true;
  // Service seconds, so the developer slow motion does not stretch them.
  engine::Observable::Interval(1.0, true).Subscribe([this](int64_t) { Tick(); }).AddTo(*this);
}

void TimerService::Tick() {
  ++currentTimestamp;
  const int64_t remaining = static_cast<int64_t>(Profile::Instance().FreeCoinsNext) - currentTimestamp;
  // Negative values are not published, so observers never see a count below 0.
  if (remaining >= 0) FreeCoinsSecondsLast.SetValue(remaining);

  if (!IsLadderConfigured()) return;
  // With a period of 100 and the clock at 250, the period number is 2, the next boundary 300 and
  // 50 seconds are left. At 300 the number becomes 3 and the full 100 are left.
  const int64_t nextBoundary = adLadderPeriod * (CurrentPeriod() + 1);
  const int64_t left = nextBoundary - currentTimestamp;
  if (AdsLadderSecondsLast.Value() == left) return;
  AdsLadderSecondsLast.SetValue(left);
  // The full period is left only on the first second of a new one. The property is set before the
  // event is raised, so handlers already read the new countdown.
  if (left == adLadderPeriod) {
    adsLadderTimerFinished();
    engine::Debug::Log("adsLadderTimerFinished");
  }
}

// The check also guards the division, as an unconfigured period is 0.
int64_t TimerService::CurrentPeriod() const { return IsLadderConfigured() ? currentTimestamp / adLadderPeriod : 0; }

// Inclusive, so the coins become available on the same second the countdown publishes 0.
bool TimerService::IsFreeCoinsAvailable() const { return currentTimestamp >= Profile::Instance().FreeCoinsNext; }

bool TimerService::IsAdsLadderAvailable() const {
  return IsLadderConfigured() && Profile::Instance().AdFirst != CurrentPeriod();
}

bool TimerService::IsLadderAdTaken(int adsNumber) const {
  const Profile& profile = Profile::Instance();
  int32_t watchedIn = 0;
  switch (adsNumber) {
    case 1: watchedIn = profile.AdFirst; break;
    case 2: watchedIn = profile.AdSecond; break;
    case 3: watchedIn = profile.AdThird; break;
    case 4: watchedIn = profile.AdFourth; break;
    default:
      throw std::invalid_argument("[TimerService] IsAdsLadderAvailable: " + std::to_string(adsNumber) +
                                  " is not a valid ads number");
  }
  // The profile stores period numbers, not flags, so nothing has to be reset at a boundary: in
  // period 3 a stored 2 no longer matches and the ad is open again.
  return !IsLadderConfigured() || watchedIn == CurrentPeriod();
}

std::string TimerService::FormattedTime(int64_t seconds, bool needDays, bool needHours, bool needMinutes,
                                        bool needSeconds) {
  // Each unit is the remainder of the next larger one: 93784 seconds split into 1 day, 2 hours, 3
  // minutes and 4 seconds. Zero parts are dropped, so 0 seconds gives an empty string, and 3600
  // gives "1h " with its trailing space.
  const int64_t days = seconds / SecondsPerDay;
  const int64_t hours = seconds % SecondsPerDay / SecondsPerHour;
  const int64_t minutes = seconds % SecondsPerHour / SecondsPerMinute;
  const int64_t secs = seconds % SecondsPerMinute;
  std::string text;
  if (needDays && days > 0) text += std::to_string(days) + "D ";
  if (needHours && hours > 0) text += std::to_string(hours) + "h ";
  if (needMinutes && minutes > 0) text += std::to_string(minutes) + "min ";
  if (needSeconds && secs > 0) text += std::to_string(secs) + "s";
  return text;
}

}  // namespace golf
