#include "engine/net/http_client.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace engine {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

constexpr std::string_view HttpsScheme = "https://";
constexpr const char* PlainUrlRefused = "Refused a URL that is not https:// (only encrypted connections are allowed)";

bool IsHttpsUrl(std::string_view url) {
  return url.size() > HttpsScheme.size() && EqualsIgnoreCase(url.substr(0, HttpsScheme.size()), HttpsScheme);
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  curl_slist* connectTo = nullptr;
  // A reference to the client's store: the system's authorities and the configured certificate,
  // if any; null when that certificate could not be read.
  X509_STORE* trustedStore = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  HttpResponse response;
  TaskCompletionSource<HttpResponse> completion;

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    X509_STORE_free(trustedStore);
    curl_slist_free_all(headerList);
    curl_slist_free_all(connectTo);
  }
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->response.body.append(data, size * count);
  return size * count;
}

size_t WriteHeader(char* data, size_t size, size_t count, void* user) {
  auto& response = static_cast<Transfer*>(user)->response;
  std::string_view line(data, size * count);
  // A new status line (after a 100 Continue, for example) starts a new header block.
  if (line.starts_with("HTTP/")) {
    response.headers.clear();
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    response.headers.push_back({Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
  }
  return size * count;
}

// Gives the handshake the client's own store, so the system bundle is read once per client and
// not for every connection.
CURLcode UseTrustedStore(CURL*, void* sslContext, void* user) {
  X509_STORE* store = static_cast<Transfer*>(user)->trustedStore;
  if (!store) return CURLE_SSL_CACERT_BADFILE;
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), store);
  return CURLE_OK;
}

std::string ConnectToEntry(const std::string& overrideAddress) {
  // "PORT" alone means this machine.
  bool portOnly = !overrideAddress.empty() &&
                  std::all_of(overrideAddress.begin(), overrideAddress.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  return "::" + (portOnly ? "127.0.0.1:" + overrideAddress : overrideAddress);
}

// The method and the address without its query, which may carry a secret; services that share
// one address name the call in a header, so that header is named too. Bodies are never logged.
std::string RequestLine(const HttpRequest& request) {
  std::string line = "HTTP " + request.method + " " + request.url.substr(0, request.url.find('?'));
  for (const auto& h : request.headers) {
    if (EqualsIgnoreCase(h.name, "X-Amz-Target")) line += " (" + h.value + ")";
  }
  return line;
}

}  // namespace

const std::string* HttpResponse::Header(std::string_view name) const {
  for (const auto& h : headers) {
    if (EqualsIgnoreCase(h.name, name)) return &h.value;
  }
  return nullptr;
}

struct HttpClient::Impl {
  CURLM* multi = nullptr;
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;
  HookId hook;
  HookId progressHook;
  // Built once per configured certificate (or none), not once per connection.
  std::string trustedPath;
  X509_STORE* trustedStore = nullptr;
  bool hasStore = false;
  RequestFilter filter;

  ~Impl() { X509_STORE_free(trustedStore); }

  X509_STORE* TrustedStore(CURL* easy, const std::string& certificatePath) {
    if (hasStore && trustedPath == certificatePath) return trustedStore;
    X509_STORE_free(trustedStore);
    trustedStore = X509_STORE_new();
    trustedPath = certificatePath;
    hasStore = true;
    // The system's authorities: from the hashed directory when curl knows one, which OpenSSL reads
    // one issuer at a time as a chain needs it; parsing the whole bundle up front costs tens of
    // milliseconds at start-up, and a local service's chain needs none of it.
    char* systemDirectory = nullptr;
    char* systemBundle = nullptr;
    curl_easy_getinfo(easy, CURLINFO_CAPATH, &systemDirectory);
    curl_easy_getinfo(easy, CURLINFO_CAINFO, &systemBundle);
    std::error_code error;
    const bool hashedDirectory = systemDirectory && std::filesystem::is_directory(systemDirectory, error) &&
                                 X509_STORE_load_path(trustedStore, systemDirectory) == 1;
    if (!hashedDirectory && systemBundle) X509_STORE_load_file(trustedStore, systemBundle);
    if (!certificatePath.empty() && X509_STORE_load_file(trustedStore, certificatePath.c_str()) != 1) {
      X509_STORE_free(trustedStore);
      trustedStore = nullptr;
    }
    return trustedStore;
  }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
  static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  if (!initialised) throw std::runtime_error("libcurl could not be initialised");
  impl_->multi = curl_multi_init();
  impl_->hook = Engine::Current().AddHook(FrameStage::PreUpdate, [this] { Poll(); });
  // Each exchange of a handshake or request waits for the next perform, so a second one after
  // rendering, when a nearby service has answered already, about halves a request's frames.
  // Replies still complete their tasks in the pre-update stage only.
  impl_->progressHook = Engine::Current().AddHook(FrameStage::PostRender, [this] {
    int running = 0;
    if (!impl_->transfers.empty()) curl_multi_perform(impl_->multi, &running);
  });
}

HttpClient::~HttpClient() {
  if (auto* engine = Engine::TryCurrent()) {
    engine->RemoveHook(impl_->hook);
    engine->RemoveHook(impl_->progressHook);
  }
  // Transfers still running when the engine goes away are dropped; nobody is left to resume.
  for (auto& [easy, transfer] : impl_->transfers) curl_multi_remove_handle(impl_->multi, easy);
  impl_->transfers.clear();
  curl_multi_cleanup(impl_->multi);
}

HttpClient& HttpClient::Current() { return Engine::Current().Service<HttpClient>(); }

size_t HttpClient::PendingCount() const { return impl_->transfers.size(); }

void HttpClient::SetRequestFilter(RequestFilter filter) { impl_->filter = std::move(filter); }

Task<HttpResponse> HttpClient::Send(HttpRequest request) {
  // Everything the game fetches may come from a file it was given (a route file names data
  // files), so nothing may travel unencrypted.
  if (!IsHttpsUrl(request.url)) {
    TaskCompletionSource<HttpResponse> refused;
    HttpResponse response;
    response.error = PlainUrlRefused;
    refused.TrySetResult(std::move(response));
    return refused.GetTask();
  }
  if (impl_->filter) {
    if (std::optional<HttpResponse> instead = impl_->filter(request)) {
      TaskCompletionSource<HttpResponse> answered;
      answered.TrySetResult(std::move(*instead));
      return answered.GetTask();
    }
  }
  auto transfer = std::make_unique<Transfer>();
  CURL* easy = curl_easy_init();
  transfer->easy = easy;
  Task<HttpResponse> task = transfer->completion.GetTask();

  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // curl reads no authorities of its own and keeps no store between connections: the handshake
  // gets the client's store (UseTrustedStore), which follows the trusted-certificate setting.
  curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
  curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, WriteHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
  if (request.timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
  // A peer that accepts the connection and then says nothing must not hold the game forever; a
  // slow but moving transfer is left alone.
  const long stallSeconds = static_cast<long>(Settings::GetInt("HttpStallTimeoutSeconds", 30));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, stallSeconds);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, stallSeconds);

  if (request.method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (request.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
  } else if (request.method != "GET") {
    throw std::invalid_argument("Unsupported HTTP method " + request.method);
  }

  // curl would add "Expect: 100-continue" to larger bodies; the service never asks for it.
  transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
  for (const auto& h : request.headers) {
    transfer->headerList = curl_slist_append(transfer->headerList, (h.name + ": " + h.value).c_str());
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

  transfer->trustedStore = impl_->TrustedStore(easy, Settings::GetString("TrustedCertificatePath", ""));
  if (transfer->trustedStore) X509_STORE_up_ref(transfer->trustedStore);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, UseTrustedStore);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, transfer.get());
  const std::string overrideAddress = Settings::GetString("ServiceEndpointOverride", "");
  if (!overrideAddress.empty()) {
    transfer->connectTo = curl_slist_append(nullptr, ConnectToEntry(overrideAddress).c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECT_TO, transfer->connectTo);
  }

  if (Debug::IsEnabled(LogLevel::Debug)) Debug::Write(LogLevel::Debug, RequestLine(request));
  curl_multi_add_handle(impl_->multi, easy);
  impl_->transfers.emplace(easy, std::move(transfer));
  return task;
}

void HttpClient::Poll() {
  if (impl_->transfers.empty()) return;
  int running = 0;
  curl_multi_perform(impl_->multi, &running);

  // Collect first: completing a task resumes game code, which may start new requests.
  std::vector<std::unique_ptr<Transfer>> finished;
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = impl_->transfers.find(msg->easy_handle);
    if (it == impl_->transfers.end()) continue;
    auto transfer = std::move(it->second);
    impl_->transfers.erase(it);
    curl_multi_remove_handle(impl_->multi, transfer->easy);
    if (msg->data.result == CURLE_OK) {
      transfer->response.received = true;
      curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &transfer->response.status);
    } else {
      transfer->response.received = false;
      transfer->response.error = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(msg->data.result);
      transfer->response.headers.clear();
      transfer->response.body.clear();
    }
    finished.push_back(std::move(transfer));
  }
  for (auto& transfer : finished) transfer->completion.TrySetResult(std::move(transfer->response));
}

}  // namespace engine
