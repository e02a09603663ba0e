#pragma once
// A thin adapter over the customer-support SDK: the chat with the support team and whether the
// team has written something the player has not read yet (the main menu's badge follows it).
#include <memory>
#include <string>

#include "common/singleton_component.h"
#include "engine/core/reactive_property.h"
#include "engine/platform/support_sdk.h"

namespace golf {

class SupportChatAdapter : public SingletonComponent<SupportChatAdapter>, public engine::ISupportListener {
 public:
  explicit SupportChatAdapter(std::shared_ptr<engine::SupportSdk> sdk);

  // True while the support team has messages the player has not read.
  engine::ReactiveProperty<bool> AvailableNews{false};

  // After a successful sign-in: receives the SDK's answers and asks for the unread count.
  void Init();
  void onShowConversationClick();
  void CheckNotificationCount();
  // Sends the player's profile figures to the support team; the text is not used.
  void updateMetaData(const std::string& text);

  static engine::SupportOptions InstallOptions(const std::string& receiverName);
  static engine::SupportOptions ConversationOptions();

  void OnSessionStarted() override;
  void OnSessionEnded() override;
  void OnUnreadMessagesCount(const std::string& count) override;
  void OnNotificationCount(int count) override;
  void OnConversationStarted(const std::string& message) override;
  void OnConversationEnded() override;
  void OnConversationActive(bool active) override;

 protected:
  void Awake() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::SupportSdk> support;
};

}  // namespace golf
