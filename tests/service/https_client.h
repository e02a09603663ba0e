#pragma once
// A test-side HTTPS client on libcurl that reaches the service the way the game does: the URL keeps
// the service host name (Host header and SNI unchanged) while the connection goes to the listener's
// loopback port, and only the service's own certificate is trusted. One client keeps one
// keep-alive connection; use one per thread.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace golf::service::test {

struct HttpResponse {
  long status = 0;  // 0 when there was no response
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string error;                            // the transport error, when status is 0
};

using HeaderList = std::vector<std::pair<std::string, std::string>>;

class HttpsClient {
 public:
  HttpsClient(int port, std::string certificatePem);
  ~HttpsClient();
  HttpsClient(const HttpsClient&) = delete;
  HttpsClient& operator=(const HttpsClient&) = delete;

  HttpResponse Send(const std::string& method, const std::string& url, const HeaderList& headers = {},
                    const std::string& body = {});

 private:
  void* curl_;
  int port_;
  std::string certificatePem_;
};

}  // namespace golf::service::test
