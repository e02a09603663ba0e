/*
 * Fills in the dialog's texts, chooses its buttons from a fixed table and turns button presses
 * into the box's two events. The setters return the box so that calls chain, and Init is the
 * message and button steps in one. Start connects the buttons and OnDestroy drops those
 * connections, while hiding the box after a press is left to the listeners.
 */
#include "app/message_box.h"

#include "engine/ui/text.h"
#include "engine/ui/ui_button.h"

namespace golf {
namespace {

struct ButtonSet {
  const char* okLabel;
  const char* cancelLabel;  // null: no cancel button
};

// The sets are function statics, so the returned pointer stays valid; a value outside the enum
// gives null.
const ButtonSet* Lookup(MessageBox::Buttons buttons) {
  static const ButtonSet ok{"OK", nullptr}, yes{"Yes", nullptr}, okCancel{"OK", "Cancel"}, yesNo{"Yes", "No"},
      market{"UPDATE", nullptr};
  switch (buttons) {
    case MessageBox::Buttons::OK: return &ok;
    case MessageBox::Buttons::YES: return &yes;
    case MessageBox::Buttons::OK_CANCEL: return &okCancel;
    case MessageBox::Buttons::YES_NO: return &yesNo;
    case MessageBox::Buttons::MARKET: return &market;
  }
  return nullptr;
}

void SetText(engine::Text* text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

MessageBox& MessageBox::Init(const std::string& message, const std::string& title, Buttons buttons) {
  return SetMessage(message, title).SetButtons(buttons);
}

MessageBox& MessageBox::SetMessage(const std::string& message, const std::string& title) {
  SetText(messageText, message);
  SetText(titleText, title);
  return *this;
}

MessageBox& MessageBox::SetButtons(Buttons buttons) {
  const ButtonSet* set = Lookup(buttons);
  if (!set) return *this;
  if (okBtn) okBtn->gameObject().SetActive(true);
  SetText(okBtnText, set->okLabel);
  // A one-button set hides cancel and leaves its old label, which the next two-button set
  // overwrites before it is seen.
  if (cancelBtn) cancelBtn->gameObject().SetActive(set->cancelLabel != nullptr);
  if (set->cancelLabel) SetText(cancelBtnText, set->cancelLabel);
  return *this;
}

void MessageBox::Start() {
  if (okBtn) clicks.Add(okBtn->OnClick.Subscribe([this] { onClickOk(); }));
  if (cancelBtn) clicks.Add(cancelBtn->OnClick.Subscribe([this] { onClickCancel(); }));
  // Closing the box counts as accepting it.
  if (ButtonClose) clicks.Add(ButtonClose->OnClick.Subscribe([this] { onClickOk(); }));
}

void MessageBox::OnDestroy() { clicks.Clear(); }

}  // namespace golf
