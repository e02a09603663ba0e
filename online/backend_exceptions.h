#pragma once
// The service client's typed errors. All derive from std::runtime_error; the text in the default
// argument is the message used when none is given.
#include <exception>
#include <stdexcept>
#include <string>

namespace golf {

#define GOLF_BACKEND_ERROR(Name)                                                        \
  class Name : public std::runtime_error {                                              \
   public:                                                                              \
    explicit Name(const std::string& message = #Name) : std::runtime_error(message) {} \
  }

class BackendConditionalCheckFailedException : public std::runtime_error {
 public:
  explicit BackendConditionalCheckFailedException(const std::string& message = "ConditionalCheckFailedException")
      : std::runtime_error(message) {}
};
class BackendUnauthorizedException : public std::runtime_error {
 public:
  explicit BackendUnauthorizedException(const std::string& message = "UnauthorizedException") : std::runtime_error(message) {}
};
class BackendNetworkErrorException : public std::runtime_error {
 public:
  explicit BackendNetworkErrorException(const std::string& message = "NetworkError") : std::runtime_error(message) {}
};
class BackendConfigNotFoundException : public std::runtime_error {
 public:
  explicit BackendConfigNotFoundException(const std::string& message = "ConfigNotFound") : std::runtime_error(message) {}
};
GOLF_BACKEND_ERROR(BackendInvalidSignatureExceptionTime);
GOLF_BACKEND_ERROR(BackendDesyncException);
GOLF_BACKEND_ERROR(BackendRouteConfigDataNotFountException);
GOLF_BACKEND_ERROR(BackendCustomHeaderNotFountException);
GOLF_BACKEND_ERROR(BackendUrlCannotBeDefaultException);

#undef GOLF_BACKEND_ERROR

// The error's type and message, for the fatal-error report ("golf::BackendDesyncException: text").
std::string DescribeException(const std::exception_ptr& error);
std::string ExceptionMessage(const std::exception_ptr& error);

}  // namespace golf
