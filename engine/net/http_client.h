#pragma once
// The awaitable HTTP client: libcurl's multi interface, polled once per frame from the
// pre-update stage, so replies complete their tasks on the main thread.
//
// Only https:// URLs are sent and TLS verification is always on; any other URL is refused like a
// transport failure, with a response that says so. Two settings adapt it to a local service:
// "TrustedCertificatePath" names a PEM certificate trusted in addition to the system's, and
// "ServiceEndpointOverride" ("HOST:PORT" or "PORT") connects every request to that address while
// the URL's host, the Host header and SNI stay as they are.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/task.h"

namespace engine {

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpRequest {
  std::string method = "GET";  // GET, HEAD or POST
  std::string url;
  std::vector<HttpHeader> headers;
  std::string body;
  int timeoutMs = 0;  // 0: no time-out of our own
};

struct HttpResponse {
  bool received = false;  // false: no HTTP response at all; `error` says why
  long status = 0;
  std::vector<HttpHeader> headers;
  std::string body;
  std::string error;
  // The first header of that name, ignoring letter case; nullptr when absent.
  const std::string* Header(std::string_view name) const;
};

class HttpClient : public EngineService {
 public:
  HttpClient();
  ~HttpClient() override;
  // The client of the running engine.
  static HttpClient& Current();
  // Never throws for transport problems: they arrive as a response with received == false.
  Task<HttpResponse> Send(HttpRequest request);
  size_t PendingCount() const;
  // Sees every request before it is sent; a response it returns is delivered instead, and
  // nothing is sent. Lets tests fail one exchange of a longer conversation on purpose.
  using RequestFilter = std::function<std::optional<HttpResponse>(const HttpRequest&)>;
  void SetRequestFilter(RequestFilter filter);
  // Advances every transfer; called by the frame hook.
  void Poll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
