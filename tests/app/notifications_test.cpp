// Reminders scheduled on going to the background and cancelled on coming back, the day of the
// reminder that opened the game, the consent panel and the support chat's unread badge.
#include <gtest/gtest.h>

#include <chrono>

#include "app/gdpr_controller.h"
#include "app/local_notification_manager.h"
#include "app/support_chat_adapter.h"
#include "economy/analytics_service.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/platform/simulated_notification_scheduler.h"
#include "engine/platform/simulated_support_sdk.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "model/profile.h"
#include "tests/app/app_test_scene.h"

namespace golf {
namespace {

using namespace std::chrono_literals;

// The fixture owns the simulated scheduler, so a test can put it into a state before a manager
// exists and inspect it after the manager has acted.
class NotificationsTest : public testing::AppTest {
 protected:
  // The environment is set after AddComponent but before the first frame, so startup work left to
  // that frame already sees the chosen build. Call it once the scheduler is in the state the
  // launch should find.
  LocalNotificationManager& Manager(GameEnvironment environment) {
    auto* go = engine::GameObject::Create("Notifications");
    auto* manager = go->AddComponent<LocalNotificationManager>(scheduler);
    manager->environment = environment;
    runner.Frame();
    return *manager;
  }
  // Each reminder carries its day as text in intentData. The days come back in the scheduler's own
  // order, unsorted, and std::stoi throws if a reminder carries no number.
  std::vector<int> ScheduledDays() const {
    std::vector<int> days;
    for (const auto& s : scheduler->pending()) days.push_back(std::stoi(s.notification.intentData));
    return days;
  }
  std::shared_ptr<engine::SimulatedNotificationScheduler> scheduler =
      std::make_shared<engine::SimulatedNotificationScheduler>();
};

TEST_F(NotificationsTest, TheStoreBuildSchedulesEightRemindersAndAResumeCancelsThem) {
  auto& manager = Manager(GameEnvironment::Store);
  // This must be an ASSERT: at() on the next line would throw if the channel were missing.
  ASSERT_TRUE(scheduler->channels().contains("0"));
  const auto& channel = scheduler->channels().at("0");
  EXPECT_EQ(channel.name, "Tolvane");
  EXPECT_EQ(channel.description, "Tolvane notifications");
  EXPECT_TRUE(channel.enableLights && channel.enableVibration);
  EXPECT_FALSE(channel.canBypassDnd || channel.canShowBadge);

  engine::ScopedLogCapture log;
  // The clock is read before the pause, so the measured delay can't come out shorter than the real
  // one. For day 3 the accepted range runs from 72 hours up to, but not including, 72 hours and a
  // minute; the minute absorbs running time.
  const auto before = std::chrono::system_clock::now();
  runner.engine().SetApplicationPaused(true);
  // The order matters as well as the days: the checks by index below rely on entry 0 being day 1,
  // entry 3 day 2 and entry 7 day 14.
  EXPECT_EQ(ScheduledDays(), (std::vector<int>{1, 3, 7, 2, 5, 10, 12, 14}));
  for (const auto& s : scheduler->pending()) {
    const int day = std::stoi(s.notification.intentData);
    const auto after = s.notification.fireTime - before;
    EXPECT_GE(after, std::chrono::hours(24 * day));
    EXPECT_LT(after, std::chrono::hours(24 * day) + 1min);
    EXPECT_EQ(s.channelId, "0");
    EXPECT_EQ(s.notification.group, "test.golf.group1");
    EXPECT_EQ(s.notification.smallIcon, "golf_notification_icon_small");
    EXPECT_EQ(s.notification.largeIcon, "golf_notification_icon_big");
  }
  const auto& first = scheduler->pending()[0].notification;
  // Only the beginning and the final full stop are fixed; the text between them may differ from
  // run to run.
  EXPECT_TRUE(first.title.starts_with("\xF0\x9F\x98\xB1 You were defeated by ")) << first.title;
  EXPECT_TRUE(first.title.ends_with("."));
  EXPECT_EQ(scheduler->pending()[3].notification.title, "\xF0\x9F\x98\xA5 We miss you.");
  EXPECT_EQ(scheduler->pending()[7].notification.text, "\xF0\x9F\x98\x8E C'mon! Let's play golf! \xF0\x9F\x92\xAA");
  // The log counts in hours, so the day-7 reminder appears as 7 * 24 = 168.
  EXPECT_TRUE(log->Contains("Notification status = Scheduled Time : 168 hours."));

  runner.engine().SetApplicationPaused(false);
  EXPECT_TRUE(scheduler->pending().empty());
  EXPECT_EQ(scheduler->cancelledCount(), 8);

  // The next pause counts the whole series again from then.
  manager.OnBackground();
  // Eight and not sixteen: the resume emptied the list, so the new series doesn't pile up on the
  // old one. Here the handler is called directly instead of through an engine pause.
  EXPECT_EQ(scheduler->pending().size(), 8u);
}

TEST_F(NotificationsTest, OtherBuildsScheduleOneReminderInFiveSeconds) {
  Manager(GameEnvironment::Development);
  engine::ScopedLogCapture log;
  const auto before = std::chrono::system_clock::now();
  runner.engine().SetApplicationPaused(true);
  // The reminder still carries day 1 as its data although it fires after seconds. The ASSERT also
  // guards the access to entry 0 below.
  ASSERT_EQ(ScheduledDays(), (std::vector<int>{1}));
  // Five seconds of delay plus up to one second for the test's own running time.
  EXPECT_LT(scheduler->pending()[0].notification.fireTime - before, 6s);
  EXPECT_TRUE(log->Contains("Notification status = Scheduled Time : 5 sec."));
}

TEST_F(NotificationsTest, TheDayOfTheReminderThatOpenedTheGameIsKeptUntilAPlainResume) {
  // Opened from the day-5 reminder: the launch stores it.
  scheduler->OpenFromNotification("5");
  // The opening is set before the component is created, so it has to be picked up at launch,
  // without any pause or resume.
  Manager(GameEnvironment::Store);
  EXPECT_EQ(engine::Prefs::GetString(AnalyticsService::NotificationDayKey), "5");

  // The launch has already used the day-5 opening, so this resume must not store it a second time.
  runner.engine().SetApplicationPaused(true);
  runner.engine().SetApplicationPaused(false);
  EXPECT_FALSE(engine::Prefs::HasKey(AnalyticsService::NotificationDayKey)) << "a plain resume forgets it";

  runner.engine().SetApplicationPaused(true);
  // The tap falls between pause and resume, which makes this resume the one that stores a day.
  scheduler->OpenFromNotification("12");
  runner.engine().SetApplicationPaused(false);
  EXPECT_EQ(engine::Prefs::GetString(AnalyticsService::NotificationDayKey), "12");
}

class ConsentTest : public testing::AppTest {
 protected:
  // The references are filled in before the frame in which the panel settles whether to show. Each
  // call builds a new panel while the stored preferences remain, so a second call stands for a
  // later start of the game.
  GDPR_Controller& Panel() {
    auto* go = engine::CreateUIObject("Consent", &canvasObject->transform());
    auto* panel = go->AddComponent<GDPR_Controller>();
    panel->startButton = engine::CreateUIObject("Start", &go->transform())->AddComponent<engine::UIButton>();
    panel->dialogText = engine::CreateUIObject("Text", &go->transform())->AddComponent<engine::Text>();
    panel->links = {{engine::CreateUIObject("Privacy", &go->transform())->AddComponent<engine::UIButton>(),
                     "https://example.com/privacy"},
                    {engine::CreateUIObject("Empty", &go->transform())->AddComponent<engine::UIButton>(), ""}};
    runner.Frame();
    return *panel;
  }
  // Both the button and the text must be active; one hidden object is enough for false.
  static bool Visible(const GDPR_Controller& panel) {
    return panel.startButton->gameObject().activeSelf() && panel.dialogText->gameObject().activeSelf();
  }
};

TEST_F(ConsentTest, TheFirstStartWaitsForStartAndLaterStartsSkipThePanel) {
  auto& first = Panel();
  EXPECT_TRUE(Visible(first));
  EXPECT_FALSE(first.GDPRAccepted());
  int started = 0;
  auto sub = first.StartButtonClicked.Subscribe([&] {
    ++started;
    // Checked inside the handler, because after the click a value stored too late would look the
    // same.
    EXPECT_EQ(engine::Prefs::GetInt("GDPR"), 1) << "stored before it is announced";
  });
  // No frame runs between the click and the checks, so storing, announcing and hiding must all
  // happen within the click itself.
  first.startButton->ExecuteClick();
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(Visible(first));
  EXPECT_TRUE(first.GDPRAccepted());
  // The handler refers to the local counter, so it is detached once the counting is over.
  sub.Dispose();

  // The accepted consent is read back from the preferences; nothing is passed over from the first
  // panel.
  auto& later = Panel();
  EXPECT_FALSE(Visible(later));

  // Forgetting the consent (the debug options do) shows the panel again.
  engine::Prefs::DeleteKey("GDPR");
  EXPECT_TRUE(Visible(Panel()));
}

TEST_F(ConsentTest, LinksOpenTheirAddressAndEmptyOnesAreIgnored) {
  auto& panel = Panel();
  engine::ScopedLogCapture log;
  panel.links[1].first->ExecuteClick();
  // The list is static and can hold addresses opened earlier, so counts are compared with
  // urlsOpenedBefore instead of zero.
  EXPECT_EQ(engine::Application::openedURLs().size(), urlsOpenedBefore);
  panel.links[0].first->ExecuteClick();
  // An ASSERT, as back() on an empty list is undefined.
  ASSERT_EQ(engine::Application::openedURLs().size(), urlsOpenedBefore + 1);
  EXPECT_EQ(engine::Application::openedURLs().back(), "https://example.com/privacy");
  EXPECT_TRUE(log->Contains("Open link https://example.com/privacy"));
}

class SupportTest : public testing::AppTest {
 protected:
  // The body can already use sdk although it is declared further down: default member initializers
  // run before the constructor body. From here on, shown mirrors the last value announced by
  // AvailableNews.
  SupportTest() {
    auto* go = engine::GameObject::Create("Support");
    adapter = go->AddComponent<SupportChatAdapter>(sdk);
    badge = adapter->AvailableNews.Subscribe([this](bool news) { shown = news; });
  }
  // The handler writes to shown through this, so it is detached before the members are destroyed.
  ~SupportTest() override { badge.Dispose(); }
  std::shared_ptr<engine::SimulatedSupportSdk> sdk = std::make_shared<engine::SimulatedSupportSdk>();
  SupportChatAdapter* adapter = nullptr;
  engine::Subscription badge;
  bool shown = false;
};

TEST_F(SupportTest, TheBadgeFollowsTheUnreadMessagesUntilTheSessionEnds) {
  ASSERT_TRUE(sdk->installed());
  // std::get throws when the option holds another type, so these lines check the type along with
  // the value.
  EXPECT_EQ(std::get<std::string>(sdk->installOptions().at("enableInAppNotification")), "yes");
  EXPECT_EQ(std::get<int>(sdk->installOptions().at("screenOrientation")), 1);
  // The receiver is the name of the game object created in the fixture, so renaming that object
  // changes this option too.
  EXPECT_EQ(std::get<std::string>(sdk->installOptions().at("callbackReceiver")), "Support");
  EXPECT_EQ(SupportChatAdapter::Instance(), adapter);

  adapter->Init();
  runner.Frame();
  EXPECT_FALSE(shown);

  for (const char* text : {"Hello", "We fixed it", "Anything else?"}) sdk->DeliverMessage(text);
  // The test asks for the count and then runs a frame, which leaves time for the answer to reach
  // the badge.
  adapter->CheckNotificationCount();
  runner.Frame();
  EXPECT_TRUE(shown);

  engine::ScopedLogCapture log;
  adapter->onShowConversationClick();
  EXPECT_TRUE(log->Contains("Show Conversation clicked !!"));
  ASSERT_NE(sdk->panel(), nullptr);
  EXPECT_EQ(std::get<std::string>(sdk->conversationOptions().at("enableContactUs")), "always");
  // Opening the conversation marks the three delivered messages as read.
  EXPECT_EQ(sdk->UnreadCount(), 0);
  sdk->DeliverMessage("One more");
  adapter->CheckNotificationCount();
  runner.Frame();
  EXPECT_FALSE(shown) << "read while the conversation is open";

  sdk->DeliverMessage("Later");  // arrives after the panel closes
  sdk->closeButton()->ExecuteClick();
  runner.Frame();
  EXPECT_EQ(sdk->panel(), nullptr);
  EXPECT_FALSE(shown) << "the end of a session hides the badge";
}

TEST_F(SupportTest, AnUnreadCountThatIsNoNumberIsIgnoredAndMetadataCarriesTheProfile) {
  adapter->OnUnreadMessagesCount("3");
  EXPECT_TRUE(shown);
  // The badge is on from the "3" before. A text wrongly read as zero would switch it off, and
  // "2.5" and "3 " show that a leading number is not enough: the whole text must be one.
  for (const char* text : {"", "x", "2.5", "3 "}) adapter->OnUnreadMessagesCount(text);
  EXPECT_TRUE(shown);
  adapter->OnUnreadMessagesCount("0");
  EXPECT_FALSE(shown);

  // The profile holds a number, but the metadata carries it as text, hence "250" below.
  Profile::Instance().Coins = 250;
  adapter->updateMetaData("ignored");
  EXPECT_EQ(sdk->metadata().at("Coins"), "250");
  EXPECT_EQ(sdk->metadata().size(), 5u);
  runner.engine().RequestQuit(0);
  // The quit is requested first and handled by the following frame, after which the SDK must have
  // been told.
  runner.Frame();
  EXPECT_TRUE(sdk->quitReported());
}

}  // namespace
}  // namespace golf
