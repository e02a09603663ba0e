#pragma once
// Using something after it was disposed: a programming error, raised to the caller.
#include <stdexcept>
#include <string>

namespace golf {

class ObjectDisposedError : public std::logic_error {
 public:
  explicit ObjectDisposedError(const std::string& objectName)
      : std::logic_error("Cannot access a disposed object. Object name: '" + objectName + "'."),
        ObjectName(objectName) {}
  std::string ObjectName;
};

}  // namespace golf
