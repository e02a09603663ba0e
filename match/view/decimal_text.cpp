/*
 * Formats with seven significant digits, so 0.1f gives 0.1, not 0.1000000015.
 */
#include "match/view/decimal_text.h"

#include <cstdio>

namespace golf {

std::string DecimalText(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  return buffer;
}

}  // namespace golf
