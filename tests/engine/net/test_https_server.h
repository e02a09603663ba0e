#pragma once
// A small HTTPS server on loopback for tests: a certificate made in code for the service's host
// names, canned answers per method and path, and a record of every request as it arrived.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace golf_test {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string sni;
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string Header(const std::string& lowerCaseName) const;
};

struct CannedResponse {
  CannedResponse(int status_ = 200, std::string body_ = "", std::map<std::string, std::string> headers_ = {},
                 std::string contentType_ = "application/json")
      : status(status_), body(std::move(body_)), headers(std::move(headers_)), contentType(std::move(contentType_)) {}
  int status = 200;
  std::string body;
  std::map<std::string, std::string> headers;
  std::string contentType = "application/json";
};

class TestHttpsServer {
 public:
  using Handler = std::function<CannedResponse(const RecordedRequest&)>;
  TestHttpsServer();
  ~TestHttpsServer();
  TestHttpsServer(const TestHttpsServer&) = delete;
  TestHttpsServer& operator=(const TestHttpsServer&) = delete;

  int port() const { return port_; }
  // PEM file of the server's certificate.
  const std::string& certificatePath() const { return certificatePath_; }
  // Trust this server and connect every request to it (engine settings).
  void UseAsServiceEndpoint() const;

  // HEAD falls back to the GET handler when it has none of its own; unknown routes answer 404.
  void On(const std::string& method, const std::string& path, Handler handler);
  std::vector<RecordedRequest> Requests() const;
  std::vector<RecordedRequest> Requests(const std::string& method, const std::string& path) const;
  void ClearRequests();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
  std::string certificatePath_;
};

}  // namespace golf_test
