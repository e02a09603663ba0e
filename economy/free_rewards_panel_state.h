#pragma once
// The state of a free rewards panel and of its watch-ad button.
#include <stdexcept>
#include <string>

namespace golf {

enum class PanelState {
  Ready = 0,        // can be used now
  Unavailable = 1,  // the ad is loading or playing
  Received = 2,     // already used in this ladder period
  Locked = 3,       // not reachable yet
};

// Throws std::out_of_range for a value that is none of the four.
inline void CheckPanelState(PanelState state) {
  const int value = static_cast<int>(state);
  if (value < 0 || value > 3) {
    throw std::out_of_range("Specified argument was out of the range of valid values. (Parameter 'newState') " +
                            std::to_string(value));
  }
}

}  // namespace golf
