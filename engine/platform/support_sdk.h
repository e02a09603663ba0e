#pragma once
// The customer-support SDK as the game uses it: a chat with the support team, its unread-message
// count and the player's details the team sees. On a desktop the simulation of
// simulated_support_sdk.h serves it; a phone build replaces that one file with the real SDK's
// adapter.
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

using SupportOptions = std::map<std::string, std::variant<std::string, int>>;

// Called on the main thread, on a later frame than the request that caused them.
class ISupportListener {
 public:
  virtual ~ISupportListener() = default;
  virtual void OnSessionStarted() = 0;
  virtual void OnSessionEnded() = 0;
  // The SDK reports the count as text.
  virtual void OnUnreadMessagesCount(const std::string& count) = 0;
  virtual void OnNotificationCount(int count) = 0;
  virtual void OnConversationStarted(const std::string& message) = 0;
  virtual void OnConversationEnded() = 0;
  virtual void OnConversationActive(bool active) = 0;
};

class SupportSdk {
 public:
  virtual ~SupportSdk() = default;
  virtual void Install(const std::string& apiKey, const std::string& domain, const std::string& appId,
                       const SupportOptions& options) = 0;
  // The listener must outlive its registration; set null before it goes.
  virtual void SetListener(ISupportListener* listener) = 0;
  virtual void RequestUnreadMessagesCount() = 0;
  virtual void ShowConversation(const SupportOptions& options) = 0;
  virtual void SetMetadata(const std::map<std::string, std::string>& metadata) = 0;
  virtual void OnApplicationQuit() = 0;
};

// The SDK of this platform.
std::shared_ptr<SupportSdk> CreateSupportSdk();

}  // namespace engine
