/*
 * Runs the loading cover: the logo animation, the choice of picture and the fades in and out.
 * loadingImage points to the picture in use, so the fades hide and show whichever one
 * SetLoadingLogoImage or SetColorScreen chose last. Both fades drive the alpha of canvasGroup
 * through the one fadeTween, and FadeOut ends by switching the screen off and restoring its parts
 * for the next cover. LogoShowed and IsCovering let other code wait for the logo and for the cover
 * to go.
 */
#include "app/splash_screen_controller.h"

#include "engine/core/tween_shortcuts.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace golf {
namespace {

constexpr float LogoGrowScale = 2.0f;
constexpr float LogoGrowDuration = 0.2f;
constexpr float LogoSecondPartDelay = 0.1f;
constexpr float LogoPunch = 0.2f;
constexpr float LogoPunchDuration = 1.0f;
constexpr int LogoPunchVibrato = 4;
constexpr float LogoPunchElasticity = 1.0f;

void SetShown(engine::Component* component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}
void SetShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// Grows the part from nothing to twice its rest scale, then punches it around that size: a rest
// scale of 1 goes from 0 to 2 in 0.2 s and wobbles for 1 s. The punch starts from the first
// tween's completion, so the two never drive the scale together.
void SplashScreenController::AnimateLogoPart(engine::Transform& part, engine::Vector3 restScale, float delay,
                                             std::function<void()> onPunchEnd) {
  const engine::Vector3 grown = restScale * LogoGrowScale;
  part.SetLocalScale(engine::Vector3(0));
  engine::Transform* target = &part;
  engine::DOScale(part, grown, LogoGrowDuration)
      .SetEase(engine::Ease::InOutSine)
      .SetDelay(delay)
      .OnComplete([target, onPunchEnd = std::move(onPunchEnd)] {
        engine::DOPunchScale(*target, engine::Vector3(LogoPunch), LogoPunchDuration, LogoPunchVibrato,
                             LogoPunchElasticity)
            .SetEase(engine::Ease::OutQuad)
            .OnComplete(onPunchEnd);
      });
}

void SplashScreenController::AnimateLogo() {
  if (!logoFirstPart || !logoSecondPart) {
    // With a part missing there is nothing to animate, and the flag is set at once so that code
    // waiting for the logo does not hang.
    LogoShowed = true;
    return;
  }
  // A replay after a reload starts from the authored sizes, not from the grown ones.
  if (!logoRestScales) logoRestScales = {logoFirstPart->localScale(), logoSecondPart->localScale()};
  // The tweens can outlast the controller, so the callback checks this pointer before setting the
  // flag.
  engine::ObjectPtr<SplashScreenController> self(this);
  AnimateLogoPart(*logoFirstPart, logoRestScales->first, 0, nullptr);
  // Only the second part reports the end because it finishes last: 0.1 + 0.2 + 1.0 = 1.3 s,
  // against 1.2 s for the first.
  AnimateLogoPart(*logoSecondPart, logoRestScales->second, LogoSecondPartDelay, [self] {
    if (self) self->LogoShowed = true;
  });
}

void SplashScreenController::SetLoadingLogoImage() {
  loadingImage = loadingLogoImage;
  SetShown(loadingLogoImage, true);
  SetShown(loadingBagImage, false);
  SetShown(colorLogoImage, false);
}

// The background keeps this colour until a FadeOut finishes and turns it black again.
void SplashScreenController::SetColorScreen(engine::Color color) {
  if (colorLogoImage) colorLogoImage->color = color;
  if (splashImageBackground) splashImageBackground->color = color;
  loadingImage = colorLogoImage;
  SetShown(colorLogoImage, true);
  SetShown(loadingBagImage, false);
  SetShown(loadingLogoImage, false);
  SetShown(progressBar, false);
}

void SplashScreenController::FadeIn(float time, std::function<void()> onComplete, bool needInnerFade, bool keepImages) {
  // While this flag is set the call does nothing at all, and onComplete is not called either.
  if (isRaiseMessageShow) return;
  SetShown(loadingScreen, true);
  if (!keepImages) SetShown(loadingImage, false);
  SetShown(progressValue, false);
  SetShown(loadingText, false);
  if (time <= 0) {
    if (onComplete) onComplete();
    return;
  }
  // A fade still running would pull the same alpha the other way. The new one starts from the
  // current alpha, so a cover caught halfway continues without a jump.
  fadeTween.Kill();
  engine::ObjectPtr<SplashScreenController> self(this);
  engine::CanvasGroup* group = canvasGroup;
  // Without a group the getter already gives the end value, so nothing changes on screen but the
  // tween still runs its time before onComplete.
  fadeTween = engine::Tweens::To<float>([group] { return group ? group->alpha : 1.0f; },
                                        [group](float a) {
                                          if (group) group->alpha = a;
                                        },
                                        1.0f, time)
                  .SetTarget(*this)
                  .OnComplete([self, needInnerFade, onComplete = std::move(onComplete)] {
                    // The picture appears only once the cover is opaque, together with the black
                    // image.
                    if (self && needInnerFade) {
                      if (self->canvasGroupBlack) self->canvasGroupBlack->alpha = 1;
                      SetShown(self->blackImage, true);
                      SetShown(self->loadingImage, true);
                    }
                    if (onComplete) onComplete();
                  });
}

void SplashScreenController::FadeOut(float time, std::function<void()> onComplete, bool needInnerFade) {
  if (isRaiseMessageShow) return;
  // The inner parts go first, so that only the plain cover is left to fade.
  if (needInnerFade) {
    SetShown(loadingImage, false);
    SetShown(progressValue, false);
    SetShown(loadingText, false);
    SetShown(blackImage, false);
  }
  engine::ObjectPtr<SplashScreenController> self(this);
  // Shared by the immediate and the animated way out. The caller's onComplete runs even if the
  // controller is gone by then.
  auto finish = [self, onComplete = std::move(onComplete)] {
    if (self) {
      // Switched off before its parts are shown again, so they do not flash up at the end of the
      // fade.
      SetShown(self->loadingScreen, false);
      // Ready for the next cover.
      SetShown(self->loadingImage, true);
      SetShown(self->progressValue, true);
      SetShown(self->loadingText, true);
      if (self->splashImageBackground) self->splashImageBackground->color = engine::Color::Black();
    }
    if (onComplete) onComplete();
  };
  fadeTween.Kill();
  if (time <= 0) {
    finish();
    return;
  }
  engine::CanvasGroup* group = canvasGroup;
  fadeTween = engine::Tweens::To<float>([group] { return group ? group->alpha : 0.0f; },
                                        [group](float a) {
                                          if (group) group->alpha = a;
                                        },
                                        0.0f, time)
                  .SetTarget(*this)
                  .OnComplete(std::move(finish));
}

// An active screen faded to alpha 0 does not count as covering; without a group, being active is
// enough.
bool SplashScreenController::IsCovering() const {
  return loadingScreen && loadingScreen->activeSelf() && (!canvasGroup || canvasGroup->alpha > 0);
}

}  // namespace golf
