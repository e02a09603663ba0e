/*
 * Runs the project's own HttpListener as a loopback HTTPS server with a self-signed certificate
 * made at construction. The constructor builds key and certificate, writes the certificate to a
 * temporary PEM file for clients to trust, and starts the listener. Requests then arrive on worker
 * threads in Impl::Serve, which records them and answers from the handler table. Tests touch the
 * same table and record from their own thread, so one mutex guards both.
 */
#include "tests/engine/net/test_https_server.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "engine/core/settings.h"
#include "service/http_listener.h"

namespace golf_test {

namespace {
// A client that verifies names accepts only hosts matched here, so a test that uses a new host
// needs an entry. A wildcard covers one label: "*.eu-west-1.amazonaws.com" does not match
// "golf-routes.s3.eu-west-1.amazonaws.com", which is why the s3 entry exists.
const char* const SubjectAltNames =
    "DNS:localhost,DNS:golf.localhost,DNS:*.golf.localhost,IP:127.0.0.1,DNS:*.eu-west-1.amazonaws.com,"
    "DNS:*.appsync-api.eu-west-1.amazonaws.com,DNS:*.appsync-api.us-west-2.amazonaws.com,"
    "DNS:*.s3.eu-west-1.amazonaws.com,DNS:*.us-west-2.amazonaws.com";

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

// The name must already be in lower case, as Serve stores the keys that way. A missing header and
// an empty one both give "".
std::string RecordedRequest::Header(const std::string& lowerCaseName) const {
  auto it = headers.find(lowerCaseName);
  return it == headers.end() ? "" : it->second;
}

struct TestHttpsServer::Impl {
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
  std::unique_ptr<golf::service::HttpListener> listener;
  mutable std::mutex mutex;
  std::map<std::pair<std::string, std::string>, Handler> handlers;
  std::vector<RecordedRequest> requests;

  // Runs on the listener's threads. Header names are lowered before storing, so "X-AMZ-TARGET" is
  // found as "x-amz-target"; if two names differ only in case, the later value wins.
  golf::service::HttpAnswer Serve(const golf::service::HttpRequest& req) {
    RecordedRequest recorded;
    recorded.method = req.method;
    recorded.path = req.path;
    recorded.body = req.body;
    recorded.sni = req.serverName;
    for (const auto& [name, value] : req.headers) recorded.headers[Lower(name)] = value;
    Handler handler;
    {
      std::lock_guard lock(mutex);
      // Recorded before the answer is made, so a client that has its response can already find the
      // request in Requests().
      requests.push_back(recorded);
      auto it = handlers.find({req.method, req.path});
      if (it == handlers.end() && req.method == "HEAD") it = handlers.find({"GET", req.path});
      if (it != handlers.end()) handler = it->second;
    }
    // The handler is a copy and runs outside the lock, so it may call On or Requests itself
    // without deadlocking on this mutex. Two workers can run handlers at the same time.
    CannedResponse answer = handler ? handler(recorded) : CannedResponse{404, "{}", {}, "application/json"};
    golf::service::HttpAnswer out{answer.status, answer.contentType, answer.body, {}};
    for (const auto& [name, value] : answer.headers) out.headers.emplace_back(name, value);
    return out;
  }
};

TestHttpsServer::TestHttpsServer() : impl_(std::make_unique<Impl>()) {
  impl_->key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  impl_->certificate = cert;
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Valid from one hour ago, which tolerates small clock differences, until one day ahead.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  X509_set_pubkey(cert, impl_->key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("golf test service"), -1, -1, 0);
  // Issuer equals subject and the certificate is signed with its own key, so it can serve as its
  // own trust anchor.
  X509_set_issuer_name(cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, SubjectAltNames);
  X509_add_ext(cert, san, -1);
  // X509_add_ext stores a copy, so the extension is still ours to free.
  X509_EXTENSION_free(san);
  X509_EXTENSION* basic = X509V3_EXT_conf_nid(nullptr, &ctx, NID_basic_constraints, "critical,CA:TRUE");
  X509_add_ext(cert, basic, -1);
  X509_EXTENSION_free(basic);
  if (!X509_sign(cert, impl_->key, EVP_sha256())) throw std::runtime_error("cannot sign the test certificate");

  // Process id plus counter keeps the files of parallel test processes, and of several servers in
  // one process, apart.
  static int serial = 0;
  certificatePath_ = (std::filesystem::temp_directory_path() /
                      ("golf-test-cert-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".pem"))
                         .string();
  FILE* file = std::fopen(certificatePath_.c_str(), "w");
  PEM_write_X509(file, cert);
  std::fclose(file);

  golf::service::HttpListenerSettings settings;
  settings.workerThreads = 2;
  impl_->listener = std::make_unique<golf::service::HttpListener>(
      settings, cert, impl_->key, [this](const golf::service::HttpRequest& req) { return impl_->Serve(req); });
  port_ = impl_->listener->Port();
  impl_->listener->Start();
}

TestHttpsServer::~TestHttpsServer() {
  // The listener goes first: its threads use the certificate, the key and Impl through the
  // callback.
  impl_->listener.reset();
  X509_free(impl_->certificate);
  EVP_PKEY_free(impl_->key);
  std::filesystem::remove(certificatePath_);
}

void TestHttpsServer::UseAsServiceEndpoint() const {
  engine::Settings::Set("TrustedCertificatePath", certificatePath_);
  engine::Settings::Set("ServiceEndpointOverride", "127.0.0.1:" + std::to_string(port_));
}

void TestHttpsServer::On(const std::string& method, const std::string& path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->handlers[{method, path}] = std::move(handler);
}

std::vector<RecordedRequest> TestHttpsServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

std::vector<RecordedRequest> TestHttpsServer::Requests(const std::string& method, const std::string& path) const {
  std::vector<RecordedRequest> found;
  // Works on the copy returned by the other overload, so the lock is not held while filtering.
  for (auto& r : Requests()) {
    if (r.method == method && r.path == path) found.push_back(r);
  }
  return found;
}

void TestHttpsServer::ClearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->requests.clear();
}

}  // namespace golf_test
