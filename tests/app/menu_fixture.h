#pragma once
// A host scene for the menu screens over the real match controller: the headless engine, the
// test course of the match tests (its "GreenPark" and "MainMenu" scenes), a 1280x720 canvas,
// English terms, a configuration with entry fees and a profile.
#include <memory>
#include <string>
#include <vector>

#include "match_fixture.h"
#include "model/player_avatar_list.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace golf::testing {

class MenuFixture : public MatchFixture {
 protected:
  // Entry fees and prizes per setting; Winterland has no entry in the configuration.
  static constexpr int GreenParkFee = 100, GreenParkPrize = 250, DeathValleyFee = 300, DeathValleyPrize = 700;

  MenuFixture();
  ~MenuFixture() override;

  // A canvas in the current scene (a scene change takes it away with the screens on it).
  engine::Transform* MakeCanvas();
  // A tap in the middle of the object's rectangle, through the event system.
  void Tap(engine::GameObject& target);
  std::vector<std::string> Played() const;
  int PlayedCount(const std::string& item) const;
  // Frames until the condition holds; the time it held at, or a negative value after `seconds`.
  double TimeWhen(const std::function<bool()>& condition, double seconds = 30);

  engine::Canvas* canvas = nullptr;
  PlayerAvatarList avatarList;
};

}  // namespace golf::testing
