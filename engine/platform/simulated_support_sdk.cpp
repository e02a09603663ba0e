/*
 * Plays both sides of a support chat over one inbox. DeliverMessage and SendPlayerMessage add to
 * the inbox, and RefreshPanel writes it out again whenever the panel exists. Listener calls are
 * not made directly: Post queues them and sees to a driver, whose Update runs DeliverPending.
 * ShowConversation and CloseConversation begin and end the session, and panel_ tells whether the
 * conversation is open.
 */
#include "engine/platform/simulated_support_sdk.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/simulated_sdk_screen.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"

namespace engine {
namespace {

constexpr int PanelSortingOrder = 1500;  // over the game and its popups, like the SDK's own screen

class SimulatedSupportDriver : public Behaviour {
 public:
  // Held weakly so that the driver object, which survives scene loads, does not keep the SDK
  // alive.
  explicit SimulatedSupportDriver(std::weak_ptr<SimulatedSupportSdk> sdk) : sdk_(std::move(sdk)) {}
  void Update() override {
    if (auto sdk = sdk_.lock()) sdk->DeliverPending();
  }

 private:
  std::weak_ptr<SimulatedSupportSdk> sdk_;
};

}  // namespace

SimulatedSupportSdk::~SimulatedSupportSdk() {
  if (GameObject* panel = panel_.get()) Destroy(panel);
  if (GameObject* driver = driver_.get()) Destroy(driver);
}

void SimulatedSupportSdk::Install(const std::string& /*apiKey*/, const std::string& /*domain*/,
                                  const std::string& /*appId*/, const SupportOptions& options) {
  installed_ = true;
  installOptions_ = options;
}

int SimulatedSupportSdk::UnreadCount() const {
  int count = 0;
  // Adds 1 for each message that is from the team and unread: two unread team messages, one read
  // and one from the player give 2.
  for (const Message& m : inbox_) count += !m.fromPlayer && !m.read;
  return count;
}

void SimulatedSupportSdk::RequestUnreadMessagesCount() {
  // Taken now, so the listener gets the count as it stood at the request even if messages arrive
  // before delivery.
  const int count = UnreadCount();
  Post([count](ISupportListener& l) { l.OnUnreadMessagesCount(std::to_string(count)); });
}

void SimulatedSupportSdk::DeliverMessage(const std::string& text) {
  // A message that arrives while the panel is open counts as read at once, so it does not raise
  // the unread count.
  inbox_.push_back({text, false, panel_ != nullptr});
  RefreshPanel();
  const int count = UnreadCount();
  Post([count](ISupportListener& l) { l.OnNotificationCount(count); });
}

void SimulatedSupportSdk::ShowConversation(const SupportOptions& options) {
  conversationOptions_ = options;
  // Marked before the answers are queued, which is what makes the fixed "0" below true.
  for (Message& m : inbox_) m.read = true;
  if (!panel_) BuildPanel();
  RefreshPanel();
  // Copied so that the answer reports the state at opening, even if the player writes before it is
  // delivered.
  const bool active = conversationActive_;
  Post([active](ISupportListener& l) {
    l.OnSessionStarted();
    l.OnConversationActive(active);
    l.OnUnreadMessagesCount("0");
  });
}

bool SimulatedSupportSdk::SendPlayerMessage(const std::string& text) {
  if (!panel_) return false;
  // The player's own messages are stored as read.
  inbox_.push_back({text, true, true});
  RefreshPanel();
  // Nothing here sets the flag back, so OnConversationStarted is posted once in the life of the
  // SDK, and closing and reopening the panel does not repeat it.
  if (!conversationActive_) {
    conversationActive_ = true;
    Post([text](ISupportListener& l) { l.OnConversationStarted(text); });
  }
  return true;
}

bool SimulatedSupportSdk::CloseConversation() {
  GameObject* panel = panel_.get();
  if (!panel) return false;
  Destroy(panel);
  // Lets the next ShowConversation build a new panel, and makes a second close return false.
  panel_ = nullptr;
  Post([](ISupportListener& l) { l.OnSessionEnded(); });
  return true;
}

GameObject* SimulatedSupportSdk::panel() const { return panel_.get(); }
UIButton* SimulatedSupportSdk::closeButton() const { return close_.get(); }

void SimulatedSupportSdk::Post(std::function<void(ISupportListener&)> answer) {
  pending_.push_back(std::move(answer));
  // Tried on each post, so answers queued before the engine ran get a driver with the first post
  // after it starts.
  EnsureDriver();
}

void SimulatedSupportSdk::DeliverPending() {
  // The queue is taken out before any answer runs, because a listener may call back into the SDK
  // and post more; those answers wait for the next delivery instead of growing the list being
  // looped over.
  auto answers = std::move(pending_);
  pending_.clear();
  for (auto& answer : answers) {
    // Checked for each answer, since a callback may clear the listener. Answers that come due with
    // no listener set are dropped, not kept.
    if (listener_) answer(*listener_);
  }
}

void SimulatedSupportSdk::EnsureDriver() {
  if (driver_ || !Engine::TryCurrent()) return;
  GameObject* driver = GameObject::Create("SimulatedSupport");
  DontDestroyOnLoad(driver);
  // Needs a shared_ptr to own this object; otherwise the weak pointer is empty and no answer is
  // delivered by the driver.
  driver->AddComponent<SimulatedSupportDriver>(weak_from_this());
  driver_ = driver;
}

void SimulatedSupportSdk::BuildPanel() {
  // Without an engine panel_ stays null, so SendPlayerMessage and CloseConversation return false.
  if (!Engine::TryCurrent()) return;
  GameObject* root = CreateSimulatedSdkCanvas("SupportConversation", PanelSortingOrder);

  GameObject* screen = CreatePlacedUIObject("Screen", &root->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  screen->AddComponent<Image>()->color = Color(0.95f, 0.96f, 0.98f, 1);
  GameObject* header = CreatePlacedUIObject("Header", &screen->transform(), {0, 1}, {1, 1}, {0, -60}, {0, 120});
  header->AddComponent<Image>()->color = Color(0.16f, 0.5f, 0.35f, 1);
  auto* title = CreatePlacedUIObject("Title", &header->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Text>();
  title->text = "Support";
  title->fontSize = 56;
  title->alignment = TextAnchor::MiddleCenter;
  title->raycastTarget = false;

  // Stretched over the screen, 160 narrower and 280 lower than it, then moved down 60: this leaves
  // 80 at the sides and bottom and 200 at the top, which is the 120 of the header plus 80.
  GameObject* body = CreatePlacedUIObject("Conversation", &screen->transform(), {0, 0}, {1, 1}, {0, -60}, {-160, -280});
  auto* text = body->AddComponent<Text>();
  text->fontSize = 36;
  text->color = Color(0.1f, 0.12f, 0.16f, 1);
  text->alignment = TextAnchor::UpperLeft;
  text->raycastTarget = false;
  conversationText_ = text;

  GameObject* close = CreatePlacedUIObject("Close", &header->transform(), {1, 0.5f}, {1, 0.5f}, {-90, 0}, {140, 84});
  close->AddComponent<Image>()->color = Color(0.1f, 0.3f, 0.2f, 1);
  auto* closeLabel = CreatePlacedUIObject("Label", &close->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Text>();
  closeLabel->text = "Close";
  closeLabel->fontSize = 34;
  closeLabel->alignment = TextAnchor::MiddleCenter;
  closeLabel->raycastTarget = false;
  auto* button = close->AddComponent<UIButton>();
  // A strong pointer in the handler would let the button keep the SDK alive.
  std::weak_ptr<SimulatedSupportSdk> self = weak_from_this();
  button->OnClick.Subscribe([self] {
    if (auto sdk = self.lock()) sdk->CloseConversation();
  }).AddTo(*button);
  close_ = button;
  panel_ = root;
}

void SimulatedSupportSdk::RefreshPanel() {
  Text* text = conversationText_.get();
  // Messages may arrive before a panel was ever built; they stay in the inbox and are written out
  // when it opens.
  if (!text) return;
  std::string conversation;
  // Rebuilt from the whole inbox each time, one line per message, such as "Support: Hello"
  // followed by "You: Hi".
  for (const Message& m : inbox_) conversation += (m.fromPlayer ? "You: " : "Support: ") + m.text + "\n";
  text->text = conversation.empty() ? "How can we help you?" : conversation;
}

std::shared_ptr<SupportSdk> CreateSupportSdk() { return std::make_shared<SimulatedSupportSdk>(); }

}  // namespace engine
