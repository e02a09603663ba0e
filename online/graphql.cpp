#include "online/graphql.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "engine/net/http_client.h"
#include "online/backend_exceptions.h"
#include "online/backend_settings.h"
#include "online/credential.h"
#include "online/hmac_sha256_key.h"

namespace golf {

namespace {
constexpr std::string_view Service = "appsync";
constexpr std::string_view Algorithm = "AWS4-HMAC-SHA256";
constexpr std::string_view ContentType = "application/graphql";
constexpr std::string_view SignedHeaders = "content-type;host;x-amz-date";
// A service that refuses our clock again after a correction is asked again after a wait that
// doubles each time, from the first to the longest; the attempts themselves never stop.
constexpr int FirstSkewRetryDelayMs = 1000;
constexpr int LongestSkewRetryDelayMs = 30000;

// The wait before the correction that follows the given number of skew answers: none after the
// first, which is the ordinary case of a device clock that is off.
int SkewRetryDelayMs(int skewAnswers) {
  int delay = 0;
  for (int i = 1; i < skewAnswers && delay < LongestSkewRetryDelayMs; ++i) {
    delay = delay == 0 ? FirstSkewRetryDelayMs : std::min(2 * delay, LongestSkewRetryDelayMs);
  }
  return delay;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The white space of the regular expression class \s.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsArgumentNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Removes every match of ",?\s*[a-zA-Z0-9]*:\s*``" (an argument left empty, with the comma in
// front of it). The pattern's pieces are disjoint character classes, so each match is found by
// walking back from its colon. std::regex recurses once per character: a value of a few thousand
// letters takes seconds, a longer one overflows the stack.
std::string DropEmptyArguments(std::string_view document) {
  std::string out;
  out.reserve(document.size());
  size_t kept = 0;  // everything before it is copied or dropped; no match starts earlier
  for (size_t colon = document.find(':'); colon != std::string_view::npos; colon = document.find(':', colon + 1)) {
    size_t end = colon + 1;
    while (end < document.size() && IsSpace(document[end])) ++end;
    if (document.substr(end, 2) != "``") continue;
    size_t start = colon;
    while (start > kept && IsArgumentNameChar(document[start - 1])) --start;
    while (start > kept && IsSpace(document[start - 1])) --start;
    if (start > kept && document[start - 1] == ',') --start;
    out.append(document.substr(kept, start - kept));
    kept = end + 2;
    colon = end + 1;
  }
  out.append(document.substr(kept));
  return out;
}

// Every run of white space becomes one space, in one pass for the same reason.
std::string CollapseWhitespace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (!IsSpace(text[i])) {
      out.push_back(text[i++]);
      continue;
    }
    out.push_back(' ');
    while (i < text.size() && IsSpace(text[i])) ++i;
  }
  return out;
}

std::string WithoutChar(std::string_view text, char c) {
  std::string out;
  out.reserve(text.size());
  for (char x : text) {
    if (x != c) out.push_back(x);
  }
  return out;
}

// Whether a message reads "<lead><time stamp characters><link>...", as "^<lead>[\dTZ]*<link>"
// would match; a walk instead of std::regex, which recurses once per character and overflows the
// stack on a long run of digits.
bool ReadsAsSkew(std::string_view message, std::string_view lead, std::string_view link) {
  if (!message.starts_with(lead)) return false;
  size_t end = lead.size();
  while (end < message.size() && (std::isdigit(static_cast<unsigned char>(message[end])) || message[end] == 'T' ||
                                  message[end] == 'Z')) {
    ++end;
  }
  return message.substr(end).starts_with(link);
}
}  // namespace

// Clock skew is known by its message alone: the service reports it as "InvalidSignatureException"
// or as "BadRequestException", depending on where the request was refused.
void GraphQL::Evaluate(const engine::HttpResponse& response) {
  GraphQLErrorResponse envelope;
  MergeJson(nlohmann::json::parse(response.body), envelope);
  if (!envelope.errors.empty()) {
    std::string text = "GraphQL error: ";
    for (const auto& error : envelope.errors) {
      if (error.errorType == "DynamoDB:ConditionalCheckFailedException") throw BackendConditionalCheckFailedException();
      if (error.errorType == "UnauthorizedException" || error.errorType == "Unauthorized") throw BackendUnauthorizedException();
      if (ReadsAsSkew(error.message, "Signature not yet current: ", " is still later than ") ||
          ReadsAsSkew(error.message, "Signature expired: ", " is now earlier than ")) {
        throw BackendInvalidSignatureExceptionTime();
      }
      text += error.message + "\n";
    }
    Logging::Logger().LogError("GraphQL error: " + response.body);
    throw std::runtime_error(text);
  }
  if (response.status >= 400) throw std::runtime_error("Error: " + response.body);
}

namespace {
// The derived key changes only with the day, the region or the credentials, so each thread keeps
// the last one it made, ready to sign: four HMACs fewer per request, and no lock.
HmacSha256Key& SigningKey(std::string_view secretKey, std::string_view dateStamp, std::string_view region) {
  struct Cached {
    std::string secretKey, dateStamp, region;
    std::unique_ptr<HmacSha256Key> key;
  };
  thread_local Cached cached;
  if (!cached.key || cached.secretKey != secretKey || cached.dateStamp != dateStamp || cached.region != region) {
    const Bytes derived = GraphQL::_getSignatureKey(secretKey, dateStamp, region, Service);
    cached = {std::string(secretKey), std::string(dateStamp), std::string(region),
              std::make_unique<HmacSha256Key>(derived.data(), derived.size())};
  }
  return *cached.key;
}
}  // namespace

std::string GraphQL::BuildBody(std::string_view graphql) {
  std::string document = WithoutChar(DropEmptyArguments(graphql), '\r');
  std::replace(document.begin(), document.end(), '\n', ' ');
  std::replace(document.begin(), document.end(), '`', '"');
  ReplaceAll(document, "\\", "\\\\");
  ReplaceAll(document, "\"", "\\\"");
  std::string body = CollapseWhitespace("{\"query\": \"" + document + "\"}");
  Logging::Logger().Log(">>> Request: " + body);
  return body;
}

Bytes GraphQL::_getSignatureKey(std::string_view key, std::string_view dateStamp, std::string_view regionName,
                                std::string_view serviceName) {
  Bytes kDate = AwsUtils::HmacSHA256(dateStamp, AwsUtils::Utf8("AWS4" + std::string(key)));
  Bytes kRegion = AwsUtils::HmacSHA256(regionName, kDate);
  Bytes kService = AwsUtils::HmacSHA256(serviceName, kRegion);
  return AwsUtils::HmacSHA256(std::string_view("aws4_request"), kService);
}

SigV4Result GraphQL::Sign(const SigV4Input& in) {
  using namespace std::string_view_literals;  // literals appended without a length count
  SigV4Result out;
  out.amzDate = SigningDateTime::AmzDate(in.time);
  const std::string_view dateStamp = std::string_view(out.amzDate).substr(0, 8);
  out.canonicalRequest.reserve(160 + in.uri.size() + in.host.size() + in.payloadHash.size());
  out.canonicalRequest.append("POST\n"sv).append(in.uri).append("\n\n"sv);
  out.canonicalRequest.append("content-type:"sv).append(ContentType).append("\nhost:"sv).append(in.host);
  out.canonicalRequest.append("\nx-amz-date:"sv).append(out.amzDate).append("\n\n"sv);
  out.canonicalRequest.append(SignedHeaders).append("\n"sv).append(in.payloadHash);
  out.credentialScope.reserve(dateStamp.size() + in.region.size() + Service.size() + 15);
  out.credentialScope.append(dateStamp).append("/"sv).append(in.region).append("/"sv).append(Service).append("/aws4_request"sv);
  out.stringToSign.reserve(Algorithm.size() + out.amzDate.size() + out.credentialScope.size() + 67);
  out.stringToSign.append(Algorithm).append("\n"sv).append(out.amzDate).append("\n"sv).append(out.credentialScope);
  out.stringToSign.append("\n"sv).append(AwsUtils::SHA256_from_utf8_string(out.canonicalRequest));
  const HmacSha256Key::Mac signature = SigningKey(in.secretKey, dateStamp, in.region).Sign(out.stringToSign);
  out.signature = AwsUtils::ToHex(Bytes(signature.begin(), signature.end()), true);
  out.authorization.reserve(160 + in.accessKey.size() + out.credentialScope.size());
  out.authorization.append(Algorithm).append(" Credential="sv).append(in.accessKey).append("/"sv).append(out.credentialScope);
  out.authorization.append(", SignedHeaders="sv).append(SignedHeaders).append(", Signature="sv).append(out.signature);
  return out;
}

engine::Task<std::string> GraphQL::Send(std::string body, BackendDelegates callbacks) {
  const std::string payloadHash = AwsUtils::SHA256_from_utf8_string(body);
  int skewAnswers = 0;  // in this call
  while (true) {
    // Handlers cannot await, so each failure is noted here and its dialog shown below.
    std::optional<ImmutableCredentials> credentials;
    std::optional<std::string> retryMessage;
    bool outdated = false;
    std::exception_ptr failure;
    try {
      credentials = co_await Credential::GetCredentialsTask();
    } catch (const BackendConfigNotFoundException&) {
      outdated = true;
    } catch (const BackendNetworkErrorException&) {
      retryMessage = "Network error. Press OK to retry.";
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
    if (outdated) {
      co_await callbacks.updateMessage("You need to update the game");
      continue;
    }
    if (retryMessage) {
      co_await callbacks.message(*retryMessage);
      continue;
    }

    SigV4Input input{credentials->AccessKey,       credentials->SecretKey, BackendSettings::AppsyncHost,
                     BackendSettings::AppsyncUri, BackendSettings::AppsyncRegion, payloadHash,
                     SigningDateTime::Get()};
    SigV4Result signature = Sign(input);
    engine::HttpRequest request;
    request.method = "POST";
    request.url = "https://" + input.host + input.uri;
    request.headers = {{"Content-Type", std::string(ContentType)},
                       {"X-Amz-Date", signature.amzDate},
                       {"X-Amz-Security-Token", credentials->Token},
                       {"Authorization", signature.authorization}};
    request.body = body;
    engine::HttpResponse response = co_await engine::HttpClient::Current().Send(std::move(request));
    if (!response.received) {
      co_await callbacks.message("Network error (" + response.error + "). Press OK to retry.");
      continue;
    }

    bool clockSkew = false;
    try {
      Evaluate(response);
    } catch (const BackendInvalidSignatureExceptionTime&) {
      clockSkew = true;
    }
    if (!clockSkew) co_return response.body;
    // The service refused our clock: take the network's time and sign again.
    if (const int delay = SkewRetryDelayMs(++skewAnswers); delay > 0) {
      Logging::Logger().LogWarning("The service refused the signing time again; next correction in " +
                                   std::to_string(delay / 1000) + " s");
      co_await engine::DelayRealtime(delay);
    }
    bool corrected = true;
    try {
      co_await SigningDateTime::TimeCorrection();
    } catch (const std::exception&) {
      corrected = false;
    }
    if (!corrected) {
      co_await callbacks.message(
          "The time is incorrect. Please go to settings on your device and set the correct time, or press OK to retry.");
    }
  }
}

}  // namespace golf
