/*
 * Turns an error name into a typed exception by scanning a fixed table, and hands it back as an
 * exception_ptr for the caller to rethrow.
 */
#include "online/cognito_exceptions.h"

namespace golf {

std::exception_ptr MakeCognitoException(const std::string& type, const std::string& message) {
  using Factory = std::exception_ptr (*)(const std::string&);
  struct Row {
    const char* type;
    Factory make;
  };
// One token supplies both the text compared and the class built: ROW(UserNotFoundException)
// matches "UserNotFoundException" and makes CognitoUserNotFoundException. The concrete class must
// be named here because make_exception_ptr stores the static type, which decides the catch clauses
// that match.
#define ROW(Name) {#Name, [](const std::string& m) { return std::make_exception_ptr(Cognito##Name(m)); }}
  static const Row rows[] = {
      ROW(ExternalServiceException), ROW(InternalErrorException), ROW(InvalidParameterException),
      ROW(LimitExceededException), ROW(NotAuthorizedException), ROW(ResourceConflictException),
      ROW(ResourceNotFoundException), ROW(TooManyRequestsException), ROW(InvalidLambdaResponseException),
      ROW(InvalidUserPoolConfigurationException), ROW(PasswordResetRequiredException), ROW(UnexpectedLambdaException),
      ROW(UserLambdaValidationException), ROW(UserNotConfirmedException), ROW(UserNotFoundException),
      ROW(AliasExistsException), ROW(CodeMismatchException), ROW(ExpiredCodeException), ROW(InvalidPasswordException),
      ROW(InvalidSmsRoleAccessPolicyException), ROW(InvalidSmsRoleTrustRelationshipException),
      ROW(MFAMethodNotFoundException), ROW(SoftwareTokenMFANotFoundException),
      ROW(InvalidIdentityPoolConfigurationException),
  };
#undef ROW
  for (const auto& row : rows) {
    if (type == row.type) return row.make(message);
  }
  // Rethrowing a null exception_ptr is undefined, so a caller has to test for this result first.
  return nullptr;
}

}  // namespace golf
