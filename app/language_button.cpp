/*
 * Sets the game's language on a tap and shows whether its own language is the current one. The tap
 * does not touch the picture; that follows from the localize event, which also lets the previously
 * selected button drop its look.
 */
#include "app/language_button.h"

#include "common/common_utils.h"
#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/ui_button.h"

namespace golf {

void LanguageButton::LanguageButtonClicked() {
  if (engine::LocalizationManager::HasLanguage(LanguageName, true)) {
    engine::LocalizationManager::SetCurrentLanguage(LanguageName);
  }
}

void LanguageButton::MakeSelected(bool selected) {
  if (btnImage) btnImage->sprite = selected ? btnSelectedSprite : btnCommonSprite;
}

void LanguageButton::Refresh() {
  // With no languages known, the picture stays as it is.
  if (engine::LocalizationManager::GetAllLanguages().empty()) return;
  MakeSelected(CommonUtils::EqualsIgnoreCase(engine::LocalizationManager::CurrentLanguage(), LanguageName));
}

void LanguageButton::OnEnable() {
  subscriptions.Add(engine::LocalizationManager::OnLocalizeEvent().Subscribe([this] { Refresh(); }));
  if (btn) subscriptions.Add(btn->OnClick.Subscribe([this] { LanguageButtonClicked(); }));
  // Catches up with a language change made while the button was disabled and unsubscribed.
  Refresh();
}

void LanguageButton::OnDisable() { subscriptions.Clear(); }

}  // namespace golf
