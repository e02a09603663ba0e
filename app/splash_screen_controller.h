#pragma once
// The loading screen: the animated logo while the game starts, and the black cover of every later
// scene change. It lives on the persistent object beside the match controller and is the screen
// fader the match uses.
#include <functional>
#include <optional>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/tween.h"
#include "match/screen_fader.h"

namespace engine {
class CanvasGroup;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace golf {

class SplashScreenController : public engine::Behaviour, public IScreenFader {
 public:
  static constexpr float FadeInTimeSec = 0.4f;
  static constexpr float FadeOutTimeSec = 0.4f;

  engine::GameObject* loadingScreen = nullptr;  // the object shown while the screen is covered
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::Image* splashImageBackground = nullptr;
  engine::Image* loadingLogoImage = nullptr;
  engine::Image* loadingBagImage = nullptr;
  engine::Image* colorLogoImage = nullptr;
  engine::Image* loadingImage = nullptr;  // the centre image in use
  engine::Slider* progressValue = nullptr;
  engine::GameObject* progressBar = nullptr;
  engine::Text* loadingText = nullptr;
  engine::Image* blackImage = nullptr;
  engine::CanvasGroup* canvasGroupBlack = nullptr;
  // One per word of the logo.
  engine::Transform* logoFirstPart = nullptr;
  engine::Transform* logoSecondPart = nullptr;

  bool LogoShowed = false;
  // While true, fade requests are ignored.
  bool isRaiseMessageShow = false;
  engine::Tween fadeTween;

  // Sets LogoShowed once both words have popped in (about 1.3 s).
  void AnimateLogo();
  void SetLoadingLogoImage();
  void SetColorScreen(engine::Color color) override;
  void FadeIn(float time, std::function<void()> onComplete) override { FadeIn(time, std::move(onComplete), false); }
  void FadeIn(float time, std::function<void()> onComplete, bool needInnerFade, bool keepImages = false);
  void FadeOut(float time, std::function<void()> onComplete) override { FadeOut(time, std::move(onComplete), false); }
  void FadeOut(float time, std::function<void()> onComplete, bool needInnerFade);

  bool IsCovering() const;

 private:
  void AnimateLogoPart(engine::Transform& part, engine::Vector3 restScale, float delay,
                       std::function<void()> onPunchEnd);
  std::optional<std::pair<engine::Vector3, engine::Vector3>> logoRestScales;
};

}  // namespace golf
