#pragma once
// Numbers as the HUD and the tables show them.
#include <string>

namespace golf {

// Plain decimal text with up to seven significant digits and no trailing zeros: 95.5, 12, 0.3.
std::string DecimalText(float value);

}  // namespace golf
