// Requests as the listener reads them off a connection (pipelined ones included): Beast's parser
// held to the listener's limits, each parsed message turned into the handlers' HttpRequest.
// Bytes that are no request are refused by the parser; a request read keeps within the limits.
#include <boost/asio/buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "service/http_request_reading.h"

namespace {
namespace http = boost::beast::http;

// The service's limits in kind, smaller in size so that inputs of a few kilobytes reach them.
golf::service::HttpListenerSettings Limits() {
  golf::service::HttpListenerSettings settings;
  settings.maxBodyBytes = 1024;
  settings.maxHeaderBytes = 2048;
  return settings;
}

// Reads one request from the front of the bytes, as the listener's reads do; false when the
// parser refuses them or they end before the request does.
bool ReadOne(std::string_view& bytes, golf::service::RequestParser& parser) {
  parser.eager(true);
  while (!parser.is_done()) {
    boost::beast::error_code ec;
    const size_t used = parser.put(boost::asio::buffer(bytes.data(), bytes.size()), ec);
    bytes.remove_prefix(used);
    if (ec && ec != http::error::need_more) return false;
    if (used == 0) {
      parser.put_eof(ec);  // the connection ends here
      return !ec && parser.is_done();
    }
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const golf::service::HttpListenerSettings settings = Limits();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  while (!bytes.empty()) {
    golf::service::RequestParser parser;
    golf::service::ApplyLimits(parser, settings);
    if (!ReadOne(bytes, parser)) return 0;
    const golf::service::HttpRequest request = golf::service::ToHttpRequest(parser.get(), "fuzz.golf.localhost");
    if (request.body.size() > settings.maxBodyBytes) golf_fuzz::Broken("a request body keeps within the limit");
    size_t headerBytes = 0;
    for (const auto& [name, value] : request.headers) headerBytes += name.size() + value.size();
    if (headerBytes > settings.maxHeaderBytes) golf_fuzz::Broken("a request header keeps within the limit");
    request.Header("Host");
  }
  return 0;
}
