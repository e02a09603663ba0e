#pragma once
// How the listener reads a request: Beast's parser held to the listener's limits, and the parsed
// message turned into the handlers' HttpRequest. Only the listener and its fuzz target include it.
#include <string>

#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include "service/http_listener.h"

namespace golf::service {

using RequestParser = boost::beast::http::request_parser<boost::beast::http::string_body>;

// Holds a fresh parser to the body and header limits of the settings.
void ApplyLimits(RequestParser& parser, const HttpListenerSettings& settings);

// The parsed request; its body is moved out of the message.
HttpRequest ToHttpRequest(boost::beast::http::request<boost::beast::http::string_body>& message, std::string serverName);

}  // namespace golf::service
