#pragma once
// Dresses a ball in a catalogue skin: the profile's chosen ball while enabled, or a random one.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/disposable.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "model/ball_list.h"

namespace engine {
class Renderer;
}

namespace golf {

class BallSkinUpdater : public engine::Behaviour {
 public:
  // The profile lives in economy/, which match cannot include: the app points these at
  // Profile::Instance()'s ProfileChanged and CurrentBall.
  static inline engine::Event<>* ProfileChanged = nullptr;
  static inline std::function<std::string()> CurrentBall;

  // Authored.
  engine::ObjectPtr<engine::Renderer> renderer;
  std::shared_ptr<const BallList> ballList;

  void Randomize();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ApplyProfileSkin();

  engine::Subscription profileSubscription;
};

}  // namespace golf
