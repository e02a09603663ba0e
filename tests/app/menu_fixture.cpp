/*
 * Prepares the shared state that the menu screens read and gives the tests their helpers. The
 * constructor fills the languages, the configuration, the profile and the avatar list before a
 * derived fixture builds a screen, and the destructor clears the languages again. A test then
 * calls MakeCanvas, builds its screens under the returned transform and drives them with Tap or by
 * running frames. Sounds are read back from the audio recorder, and TimeWhen turns a wait for a
 * condition into a game time that tests can subtract.
 */
#include "menu_fixture.h"

#include "app/name_database.h"
#include "app/single_touch_graphic_raycaster.h"
#include "engine/audio/audio_controller.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_atlas.h"
#include "model/config_service.h"
#include "model/golf_web_config_data.h"
#include "model/profile.h"

namespace golf::testing {

MenuFixture::MenuFixture() {
  engine::LocalizationManager::AddLanguage("English", {{"General/You", "You"},
                                                       {"General/Green Park", "Green Park"},
                                                       {"General/Death Valley", "Death Valley"},
                                                       {"General/Winterland", "Winterland"},
                                                       {"Game/Awesome", "Awesome!"},
                                                       {"Game/Fantastic", "Fantastic!"},
                                                       {"Game/Nice", "Nice!"},
                                                       {"MainMenu/Classic", "Classic"},
                                                       {"MainMenu/Race", "Race"},
                                                       {"MainMenu/YourBag", "Your bag"},
                                                       {"MainMenu/Prize", "Prize"},
                                                       {"MainMenu/Entry", "Entry"},
                                                       {"MainMenu/Online", "Online"},
                                                       {"Matchmaking/Searching", "Searching..."},
                                                       {"Matchmaking/Description", "Looking for players of your level"},
                                                       {"Game/StillPlaying", "still playing"}});
  // One term is enough to make German a language that can be chosen.
  engine::LocalizationManager::AddLanguage("German", {{"General/You", "Du"}});
  engine::LocalizationManager::SetCurrentLanguage("English");
  GolfWebConfigData config;
  config.Settings = std::vector<ConfigSetting>{{SettingType::GreenPark, GreenParkFee, GreenParkPrize},
                                               {SettingType::DeathValley, DeathValleyFee, DeathValleyPrize}};
  ConfigService::Instance().Apply(config);
  Profile& profile = Profile::Instance();
  // Enough for either configured fee: 1000 coins leave 900 after Green Park's 100, or 700 after
  // Death Valley's 300.
  profile.Coins = 1000;
  profile.Gems = 10;
  avatarList.List.clear();
  // Six pictures for the six matchmaking rows. Row i takes entry i, so the order matters.
  for (const char* sprite : {"Star", "Flag", "Cup", "Gem", "Coin", "Lock"}) {
    avatarList.List.push_back({sprite, engine::SpriteAtlas::Default().Get(sprite)});
  }
  engine::Screen::SetResolution(1280, 720);
  // There may be no recorder, hence the check, which Played() repeats.
  if (auto* recorder = engine::AudioController::recorder()) recorder->Clear();
}

MenuFixture::~MenuFixture() {
  engine::LocalizationManager::Clear();
}

engine::Transform* MenuFixture::MakeCanvas() {
  engine::GameObject* go = engine::GameObject::Create("Canvas");
  canvas = go->AddComponent<engine::Canvas>();
  auto* scaler = go->AddComponent<engine::CanvasScaler>();
  // Equal to the screen size set in the constructor, so canvas units and pixels match one to one.
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 1;
  go->AddComponent<SingleTouchGraphicRaycaster>();
  return &go->transform();
}

// Move, press and release each get their own frame, so the event system sees three separate steps.
// A failed ASSERT leaves only this function, and the calling test carries on.
void MenuFixture::Tap(engine::GameObject& target) {
  engine::Canvas::ForceUpdateCanvases();
  auto* rect = target.GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr) << target.name << " has no rectangle";
  engine::Input::InjectPointerPosition(rect->worldRect().center());
  runner.Frame();
  engine::Input::InjectMouseButton(0, true);
  runner.Frame();
  engine::Input::InjectMouseButton(0, false);
  runner.Frame();
}

// Without a recorder the list is empty, so PlayedCount gives 0.
std::vector<std::string> MenuFixture::Played() const {
  auto* recorder = engine::AudioController::recorder();
  return recorder ? recorder->playedItems() : std::vector<std::string>{};
}

int MenuFixture::PlayedCount(const std::string& item) const {
  const auto played = Played();
  return static_cast<int>(std::count(played.begin(), played.end(), item));
}

double MenuFixture::TimeWhen(const std::function<bool()>& condition, double seconds) {
  // Counts 60 frames to the second, so the default 30 s allows 1801 frames. The extra one leaves a
  // frame to run even when seconds is 0.
  const int frames = static_cast<int>(seconds * 60) + 1;
  if (!runner.RunUntil(condition, frames)) return -1;
  return engine::Time::timeAsDouble();
}

}  // namespace golf::testing
