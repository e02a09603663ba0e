#pragma once
// UTF-8 validity of outside text before it is copied into an answer (JSON texts must be UTF-8).
#include <string_view>

namespace golf::service {

// True for well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or code
// points above U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace golf::service
