/*
 * Brings a data file up to date with as little traffic as possible. LoadOnce makes sure the
 * settings are ready, asks for the file's ETag with a HEAD request and downloads the text only
 * when the tag differs from the cached fingerprint. LoadOrDownloadData repeats that attempt after
 * a dialog for the two failures it handles; other exceptions go to the caller.
 */
#include "online/route_data_helper.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "common/common_utils.h"
#include "online/backend_exceptions.h"
#include "online/backend_settings.h"
#include "online/credential.h"
#include "online/prefs_cache.h"

namespace golf {

namespace {
engine::Task<engine::HttpResponse> Fetch(std::string method, std::string url) {
  engine::HttpRequest request;
  request.method = std::move(method);
  request.url = std::move(url);
  engine::HttpResponse response = co_await engine::HttpClient::Current().Send(std::move(request));
  // No answer and a status from 400 up become the same exception, so a 404 also leads to the retry
  // dialog.
  if (!response.received || response.status >= 400) throw BackendNetworkErrorException();
  co_return response;
}

engine::Task<std::pair<bool, std::string>> LoadOnce(const std::string& fileName) {
  if (!BackendSettings::IsReady() && !BackendSettings::ServerConfigUrl.empty()) co_await Credential::RouteConfigDownload();
  // Still not ready means there was no configuration URL or its download did not help.
  // LoadOrDownloadData does not catch this error, so it ends the call without a dialog.
  if (!BackendSettings::IsReady()) throw std::runtime_error("Application settings not initialized");
  const std::string url = BackendSettings::RouteConfigData[fileName];
  std::string eTag = co_await RouteDataHelper::GetHeaderFromUrl("ETag", url);
  // The header carries its tag in quotes and the fingerprint has none: "9a03" in quotes becomes
  // 9a03, which then matches an MD5 written 9A03 because case is ignored.
  eTag.erase(std::remove(eTag.begin(), eTag.end(), '"'), eTag.end());
  auto entry = PrefsCache::Instance().GetDataWithMd5(fileName);
  const CachedData& cached = entry->Value();
  if (!eTag.empty() && cached.fingerprint && CommonUtils::EqualsIgnoreCase(eTag, *cached.fingerprint)) {
    co_return std::pair<bool, std::string>(false, cached.text.value_or(""));
  }
  std::string text = co_await RouteDataHelper::GetTextDataFromUrl(url);
  // Replaces text and fingerprint together, so a later check compares the new tag with the text it
  // belongs to. The text is copied here because it is still returned below.
  entry->SetValue(CachedData{text, eTag});
  co_return std::pair<bool, std::string>(true, std::move(text));
}
}  // namespace

engine::Task<std::pair<bool, std::string>> RouteDataHelper::LoadOrDownloadData(std::string fileName,
                                                                                 BackendDelegates callbacks) {
  while (true) {
    std::optional<std::pair<bool, std::string>> result;
    bool outdated = false, network = false;
    // A coroutine cannot co_await inside a catch handler, so the handlers only set flags and the
    // dialogs are awaited after the try block. Once a dialog completes, the loop starts a whole
    // new attempt, including the HEAD request.
    try {
      result = co_await LoadOnce(fileName);
    } catch (const BackendConfigNotFoundException&) {
      outdated = true;
    } catch (const BackendNetworkErrorException&) {
      network = true;
    }
    if (result) co_return std::move(*result);
    if (outdated) co_await callbacks.updateMessage("You need to update the game");
    if (network) co_await callbacks.message("Network error. Press OK to retry.");
  }
}

engine::Task<std::string> RouteDataHelper::GetHeaderFromUrl(std::string header, std::string url) {
  if (url.empty()) throw BackendUrlCannotBeDefaultException("head request with default url");
  std::vector<engine::HttpHeader> headers = co_await HeadRequest(url);
  for (const auto& h : headers) {
    // HTTP header names are case-insensitive, so "etag" answers a request for "ETag"; the first
    // match wins.
    if (CommonUtils::EqualsIgnoreCase(h.name, header)) co_return h.value;
  }
  throw BackendCustomHeaderNotFountException("response for head request with url: " + url + ", has no header: " + header);
}

engine::Task<std::string> RouteDataHelper::GetTextDataFromUrl(std::string url) {
  if (url.empty()) throw BackendUrlCannotBeDefaultException("head request with default url");
  co_return co_await GetRequest(std::move(url));
}

engine::Task<std::vector<engine::HttpHeader>> RouteDataHelper::HeadRequest(std::string url) {
  engine::HttpResponse response = co_await Fetch("HEAD", std::move(url));
  co_return std::move(response.headers);
}

engine::Task<std::string> RouteDataHelper::GetRequest(std::string url) {
  engine::HttpResponse response = co_await Fetch("GET", std::move(url));
  co_return std::move(response.body);
}

}  // namespace golf
