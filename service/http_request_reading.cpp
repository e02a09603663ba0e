/*
 * Holds Beast's parser to the listener's limits and turns a parsed message into an HttpRequest
 * that no longer depends on Beast.
 */
#include "service/http_request_reading.h"

namespace golf::service {

namespace {
std::string Text(boost::beast::string_view text) { return std::string(text.data(), text.size()); }
}  // namespace

void ApplyLimits(RequestParser& parser, const HttpListenerSettings& settings) {
  parser.body_limit(settings.maxBodyBytes);
  // Beast takes this limit as 32 bits, so the setting must fit in them.
  parser.header_limit(static_cast<std::uint32_t>(settings.maxHeaderBytes));
}

HttpRequest ToHttpRequest(boost::beast::http::request<boost::beast::http::string_body>& message, std::string serverName) {
  HttpRequest request;
  request.method = Text(message.method_string());
  SplitRequestTarget(Text(message.target()), request);
  // A header sent twice becomes two pairs, which HeaderValues relies on.
  for (const auto& field : message) request.headers.emplace_back(Text(field.name_string()), Text(field.value()));
  request.body = std::move(message.body());
  request.serverName = std::move(serverName);
  return request;
}

}  // namespace golf::service
