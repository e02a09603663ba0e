/*
 * Switches between named sets of views. Start, GoToNode and GoBack all go through Enter, which
 * hides the old node's views, calls its onExit, then shows the new node's views, calls its onEnter
 * and reports the change. Only GoToNode records the node being left, so going back never adds to
 * the history.
 */
#include "engine/ui/navigation_graph.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/ui/ui_view.h"

namespace engine {

void NavigationGraph::AddNode(UINode node) {
  // A node of the same name is replaced, so names stay unique and Find has one answer.
  std::erase_if(nodes_, [&](const UINode& n) { return n.name == node.name; });
  nodes_.push_back(std::move(node));
}

bool NavigationGraph::HasNode(const std::string& name) const { return Find(name) != nullptr; }

const UINode* NavigationGraph::Find(const std::string& name) const {
  for (const auto& n : nodes_) {
    if (n.name == name) return &n;
  }
  return nullptr;
}

NavigationGraph* NavigationGraph::Main() {
  for (auto* g : FindObjectsOfType<NavigationGraph>()) {
    if (g->enabled()) return g;
  }
  return nullptr;
}

void NavigationGraph::Start() {
  // A node entered before Start keeps its place.
  if (active_.empty() && !startNode.empty()) Enter(startNode, true, false);
}

bool NavigationGraph::GoToNode(const std::string& name, bool instant) { return Enter(name, instant, true); }

bool NavigationGraph::GoBack(bool instant) {
  if (history_.empty()) return false;
  std::string previous = history_.back();
  history_.pop_back();
  return Enter(previous, instant, false);
}

bool NavigationGraph::Enter(const std::string& name, bool instant, bool remember) {
  const UINode* found = Find(name);
  if (!found) {
    Debug::LogWarning("Navigation graph has no node " + name);
    return false;
  }
  if (name == active_) return true;
  // Copies: a view's hide or show, or a node's own callback, may add or remove nodes, which
  // moves the list under any reference into it.
  const UINode next = *found;
  const UINode* leaving = Find(active_);
  std::optional<UINode> current;
  if (leaving) current = *leaving;
  std::string previous = active_;
  if (current) {
    for (const auto& v : current->views) {
      // A view both nodes share is not hidden: from {menu, bar} to {shop, bar} only menu goes.
      bool kept = std::any_of(next.views.begin(), next.views.end(), [&](const ObjectPtr<UIView>& n) { return n == v; });
      if (v && !kept) v->Hide(instant);
    }
    if (current->onExit) current->onExit();
    if (remember) history_.push_back(previous);
  }
  // Changes between the callbacks: onExit still sees the old node as active, onEnter the new one.
  active_ = name;
  for (const auto& v : next.views) {
    if (v) v->Show(instant);
  }
  if (next.onEnter) next.onEnter();
  OnNodeChanged(next.name, previous);
  return true;
}

}  // namespace engine
