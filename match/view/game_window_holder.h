#pragma once
// The environment scene's windows the match opens: the in-match standings table, the results
// view and the currency bar. It shows the match's standings in the table.
#include "common/singleton_component.h"
#include "engine/core/disposable.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class UIView;
}  // namespace engine

namespace golf {

class GameController;
class PreResultTable;

class GameWindowHolder : public SingletonComponent<GameWindowHolder> {
 public:
  // Authored.
  engine::ObjectPtr<golf::PreResultTable> preResultTable;
  // The results screen and the currency bar are screens of the app; the holder only finds them.
  engine::ObjectPtr<engine::UIView> winLoseView;
  engine::ObjectPtr<engine::GameObject> topBar;
  // The match whose standings the table shows; the running match when unset.
  engine::ObjectPtr<GameController> controller;

  golf::PreResultTable* PreResultTable() const { return preResultTable.get(); }
  engine::UIView* WinLoseView() const { return winLoseView.get(); }
  engine::GameObject* TopBar() const { return topBar.get(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::CompositeDisposable subscriptions;
};

}  // namespace golf
