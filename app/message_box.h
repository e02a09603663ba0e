#pragma once
// The one modal dialog of the game: a title, a message and one or two buttons whose set is chosen
// per use. Showing and hiding the "MessageBox" popup is the caller's business; the box only
// reports which button was pressed.
#include <string>

#include "engine/core/disposable.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace engine {
class Canvas;
class Text;
class UIButton;
}  // namespace engine

namespace golf {

class MessageBox : public engine::Behaviour {
 public:
  static constexpr const char* PopupName = "MessageBox";

  // Stored nowhere, so the numbers may change; they are the design's.
  enum class Buttons { OK = 0, YES = 1, OK_CANCEL = 2, YES_NO = 3, MARKET = 4 };

  engine::UIButton* ButtonClose = nullptr;  // optional
  engine::UIButton* okBtn = nullptr;
  engine::UIButton* cancelBtn = nullptr;
  engine::Text* titleText = nullptr;
  engine::Text* messageText = nullptr;
  engine::Text* okBtnText = nullptr;
  engine::Text* cancelBtnText = nullptr;
  engine::Canvas* overlayCanvas = nullptr;

  engine::Event<> onClickOk;
  engine::Event<> onClickCancel;

  MessageBox& Init(const std::string& message, const std::string& title, Buttons buttons);
  MessageBox& SetMessage(const std::string& message, const std::string& title);
  // A value outside the known sets leaves labels and visibility as they were.
  MessageBox& SetButtons(Buttons buttons);

  // The buttons are set by whoever builds the box, before its first frame.
  void Start() override;
  void OnDestroy() override;

 private:
  engine::CompositeDisposable clicks;
};

}  // namespace golf
