/*
 * Passes the game's support requests to the SDK and turns the SDK's answers into AvailableNews.
 * Awake installs the SDK, then Init registers this object as listener and asks for the unread
 * count. The answer comes back later through OnUnreadMessagesCount, the one place that can raise
 * the badge. Each use of the SDK is guarded, so an adapter built with a null SDK still logs but
 * sends nothing.
 */
#include "app/support_chat_adapter.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "model/profile.h"

namespace golf {

SupportChatAdapter::SupportChatAdapter(std::shared_ptr<engine::SupportSdk> sdk) : support(std::move(sdk)) {}

engine::SupportOptions SupportChatAdapter::InstallOptions(const std::string& receiverName) {
  // The switches are texts such as "yes" and "no", not booleans; only the orientation is a number.
  return {{"callbackReceiver", receiverName},
          {"enableInAppNotification", "yes"},
          {"enableDefaultFallbackLanguage", "yes"},
          {"disableEntryExitAnimations", "no"},
          {"enableInboxPolling", "no"},
          {"enableLogging", "no"},
          {"screenOrientation", 1}};
}

engine::SupportOptions SupportChatAdapter::ConversationOptions() {
  return {{"enableContactUs", "always"},
          {"gotoConversationAfterContactUs", "no"},
          {"requireEmail", "no"},
          {"hideNameAndEmail", "no"},
          {"enableFullPrivacy", "no"},
          {"showSearchOnNewConversation", "no"},
          {"showConversationResolutionQuestion", "yes"},
          {"enableTypingIndicator", "no"},
          {"showConversationInfoScreen", "yes"}};
}

void SupportChatAdapter::Awake() {
  SingletonComponent::Awake();
  // The SDK is given this object's name as its callback receiver, so the object has to outlive
  // scene changes.
  engine::DontDestroyOnLoad(&gameObject());
  if (support) {
    support->Install(engine::Settings::GetString("SupportApiKey", ""), engine::Settings::GetString("SupportDomain", ""),
                     engine::Settings::GetString("SupportAppId", ""), InstallOptions(gameObject().name));
  }
}

void SupportChatAdapter::Init() {
  if (!support) return;
  // Registered before the request, so that the answer finds a listener.
  support->SetListener(this);
  support->RequestUnreadMessagesCount();
}

void SupportChatAdapter::onShowConversationClick() {
  engine::Debug::Log("Show Conversation clicked !!");
  if (support) support->ShowConversation(ConversationOptions());
}

void SupportChatAdapter::CheckNotificationCount() {
  // Returns nothing to the caller: the count arrives in OnUnreadMessagesCount, and only if Init
  // has registered the listener.
  if (support) support->RequestUnreadMessagesCount();
}

void SupportChatAdapter::updateMetaData(const std::string& /*text*/) {
  engine::Debug::Log("Update metadata ****************");
  if (!support) return;
  Profile& p = Profile::Instance();
  // A snapshot of the profile at this moment; later changes reach the support team only with
  // another call.
  support->SetMetadata({{"ProfileID", p.ID()},
                        {"Coins", std::to_string(p.Coins)},
                        {"Gems", std::to_string(p.Gems)},
                        {"TotalGames", std::to_string(p.TotalGames)},
                        {"WonGames", std::to_string(p.WonGames)}});
}

void SupportChatAdapter::OnSessionStarted() { engine::Debug::Log("Support session started"); }

void SupportChatAdapter::OnSessionEnded() {
  engine::Debug::Log("Support session ended");
  // Lowers the badge at once, without asking for a new count; a later positive count raises it
  // again.
  AvailableNews.SetValue(false);
}

void SupportChatAdapter::OnUnreadMessagesCount(const std::string& count) {
  engine::Debug::Log("Unread support messages: " + count);
  int value = 0;
  // The whole text must be consumed: "3" gives 3 and raises the badge, "0" lowers it, while "3
  // new" stops at the space and is rejected. An empty text or a number too large for int returns
  // an error.
  const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), value);
  // Anything but a whole number leaves the badge as it is.
  if (error != std::errc() || end != count.data() + count.size()) return;
  AvailableNews.SetValue(value > 0);
}

void SupportChatAdapter::OnNotificationCount(int count) {
  // Logged only; the badge follows the unread count, not this number.
  engine::Debug::Log("Support notification count: " + std::to_string(count));
}

void SupportChatAdapter::OnConversationStarted(const std::string& /*message*/) {
  // The player's words stay out of the log.
  engine::Debug::Log("Support conversation started");
}

void SupportChatAdapter::OnConversationEnded() { engine::Debug::Log("Support conversation ended"); }

void SupportChatAdapter::OnConversationActive(bool active) {
  engine::Debug::Log(std::string("Support conversation active: ") + (active ? "yes" : "no"));
}

void SupportChatAdapter::OnApplicationQuit() {
  if (support) support->OnApplicationQuit();
}

void SupportChatAdapter::OnDestroy() {
  // The SDK is shared and may outlive this object, so its plain pointer back here is cleared
  // before the base class tears down.
  if (support) support->SetListener(nullptr);
  SingletonComponent::OnDestroy();
}

}  // namespace golf
