#pragma once
// One language of the settings: a tap makes it the current language (when the translations
// have it); the button looks selected while it is the current one.
#include <memory>
#include <string>

#include "engine/core/disposable.h"
#include "engine/core/game_object.h"

namespace engine {
class Image;
class UIButton;
struct Sprite;
}  // namespace engine

namespace golf {

class LanguageButton : public engine::Behaviour {
 public:
  std::string LanguageName = "English";
  engine::UIButton* btn = nullptr;
  engine::Image* btnImage = nullptr;
  std::shared_ptr<engine::Sprite> btnCommonSprite, btnSelectedSprite;

  void LanguageButtonClicked();
  void MakeSelected(bool selected);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();

  engine::CompositeDisposable subscriptions;
};

}  // namespace golf
