#pragma once
// Shows the sign-in's progress and, once signed in, the profile's coins, gems and cups on the
// demo course's top bar.
#include <string>

#include "engine/core/disposable.h"
#include "engine/core/game_object.h"
#include "engine/core/task.h"
#include "engine/render/demo/demo_scene.h"

namespace golf {

class SignInStatus : public engine::Behaviour {
 public:
  engine::demo::DemoHud hud;

  // Runs the sign-in; true when it succeeded.
  engine::Task<bool> SignIn();
  void Show(const std::string& text);
  bool finished() const { return finished_; }
  bool succeeded() const { return succeeded_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowProfile();
  engine::Subscription profileChanged_;
  bool finished_ = false;
  bool succeeded_ = false;
};

}  // namespace golf
