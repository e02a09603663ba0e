/*
 * Assembles two popups from the shared screen parts, each on a root that stays inactive until its
 * components are wired. PopupRoot gives both the same shaded, initially hidden base, and the
 * builders add the window, the labels and the buttons and store the pointers that MessageBox or
 * PauseMenu works with. The two differ in where they live: the pause popup goes under the parent
 * it is given, while the message box brings its own canvas. The register functions only hand over
 * builders, so nothing is created until a popup is looked up.
 */
#include "app/dialog_layouts.h"

#include "app/message_box.h"
#include "app/pause_menu.h"
#include "economy/screen_parts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_popup.h"

namespace golf {
namespace {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using namespace screen_parts;

constexpr Vector2 MessageWindowSize{760, 420};
constexpr Vector2 DialogButtonSize{220, 76};
constexpr Vector2 PauseWindowSize{560, 340};
constexpr int MessageBoxSortingOrder = 2000;  // the loading screen draws at 900, other popups at 1000

// A full-screen popup root with a shade that keeps taps from reaching what lies behind.
engine::UIPopup* PopupRoot(const char* name, engine::Transform* parent) {
  GameObject* root = Rect(name, parent, {0, 0}, {1, 1});
  // Switched off before any component is added, so none starts half wired; the builders switch the
  // root on as their last step.
  root->SetActive(false);
  auto* popup = root->AddComponent<engine::UIPopup>();
  popup->PopupName = name;
  popup->startHidden = true;
  Picture(*root, "White", palette::Shade, true);
  return popup;
}

// Hands back two things: the button as the result and its text through label, which is written
// unconditionally and so must not be null. The text has no content yet.
engine::UIButton* DialogButton(engine::Transform* parent, const char* name, engine::Color color, engine::Text** label) {
  GameObject* go = Box(name, parent, {0.5f, 0.5f}, DialogButtonSize);
  Picture(*go, "RoundedPanel", color, true);
  GameObject* text = Rect("Label", &go->transform(), {0, 0}, {1, 1});
  *label = Label(*text, 30, TextAnchor::MiddleCenter, palette::Text);
  return go->AddComponent<engine::UIButton>();
}

}  // namespace

MessageBox* BuildMessageBoxPopup() {
  // A canvas of its own, so a dialog is in front of everything, the loading screen included.
  GameObject* overlay = GameObject::Create("MessageBoxCanvas");
  auto* overlayCanvas = overlay->AddComponent<engine::Canvas>();
  // The order must stay above those of the other popups and the loading screen, or a dialog raised
  // during loading would be hidden while its caller waits.
  overlayCanvas->sortingOrder = MessageBoxSortingOrder;
  auto* scaler = overlay->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 1.0f;
  overlay->AddComponent<engine::GraphicRaycaster>();
  engine::UIPopup* popup = PopupRoot(MessageBox::PopupName, &overlay->transform());
  // A dialog is answered with its buttons; the back key must not leave its caller waiting.
  popup->hideOnBackButton = false;
  GameObject& root = popup->gameObject();
  auto* box = root.AddComponent<MessageBox>();
  box->overlayCanvas = overlayCanvas;

  GameObject* window = Box("Window", &root.transform(), {0.5f, 0.5f}, MessageWindowSize);
  Picture(*window, "RoundedPanel", palette::Panel, true);
  GameObject* title = Rect("Title", &window->transform(), {0, 1}, {1, 1}, {30, -86}, {-30, -20});
  box->titleText = Label(*title, 40, TextAnchor::MiddleCenter, palette::Gold);
  // The offsets stack three bands in the 420 high window: the title ends 86 below the top, the
  // message starts at 96 and stops 120 above the bottom, and the button row reaches up to 110.
  // That leaves the message 420 - 96 - 120 = 204 units, with gaps of 10 on both sides.
  GameObject* message = Rect("Message", &window->transform(), {0, 0}, {1, 1}, {40, 120}, {-40, -96});
  box->messageText = Label(*message, 28, TextAnchor::MiddleCenter, palette::Text);
  box->messageText->horizontalOverflow = engine::HorizontalWrapMode::Wrap;

  // A row that centres whichever buttons the set shows.
  GameObject* buttons = Rect("Buttons", &window->transform(), {0, 0}, {1, 0}, {30, 30}, {-30, 110});
  auto* row = buttons->AddComponent<engine::HorizontalLayoutGroup>();
  row->spacing = 40;
  row->childAlignment = TextAnchor::MiddleCenter;
  // The row neither resizes nor spreads its children, so the buttons keep their own size. Two of
  // them take 220 + 40 + 220 = 480 of the 700 units between the margins, and a single one sits in
  // the middle.
  row->childControlWidth = row->childControlHeight = false;
  row->childForceExpandWidth = row->childForceExpandHeight = false;
  box->okBtn = DialogButton(&buttons->transform(), "Ok", palette::Green, &box->okBtnText);
  box->cancelBtn = DialogButton(&buttons->transform(), "Cancel", palette::PanelDark, &box->cancelBtnText);

  GameObject* close = Box("Close", &window->transform(), {1, 1}, {56, 56}, {-40, -40});
  Picture(*close, "Circle", palette::PanelDark, true);
  box->ButtonClose = close->AddComponent<engine::UIButton>();
  GameObject* cross = Rect("Cross", &close->transform(), {0, 0}, {1, 1});
  // The two bytes are the multiplication sign in UTF-8, used as the closing cross.
  Label(*cross, 34, TextAnchor::MiddleCenter, palette::Text, "\xC3\x97");

  // Puts the box into a defined state, with empty texts and the OK set, before it is first
  // switched on.
  box->Init("", "", MessageBox::Buttons::OK);
  // Switching the root on does not show the dialog, because startHidden is set.
  root.SetActive(true);
  return box;
}

PauseMenu* BuildPausePopup(engine::Transform* parent) {
  engine::UIPopup* popup = PopupRoot(PauseMenu::PopupName, parent);
  GameObject& root = popup->gameObject();
  auto* menu = root.AddComponent<PauseMenu>();
  menu->popup = popup;

  GameObject* window = Box("Window", &root.transform(), {0.5f, 0.5f}, PauseWindowSize);
  Picture(*window, "RoundedPanel", palette::Panel, true);
  GameObject* title = Rect("Title", &window->transform(), {0, 1}, {1, 1}, {30, -100}, {-30, -24});
  LocalizedLabel(*title, 44, TextAnchor::MiddleCenter, palette::Text, "Pause/Title");

  GameObject* finish = Box("Finish", &window->transform(), {0.5f, 0}, {300, 86}, {0, 96});
  Picture(*finish, "RoundedPanel", palette::Accent, true);
  GameObject* finishText = Rect("Label", &finish->transform(), {0, 0}, {1, 1});
  LocalizedLabel(*finishText, 32, TextAnchor::MiddleCenter, palette::Text, "Pause/LeaveMatch");
  // Only the pointer is stored here; what a click on it does is left to PauseMenu.
  menu->finishButton = finish->AddComponent<engine::UIButton>();

  // Closing without leaving is the popup's own business.
  GameObject* close = Box("Close", &window->transform(), {1, 1}, {56, 56}, {-40, -40});
  Picture(*close, "Circle", palette::PanelDark, true);
  // The handler uses popup, so the subscription is tied to the popup's lifetime.
  close->AddComponent<engine::UIButton>()->OnClick.Subscribe([popup] { popup->Hide(); }).AddTo(*popup);
  GameObject* cross = Rect("Cross", &close->transform(), {0, 0}, {1, 1});
  Label(*cross, 34, TextAnchor::MiddleCenter, palette::Text, "\xC3\x97");

  root.SetActive(true);
  return menu;
}

void RegisterMessageBoxPopup() {
  // The parent offered by the lookup is ignored, since this popup sits on a canvas of its own.
  engine::UIPopup::RegisterPopup(MessageBox::PopupName,
                                 [](engine::Transform*) { return &BuildMessageBoxPopup()->gameObject(); });
}

void RegisterPausePopup() {
  engine::UIPopup::RegisterPopup(PauseMenu::PopupName,
                                 [](engine::Transform* parent) { return &BuildPausePopup(parent)->gameObject(); });
}

}  // namespace golf
