#pragma once
// The request and answer shapes the service's handlers work on, independent of the HTTP server
// library (only http_listener.cpp knows it).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace golf::service {

struct HttpRequest {
  std::string method;
  std::string path;  // decoded, without the query
  std::vector<std::pair<std::string, std::string>> query;    // decoded
  std::vector<std::pair<std::string, std::string>> headers;  // names as received
  std::string body;
  std::string serverName;  // the host name the client asked for in the TLS handshake (SNI), or empty

  // Every value of a header (names compared ignoring case), in the order received.
  std::vector<std::string> HeaderValues(std::string_view name) const;
  // The first value, or empty text when absent.
  std::string Header(std::string_view name) const;
};

struct HttpAnswer {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Splits a request target ("/path?a=1&b=x%20y") into the decoded path and query pairs ('+' is a
// space in the query only). Malformed escapes are kept as they stand.
void SplitRequestTarget(std::string_view target, HttpRequest& request);

}  // namespace golf::service
