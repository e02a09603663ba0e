#pragma once
// Popups: views looked up by name. A popup that is not in the scene is built on first use from
// the builder registered under its name, under the popup canvas; it stays for later shows.
#include <functional>
#include <string>

#include "engine/ui/ui_view.h"

namespace engine {

class UIPopup : public UIView {
 public:
  std::string PopupName;
  // Hides when the back key (Escape) is pressed while it is visible.
  bool hideOnBackButton = true;

  using Builder = std::function<GameObject*(Transform* parent)>;
  // The builder must return an object carrying a UIPopup with this name.
  static void RegisterPopup(const std::string& name, Builder builder);
  static bool IsRegistered(const std::string& name);
  // The existing popup of that name, or a new one from its builder; null when neither exists.
  static UIPopup* Get(const std::string& name);
  // Get and Show; logs "Error showing popup <name>" and shows nothing when there is none.
  static UIPopup* ShowPopup(const std::string& name, bool instantAction = false);
  // Where built popups go; a screen-space canvas on top of the others is made when unset.
  static void SetPopupCanvas(Transform* canvas);

  void Awake() override;
  void Update() override;
};

}  // namespace engine
