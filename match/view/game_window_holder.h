#pragma once
// The environment scene's windows the match opens: the in-match standings table, the results
// view and the currency bar.
#include "common/singleton_component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class UIView;
}  // namespace engine

namespace golf {

class PreResultTable;

class GameWindowHolder : public SingletonComponent<GameWindowHolder> {
 public:
  // Authored.
  engine::ObjectPtr<golf::PreResultTable> preResultTable;
  // The results screen and the currency bar are screens of the app; the holder only finds them.
  engine::ObjectPtr<engine::UIView> winLoseView;
  engine::ObjectPtr<engine::GameObject> topBar;

  golf::PreResultTable* PreResultTable() const { return preResultTable.get(); }
  engine::UIView* WinLoseView() const { return winLoseView.get(); }
  engine::GameObject* TopBar() const { return topBar.get(); }
};

}  // namespace golf
