/*
 * Posts one error text as JSON to the configured webhook and logs the outcome; an exception from
 * building or sending the request is caught and logged, so it doesn't reach the awaiting code.
 */
#include "online/slack_notify.h"

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/net/http_client.h"
#include "online/backend_exceptions.h"
#include "online/backend_settings.h"
#include "online/logging.h"

namespace golf {

engine::Task<void> SlackNotify::SendErrorDataNoExcept(std::string message) {
  std::exception_ptr failure;
  try {
    const std::string text = engine::Application::identifier() + "\n" + message;
    std::string body = "{\"text\":#msg}";
    // dump() returns the text already quoted and escaped, which is why the placeholder has no
    // quotes around it: a line break in the message becomes \n inside the JSON string.
    body.replace(body.find("#msg"), 4, nlohmann::json(text).dump());
    Logging::Logger().Log("Try to send slack notify: " + body);

    engine::HttpRequest request;
    request.method = "POST";
    request.url = BackendSettings::SlackErrorChanelWebHook;
    request.headers = {{"Content-Type", "application/json"}};
    request.body = body;
    request.timeoutMs = 1000;
    engine::HttpResponse response = co_await engine::HttpClient::Current().Send(std::move(request));
    // No answer at all and a status of 400 or above are logged alike.
    Logging::Logger().Log(response.received && response.status < 400 ? "Slack notify sended" : "Slack notify NOT sended");
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) Logging::Logger().LogError("SendErrorDataNoExcept failed with exception: " + DescribeException(failure));
}

}  // namespace golf
