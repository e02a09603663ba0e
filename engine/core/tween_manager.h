#pragma once
// Per-engine owner of the running tweens: advances them in the frame loop's tween stage and
// kills the ones whose target or link object dies.
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Object;
namespace detail {
class TweenCore;
}

class TweenManager final : public EngineService {
 public:
  TweenManager();
  ~TweenManager() override;

  // The manager of the running engine; throws when no engine runs.
  static TweenManager& Current();

  void Add(std::shared_ptr<detail::TweenCore> tween);
  // Kills the tweens bound to the object when it is destroyed.
  void Watch(Object& object);
  int KillAll(bool complete);
  int Kill(int64_t targetId, bool complete);
  // Tweens playing on their own (not inside a sequence) and not yet killed.
  size_t ActiveCount() const;

 private:
  void Update();
  void ObjectDestroyed(int64_t id);

  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  std::vector<std::shared_ptr<detail::TweenCore>> added_;  // created during the update
  bool updating_ = false;
  std::unordered_set<int64_t> watched_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  Engine& engine_;
  HookId hook_;
};

namespace Tweens {
// Both return how many tweens they killed; with complete, each one first jumps to its end.
int KillAll(bool complete = false);
int Kill(const Object& target, bool complete = false);
}  // namespace Tweens

}  // namespace engine
