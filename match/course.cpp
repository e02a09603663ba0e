/*
 * Picks and shuffles hole templates, builds the holes from them and steps the match through them.
 * Init comes first, as the current hole is looked up among the built ones. Finishing a hole raises
 * levelsPlayed and an event but leaves the current index alone; SwitchLevel then moves the index
 * up to that count.
 */
#include "match/course.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "match/level.h"
#include "match/trigger_enter_event.h"

namespace golf {

std::shared_ptr<Course> Course::GenerateCourse(SettingType setting, const std::vector<LevelTemplate>& levelTemplates,
                                               int count) {
  std::vector<LevelTemplate> list = levelTemplates;
  // Random removals leave the survivors in template order, hence the shuffle below. With no more
  // templates than count, all are used.
  while (static_cast<int>(list.size()) > count) {
    list.erase(list.begin() + engine::Random::Range(0, static_cast<int>(list.size())));
  }
  for (size_t index = 0; index < list.size(); ++index) {
    std::swap(list[index], list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))]);
  }
  return std::make_shared<Course>(setting, std::move(list));
}

Course::Course(SettingType setting, std::vector<LevelTemplate> levelTemplates)
    : templates(std::move(levelTemplates)), settingType(setting) {}

void Course::Init(engine::Transform& ballGraphics) {
  for (const auto& levelTemplate : templates) {
    engine::GameObject* root = engine::Instantiate(levelTemplate);
    if (!root) continue;
    root->name = levelTemplate->name();
    levels.emplace_back(root->GetComponent<Level>());
  }
  for (auto& level : levels) {
    if (!level) continue;
    level->Init(ballGraphics);
    levelSubscriptions.Add(
        level->Finished.Subscribe([this](Level& l, TriggerEnterEvent& trigger) { OnLevelFinished(l, &trigger); }));
    levelSubscriptions.Add(level->BallOutOfBounds.Subscribe([this] { BallOutOfBounds(); }));
  }
  SetCurrentLevelIndex(0);
}

void Course::SetCurrentLevelIndex(int index) {
  currentLevelIndex = index;
  for (int i = 0; i < LevelCount(); ++i) {
    Level* level = levels[static_cast<size_t>(i)].get();
    if (!level) continue;
    const bool current = i == currentLevelIndex;
    level->SetIsVisible(current);
    // In Race the other holes stay in the scene, only without what the current hole shows.
    level->gameObject().SetActive(gameMode == GameMode::Race || current);
  }
}

void Course::SetGameMode(GameMode mode) {
  gameMode = mode;
  // Which holes are active depends on the mode, so the current index is applied again.
  SetCurrentLevelIndex(currentLevelIndex);
}

// Before Init the list is empty and at() throws std::out_of_range.
Level& Course::CurrentLevel() const { return *levels.at(static_cast<size_t>(currentLevelIndex)); }

const std::string& Course::CurrentLevelName() const { return CurrentLevel().LevelName(); }

void Course::OnLevelFinished(Level& level, TriggerEnterEvent* finishTrigger) {
  // A hole ends once: a ball rolling back through the cup, or through another hole's, ends nothing.
  if (&level != &CurrentLevel() || levelsPlayed > currentLevelIndex) return;
  // Stored before the events are raised, so their listeners can already read it.
  lastFinishTrigger = finishTrigger;
  // After hole 0 the count is 1 and the index still 0, so the check above ignores further finishes
  // until SwitchLevel.
  levelsPlayed += 1;
  if (currentLevelIndex < LevelCount() - 1) {
    LevelFinished();
  } else {
    CourseFinished();
  }
}

// Meant to follow LevelFinished: after the last of three holes levelsPlayed is 3, which is no
// valid index.
void Course::SwitchLevel() {
  SetCurrentLevelIndex(levelsPlayed);
  LevelStarted();
}

void Course::ForceLevelFinish() { OnLevelFinished(CurrentLevel(), nullptr); }

}  // namespace golf
