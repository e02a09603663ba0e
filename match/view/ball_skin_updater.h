#pragma once
// Dresses a ball in a catalogue skin: the given profile's chosen ball while enabled, or a random
// one.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/disposable.h"
#include "engine/core/object.h"
#include "model/ball_list.h"

namespace engine {
class Renderer;
}

namespace golf {

class Profile;

class BallSkinUpdater : public engine::Behaviour {
 public:
  // Authored.
  engine::ObjectPtr<engine::Renderer> renderer;
  std::shared_ptr<const BallList> ballList;

  // The profile whose ball is shown while enabled; given by whoever owns the participant.
  void SetProfile(Profile* value);
  Profile* GetProfile() const { return profile; }
  void Randomize();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ApplyProfileSkin();

  Profile* profile = nullptr;
  engine::Subscription profileSubscription;
};

}  // namespace golf
