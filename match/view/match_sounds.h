#pragma once
// The match's own sounds and the music: plays the controller's sound cues ("Start" and "Go" at
// the main camera, "Out" attached to it, the others flat) and starts the menu music when the
// main menu has loaded, fading it out in any other scene.
#include <string>

#include "engine/core/component.h"
#include "engine/core/disposable.h"
#include "engine/core/object.h"

namespace golf {

class GameController;

class MatchSounds : public engine::Behaviour {
 public:
  static constexpr float MusicFadeOutTime = 2;
  static constexpr const char* MenuMusic = "MenuMusic";
  static constexpr const char* MenuSceneName = "MainMenu";

  // Authored.
  engine::ObjectPtr<GameController> controller;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Play(const std::string& item);

  engine::CompositeDisposable subscriptions;
};

}  // namespace golf
