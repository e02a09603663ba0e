#pragma once
// A navigation graph of screens: each named node shows its views and hides the views of the node
// it replaces; nodes can be entered by name and left back along the history.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace engine {

class UIView;

struct UINode {
  std::string name;
  std::vector<ObjectPtr<UIView>> views;  // shown while the node is active
  std::function<void()> onEnter;
  std::function<void()> onExit;
};

class NavigationGraph : public Behaviour {
 public:
  std::string startNode;
  Event<const std::string&, const std::string&> OnNodeChanged;  // (new, previous)

  void AddNode(UINode node);
  bool HasNode(const std::string& name) const;
  // False (with a warning) for an unknown node; entering the active node does nothing.
  bool GoToNode(const std::string& name, bool instantAction = false);
  // Back to the node before; false when there is none.
  bool GoBack(bool instantAction = false);
  const std::string& activeNode() const { return active_; }
  const std::vector<std::string>& history() const { return history_; }

  // The graph of the running scene (the first enabled one).
  static NavigationGraph* Main();

  void Start() override;

 private:
  bool Enter(const std::string& name, bool instant, bool remember);
  const UINode* Find(const std::string& name) const;
  std::vector<UINode> nodes_;
  std::string active_;
  std::vector<std::string> history_;
};

}  // namespace engine
