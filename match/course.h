#pragma once
// The holes of one match, drawn from a setting's templates. Creates the hole instances in the
// environment scene, lets exactly one hole be seen by physics and the renderer, counts the holes
// played and tells the match when a hole or the whole course is finished.
#include <memory>
#include <vector>

#include "common/game_mode.h"
#include "common/setting_type.h"
#include "engine/core/disposable.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"

namespace engine {
class Transform;
}

namespace golf {

class Level;
class TriggerEnterEvent;

class Course {
 public:
  // Each template builds a hole whose root carries a Level.
  using LevelTemplate = engine::PrefabRef;

  static std::shared_ptr<Course> GenerateCourse(SettingType setting, const std::vector<LevelTemplate>& levelTemplates,
                                                int count);

  Course(SettingType setting, std::vector<LevelTemplate> levelTemplates);
  Course(const Course&) = delete;
  Course& operator=(const Course&) = delete;

  engine::Event<> LevelFinished;   // a hole other than the last was finished
  engine::Event<> LevelStarted;    // the next hole became current
  engine::Event<> CourseFinished;  // the last hole was finished
  // The player's ball touched an out-of-bounds part of any hole.
  engine::Event<> BallOutOfBounds;

  // Creates the hole instances in the current scene, in play order, and makes hole 0 current.
  void Init(engine::Transform& ballGraphics);

  int CurrentLevelIndex() const { return currentLevelIndex; }
  void SetCurrentLevelIndex(int index);
  GameMode GetGameMode() const { return gameMode; }
  void SetGameMode(GameMode mode);

  // Only valid after Init.
  Level& CurrentLevel() const;
  const std::string& CurrentLevelName() const;
  int LevelCount() const { return static_cast<int>(levels.size()); }
  int LevelsPlayed() const { return levelsPlayed; }
  // The finish volume that ended the last finished hole; null when it was ended by force.
  TriggerEnterEvent* LastFinishTrigger() const { return lastFinishTrigger.get(); }
  SettingType GetSettingType() const { return settingType; }
  const std::vector<LevelTemplate>& Templates() const { return templates; }
  const std::vector<engine::ObjectPtr<Level>>& Levels() const { return levels; }

  void SwitchLevel();
  // The Classic time ran out: the current hole ends without a finish volume.
  void ForceLevelFinish();

 private:
  void OnLevelFinished(Level& level, TriggerEnterEvent* finishTrigger);

  std::vector<LevelTemplate> templates;
  std::vector<engine::ObjectPtr<Level>> levels;
  SettingType settingType;
  int levelsPlayed = 0;
  engine::ObjectPtr<TriggerEnterEvent> lastFinishTrigger;
  GameMode gameMode = GameMode::Classic;
  int currentLevelIndex = 0;
  engine::CompositeDisposable levelSubscriptions;
};

}  // namespace golf
