/*
 * Defines a two-level exception hierarchy: a concrete class per error name, placed under a
 * temporary or a fatal base, with both bases built on std::runtime_error. A handler can catch one
 * error or a whole group, provided the narrower clause comes first. The choice of base is the
 * whole classification, since the classes add no data to the message. MakeCognitoException picks
 * the class at run time, so a class added here also needs a row in its table.
 */
#pragma once
// Errors of the identity services, chosen by the "__type" of their error bodies. The temporary
// and fatal groups tell a transient condition from a permanent one.
#include <exception>
#include <stdexcept>
#include <string>

namespace golf {

class CognitoTemporaryException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class CognitoFatalException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The inherited constructors let a class be built from a message string, as the factory does. The
// semicolon that ends the class comes from the line using the macro.
#define GOLF_COGNITO_ERROR(Name, Base) \
  class Name : public Base {           \
   public:                             \
    using Base::Base;                  \
  }

GOLF_COGNITO_ERROR(CognitoExternalServiceException, CognitoTemporaryException);
GOLF_COGNITO_ERROR(CognitoInternalErrorException, CognitoFatalException);
GOLF_COGNITO_ERROR(CognitoInvalidParameterException, CognitoFatalException);
GOLF_COGNITO_ERROR(CognitoLimitExceededException, CognitoTemporaryException);
// During the moderator's user-pool sign-in, GetCredentialsTask catches this type and erases the
// stored password, so raising it there for another condition would sign the moderator out.
GOLF_COGNITO_ERROR(CognitoNotAuthorizedException, CognitoFatalException);
GOLF_COGNITO_ERROR(CognitoResourceConflictException, CognitoFatalException);
// When the credentials request raises this, GetCredentialsTask treats the identity as deleted and
// forgets its stored id.
GOLF_COGNITO_ERROR(CognitoResourceNotFoundException, CognitoFatalException);
GOLF_COGNITO_ERROR(CognitoTooManyRequestsException, CognitoTemporaryException);
GOLF_COGNITO_ERROR(CognitoInvalidLambdaResponseException, CognitoTemporaryException);
GOLF_COGNITO_ERROR(CognitoInvalidUserPoolConfigurationException, CognitoTemporaryException);
GOLF_COGNITO_ERROR(CognitoPasswordResetRequiredException, CognitoTemporaryException);
GOLF_COGNITO_ERROR(CognitoUnexpectedLambdaException, CognitoTemporaryException);
GOLF_COGNITO_ERROR(CognitoUserLambdaValidationException, CognitoFatalException);
GOLF_COGNITO_ERROR(CognitoUserNotConfirmedException, CognitoFatalException);
GOLF_COGNITO_ERROR(CognitoUserNotFoundException, CognitoFatalException);
GOLF_COGNITO_ERROR(CognitoAliasExistsException, CognitoFatalException);
GOLF_COGNITO_ERROR(CognitoCodeMismatchException, CognitoFatalException);
GOLF_COGNITO_ERROR(CognitoExpiredCodeException, CognitoFatalException);
GOLF_COGNITO_ERROR(CognitoInvalidPasswordException, CognitoFatalException);
GOLF_COGNITO_ERROR(CognitoInvalidSmsRoleAccessPolicyException, CognitoFatalException);
GOLF_COGNITO_ERROR(CognitoInvalidSmsRoleTrustRelationshipException, CognitoFatalException);
GOLF_COGNITO_ERROR(CognitoMFAMethodNotFoundException, CognitoFatalException);
GOLF_COGNITO_ERROR(CognitoSoftwareTokenMFANotFoundException, CognitoFatalException);
GOLF_COGNITO_ERROR(CognitoInvalidIdentityPoolConfigurationException, CognitoFatalException);

#undef GOLF_COGNITO_ERROR

// The error for an error body's "__type" (exact, case-sensitive), or nullptr for an unknown type.
std::exception_ptr MakeCognitoException(const std::string& type, const std::string& message);

}  // namespace golf
