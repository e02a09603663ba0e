#pragma once
// Shows a list of records as the child views of a container. The designer puts one child in
// the container, styled as the template; the operations reuse the children, copy the template
// when more are needed and hide the ones left over, calling a connector for each (view, record)
// so the screen fills the view. Children are never destroyed here, so rebinding a list of the
// same length creates nothing.
//
// TV is the view component, fetched from each child object; TM is any record. Copies are made
// from the prefab the template object came from.
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"

namespace golf {

class CollectionInstantiator {
 public:
  // What the binder object (collection_binder.h) is doing while it runs a connector.
  enum class ReactiveModifyState { None = 0, Add = 1, Replace = 2 };

  template <class TV, class TM>
  using Connect = std::type_identity_t<std::function<void(TV&, const TM&)>>;

  // `count` copies of the template as the last children of the container, named template name
  // + index, active.
  template <class TV>
  static std::vector<TV*> Generate(engine::Transform& container, const TV& templateView, int count) {
    std::vector<TV*> views;
    for (int i = 0; i < count; ++i) {
      TV& view = CopyView(container, templateView);
      view.gameObject().name = templateView.gameObject().name + std::to_string(i);
      if (!view.gameObject().activeSelf()) view.gameObject().SetActive(true);
      views.push_back(&view);
    }
    return views;
  }

  // New copies of the template, one per record, each connected to its record.
  template <class TV, class TM>
  static std::vector<TV*> Append(engine::Transform& container, const TV& templateView, const std::vector<TM>& models,
                                 Connect<TV, TM> connector) {
    std::vector<TV*> views = Generate(container, templateView, static_cast<int>(models.size()));
    for (size_t i = 0; i < models.size(); ++i) {
      if (connector) connector(*views[i], models[i]);
    }
    return views;
  }

  // One active child per record, in record order: children are reused, the first child is copied
  // when more are needed, and the rest are hidden (all of them, the template too, for no records).
  template <class TV, class TM>
  static std::vector<TV*> Update(engine::Transform& container, const std::vector<TM>& models,
                                 Connect<TV, TM> connector = {}) {
    if (container.childCount() == 0) {
      throw std::invalid_argument("Container " + container.gameObject().name +
                                  " is empty. Need at least one child element.");
    }
    const size_t n = models.size();
    const size_t c = container.childCount();
    if (c < n) {
      Generate(container, ViewOf<TV>(container, 0), static_cast<int>(n - c));
    } else {
      for (size_t i = n; i < c; ++i) container.GetChild(i)->gameObject().SetActive(false);
    }
    std::vector<TV*> views;
    for (size_t i = 0; i < n; ++i) {
      TV& view = ViewOf<TV>(container, i);
      Show(view.gameObject());
      if (connector) connector(view, models[i]);
      views.push_back(&view);
    }
    return views;
  }

  // The same over a fixed set of views: nothing is created, so there must be enough of them.
  template <class TV, class TM>
  static std::vector<TV*> Update(const std::vector<TV*>& fixViews, const std::vector<TM>& models,
                                 Connect<TV, TM> connector = {}) {
    if (fixViews.empty()) throw std::invalid_argument("Container is empty. Need at least one child element.");
    if (fixViews.size() < models.size()) {
      throw std::invalid_argument("Container have small elements. (Parameter 'fixViews')");
    }
    for (size_t i = models.size(); i < fixViews.size(); ++i) fixViews[i]->gameObject().SetActive(false);
    std::vector<TV*> views;
    for (size_t i = 0; i < models.size(); ++i) {
      TV& view = *fixViews[i];
      Show(view.gameObject());
      if (connector) connector(view, models[i]);
      views.push_back(&view);
    }
    return views;
  }

  // A copy of the template as the last child of the container, with the template's local
  // placement. Throws std::invalid_argument when the template cannot be copied.
  template <class TV>
  static TV& CopyView(engine::Transform& container, const TV& templateView) {
    engine::GameObject& copy = CopyObject(container, templateView.gameObject());
    TV* view = copy.GetComponent<TV>();
    if (!view) throw std::invalid_argument("The copy of " + templateView.gameObject().name + " has no view");
    return *view;
  }

  // The view of child `index`; throws std::invalid_argument when that child has none.
  template <class TV>
  static TV& ViewOf(const engine::Transform& container, size_t index) {
    engine::GameObject& child = container.GetChild(index)->gameObject();
    TV* view = child.GetComponent<TV>();
    if (!view) throw std::invalid_argument("The child " + child.name + " of " + container.gameObject().name + " has no view");
    return *view;
  }

  // Activates the object when it is not active in the hierarchy.
  static void Show(engine::GameObject& object);

 private:
  static engine::GameObject& CopyObject(engine::Transform& container, const engine::GameObject& original);
};

}  // namespace golf
