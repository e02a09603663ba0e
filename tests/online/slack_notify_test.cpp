/*
 * Checks what an error message sent to a Slack webhook looks like on the wire, and that an
 * unreachable or missing webhook logs nothing at error level. One log capture stays open across
 * the three sends, so the last count covers them together.
 */
#include "online/slack_notify.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "tests/online/online_fixture.h"

namespace {
using golf_test::OnlineTest;

TEST_F(OnlineTest, SlackNotifyPostsTheTextAndNeverFails) {
  server.On("POST", "/hook", [](const golf_test::RecordedRequest&) { return golf_test::CannedResponse(200, "ok"); });
  golf::BackendSettings::SlackErrorChanelWebHook = "https://hooks.golf.localhost/hook";
  engine::ScopedLogCapture log;
  Await(golf::SlackNotify::SendErrorDataNoExcept("it \"broke\""));
  auto sent = server.Requests("POST", "/hook");
  ASSERT_EQ(sent.size(), 1u);
  // The application identifier and a newline go in front of the text. The newline and the quotes
  // must arrive JSON-escaped.
  EXPECT_EQ(sent[0].body, "{\"text\":\"" + engine::Application::identifier() + "\\nit \\\"broke\\\"\"}");
  EXPECT_EQ(sent[0].Header("content-type"), "application/json");
  EXPECT_TRUE(log->Contains("Slack notify sended"));

  engine::Settings::Set("ServiceEndpointOverride", "127.0.0.1:1");  // unreachable
  Await(golf::SlackNotify::SendErrorDataNoExcept("again"));
  EXPECT_TRUE(log->Contains("Slack notify NOT sended"));

  golf::BackendSettings::SlackErrorChanelWebHook = "";  // no webhook configured: nothing is sent and nothing fails
  Await(golf::SlackNotify::SendErrorDataNoExcept("none"));
  EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

}  // namespace
