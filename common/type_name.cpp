/*
 * Gets a readable type name by demangling the compiler's symbol, falling back to the raw one if
 * that fails, and then cutting away namespaces in one pass.
 */
#include "common/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace golf {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  const std::string anonymous = "(anonymous namespace)::";
  // Goes first: the space inside this marker would move the cut point below and leave "(anonymous
  // " in the result.
  for (size_t at; (at = full.find(anonymous)) != std::string::npos;) full.erase(at, anonymous.size());
  // Drop every namespace qualifier, also inside template arguments.
  std::string out;
  // Where the name being copied starts in out; a "::" cuts back to it. In golf::A<golf::B> the
  // first golf is cut at 0, "A<" moves the start to 2, and the second is cut there, giving A<B>.
  size_t segment = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      out.resize(segment);
      ++i;
      continue;
    }
    out += full[i];
    if (full[i] == '<' || full[i] == ',' || full[i] == ' ') segment = out.size();
  }
  return out;
}

}  // namespace golf
