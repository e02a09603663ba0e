/*
 * Builds the consent panel's object tree in code and fills in its controller. The text with its
 * links and the start button hang side by side under one canvas root. The controller subscribes to
 * the clicks in its Start, so the button and link fields have to be set before that runs.
 */
#include "app/gdpr_layout.h"

#include "app/gdpr_controller.h"
#include "economy/screen_parts.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/localization.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"

namespace golf {
namespace {

using engine::GameObject;
using engine::TextAnchor;
using namespace screen_parts;

constexpr int ConsentSortingOrder = 950;  // the loading screen draws at 900, the popups at 1000
constexpr const char* PrivacyPolicyUrl = "https://tolvane.com/privacy";
constexpr const char* TermsOfUseUrl = "https://tolvane.com/terms";

engine::UIButton* LinkButton(engine::Transform* parent, const char* name, const char* term, float offsetX) {
  GameObject* go = Box(name, parent, {0.5f, 0.5f}, {300, 56}, {offsetX, 0});
  LocalizedLabel(*go, 30, TextAnchor::MiddleCenter, palette::Accent, term);
  // The picture is fully transparent, so the player sees just the label.
  Picture(*go, "White", engine::Color::Clear(), true);
  return go->AddComponent<engine::UIButton>();
}

}  // namespace

GDPR_Controller* BuildConsentPanel(engine::Transform* parent) {
  GameObject* root = GameObject::Create("Consent", parent);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = ConsentSortingOrder;
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  // Scaling follows the height alone: a screen 2160 high draws the panel at twice its reference
  // size, whatever the width.
  scaler->matchWidthOrHeight = 1.0f;
  root->AddComponent<engine::GraphicRaycaster>();
  auto* consent = root->AddComponent<GDPR_Controller>();

  // The links sit inside the text's object, so hiding the text hides them too.
  GameObject* text = Box("DialogText", &root->transform(), {0.5f, 0.3f}, {1300, 220}, {0, 40});
  consent->dialogText = LocalizedLabel(*text, 30, TextAnchor::MiddleCenter, palette::Text, "Start/Consent")->gameObject().GetComponent<engine::Text>();
  GameObject* links = Rect("Links", &text->transform(), {0, 0}, {1, 0}, {0, 10}, {0, 66});
  // The centres are 340 apart and each box is 300 wide, which leaves a gap of 40 between the
  // links.
  consent->links = {{LinkButton(&links->transform(), "PrivacyPolicy", "Start/PrivacyPolicy", -170), PrivacyPolicyUrl},
                    {LinkButton(&links->transform(), "TermsOfUse", "Start/TermsOfUse", 170), TermsOfUseUrl}};

  // A sibling of the text, which is why the controller switches the two separately. The root
  // itself stays active, so other things placed under it remain visible after the consent is
  // given.
  GameObject* start = Box("StartButton", &root->transform(), {0.5f, 0.12f}, {320, 96});
  Picture(*start, "RoundedPanel", palette::Green, true);
  LocalizedLabel(*start, 44, TextAnchor::MiddleCenter, palette::Text, "Start/Start");
  consent->startButton = start->AddComponent<engine::UIButton>();
  return consent;
}

}  // namespace golf
