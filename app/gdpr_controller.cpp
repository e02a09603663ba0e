/*
 * Keeps the player's consent in the device preferences and shows the button and text until it is
 * given. Clicks are wired even when consent is already stored; the panel is then just hidden.
 */
#include "app/gdpr_controller.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"

namespace golf {

bool GDPR_Controller::GDPRAccepted() {
  gdprAccepted = engine::Prefs::GetInt(GDPR_PassedKey, 0) == 1;
  return gdprAccepted;
}

void GDPR_Controller::SetGDPRAccepted(bool accepted) {
  // Compares with the freshly read preference, so repeating the stored answer writes nothing.
  if (accepted == GDPRAccepted()) return;
  gdprAccepted = accepted;
  engine::Prefs::SetInt(GDPR_PassedKey, accepted ? 1 : 0);
  engine::Prefs::Save();
}

void GDPR_Controller::SetActive(bool isActive) {
  if (startButton) startButton->gameObject().SetActive(isActive);
  if (dialogText) dialogText->gameObject().SetActive(isActive);
}

void GDPR_Controller::Start() {
  if (startButton) clicks.Add(startButton->OnClick.Subscribe([this] { OnStartButtonClick(); }));
  for (const auto& [button, url] : links) {
    // The address is copied into the handler, which outlives this loop.
    if (button) clicks.Add(button->OnClick.Subscribe([this, url = url] { OnLinkClick(url); }));
  }
  if (GDPRAccepted()) SetActive(false);
}

void GDPR_Controller::OnDestroy() { clicks.Clear(); }

void GDPR_Controller::OnStartButtonClick() {
  SetGDPRAccepted(true);
  // Raised after storing, so a listener that reads the answer already finds it accepted.
  StartButtonClicked();
  SetActive(false);
}

void GDPR_Controller::OnLinkClick(const std::string& linkId) {
  if (linkId.empty()) return;
  engine::Debug::Log("Open link " + linkId);
  engine::Application::OpenURL(linkId);
}

}  // namespace golf
