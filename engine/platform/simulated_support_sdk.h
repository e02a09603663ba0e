#pragma once
// The desktop's customer support: a small local inbox stands in for the support team. Messages
// "from the team" are delivered from code (tests, the debug panel); opening the conversation
// shows an in-game panel with the conversation, which reads every message and ends the session
// when closed. Answers reach the listener on the next frame, as a real SDK's would arrive later.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/support_sdk.h"

namespace engine {

class GameObject;
class Text;
class UIButton;

class SimulatedSupportSdk : public SupportSdk, public std::enable_shared_from_this<SimulatedSupportSdk> {
 public:
  struct Message {
    std::string text;
    bool fromPlayer = false;
    bool read = false;
  };

  ~SimulatedSupportSdk() override;

  void Install(const std::string& apiKey, const std::string& domain, const std::string& appId,
               const SupportOptions& options) override;
  void SetListener(ISupportListener* listener) override { listener_ = listener; }
  void RequestUnreadMessagesCount() override;
  void ShowConversation(const SupportOptions& options) override;
  void SetMetadata(const std::map<std::string, std::string>& metadata) override { metadata_ = metadata; }
  void OnApplicationQuit() override { quitReported_ = true; }

  // The support team writes to the player: one more unread message.
  void DeliverMessage(const std::string& text);
  // The player writes in the open conversation; the first message starts a conversation.
  bool SendPlayerMessage(const std::string& text);
  // Closes the conversation panel, as its close button does; false when it is not open.
  bool CloseConversation();

  int UnreadCount() const;
  const std::vector<Message>& inbox() const { return inbox_; }
  bool installed() const { return installed_; }
  const SupportOptions& installOptions() const { return installOptions_; }
  const SupportOptions& conversationOptions() const { return conversationOptions_; }
  const std::map<std::string, std::string>& metadata() const { return metadata_; }
  bool quitReported() const { return quitReported_; }
  GameObject* panel() const;
  UIButton* closeButton() const;

  // Hands the queued answers to the listener; the driver component calls it once per frame.
  void DeliverPending();

 private:
  void Post(std::function<void(ISupportListener&)> answer);
  void EnsureDriver();
  void BuildPanel();
  void RefreshPanel();

  ISupportListener* listener_ = nullptr;
  bool installed_ = false;
  bool quitReported_ = false;
  bool conversationActive_ = false;
  SupportOptions installOptions_;
  SupportOptions conversationOptions_;
  std::map<std::string, std::string> metadata_;
  std::vector<Message> inbox_;
  std::vector<std::function<void(ISupportListener&)>> pending_;
  ObjectPtr<GameObject> driver_;
  ObjectPtr<GameObject> panel_;
  ObjectPtr<Text> conversationText_;
  ObjectPtr<UIButton> close_;
};

}  // namespace engine
