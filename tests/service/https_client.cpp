/*
 * Sends one blocking HTTPS request at a time through a single libcurl handle and collects the
 * answer. Each Send wipes the handle's options and sets them afresh, then libcurl feeds the two
 * callbacks, which fill the body and headers of the response on Send's stack. A transport failure
 * ends up as text in the response instead of an exception.
 */
#include "tests/service/https_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace golf::service::test {
namespace {

// Runs once per received piece, so it appends. Returning anything but the full byte count would
// make libcurl abort the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// Gets one header line per call, the status line and the closing blank line included; those
// without a colon are skipped. A repeated name keeps its last value.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  std::string line(data, size * count);
  auto colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ')) value.erase(0, 1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
    (*static_cast<std::map<std::string, std::string>*>(user))[name] = value;
  }
  return size * count;
}

}  // namespace

HttpsClient::HttpsClient(int port, std::string certificatePem)
    : curl_(curl_easy_init()), port_(port), certificatePem_(std::move(certificatePem)) {}

HttpsClient::~HttpsClient() { curl_easy_cleanup(static_cast<CURL*>(curl_)); }

HttpResponse HttpsClient::Send(const std::string& method, const std::string& url, const HeaderList& headers,
                               const std::string& body) {
  CURL* curl = static_cast<CURL*>(curl_);
  // A reset clears options but keeps open connections, which is what lets the next Send reuse one.
  curl_easy_reset(curl);
  HttpResponse response;
  // The empty host and port match any URL, so every request is redirected to the loopback port.
  const std::string connectTo = "::127.0.0.1:" + std::to_string(port_);
  curl_slist* connect = curl_slist_append(nullptr, connectTo.c_str());
  curl_slist* list = nullptr;
  for (const auto& [k, v] : headers) list = curl_slist_append(list, (k + ": " + v).c_str());
  // No "Expect: 100-continue" and no default content type: send exactly the given headers.
  list = curl_slist_append(list, "Expect:");
  curl_blob blob{const_cast<char*>(certificatePem_.data()), certificatePem_.size(), CURL_BLOB_COPY};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connect);
  curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.headers);
  if (method == "HEAD") {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else if (method == "POST") {
    // libcurl does not copy these bytes, so body must outlive the perform call. The explicit size
    // lets it contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  } else if (method != "GET") {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  CURLcode rc = curl_easy_perform(curl);
  // An HTTP error such as 404 is still CURLE_OK here and arrives through status.
  if (rc == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  } else {
    response.error = curl_easy_strerror(rc);
  }
  // The handle only borrows both lists, so they may be freed only after the transfer.
  curl_slist_free_all(list);
  curl_slist_free_all(connect);
  return response;
}

}  // namespace golf::service::test
