#pragma once
// The binder object of CollectionInstantiator: keeps the link between each view and its record
// and follows a reactive list or a reactive dictionary with text keys, so the views track later
// adds, removes, moves, replaces and resets. Each link holds what the connector returned (the
// view's own subscriptions) and disposes it when the link goes.
//
// Two families: Append* copy the given template for every record and destroy views of removed
// records; Update* reuse the container's children (the first one is the template), and hide the
// last view instead of destroying it, so the container always keeps its template.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/type_name.h"
#include "economy/collection_instantiator.h"
#include "economy/object_disposed_error.h"
#include "engine/core/disposable.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reactive_collection.h"
#include "engine/core/reactive_dictionary.h"

namespace golf {

template <class TV, class TM>
class CollectionBinder : public engine::IDisposable {
 public:
  using ReactiveModifyState = CollectionInstantiator::ReactiveModifyState;
  using Connector = std::function<engine::Subscription(TV&, const TM&)>;

  class Link : public engine::IDisposable {
   public:
    Link(TV& view, TM model, engine::Subscription connection)
        : view(&view), viewName(view.gameObject().name), model(std::move(model)), connection(std::move(connection)) {}
    // Null once the view object is gone.
    TV* View() const { return view.get(); }
    const TM& Model() const { return model; }
    bool IsDisposed() const { return disposed; }
    // Disposes the connector's result; a second Dispose throws ObjectDisposedError.
    void Dispose() override {
      if (disposed) throw ObjectDisposedError(viewName);
      disposed = true;
      engine::Subscription done = std::move(connection);
      done.Dispose();
    }

   private:
    engine::ObjectPtr<TV> view;
    std::string viewName;
    TM model;
    engine::Subscription connection;
    bool disposed = false;
  };

  CollectionBinder() = default;
  CollectionBinder(const CollectionBinder&) = delete;
  CollectionBinder& operator=(const CollectionBinder&) = delete;
  ~CollectionBinder() override {
    if (!disposed) DisposeGroup();
  }

  const std::vector<std::shared_ptr<Link>>& Links() const { return links; }
  ReactiveModifyState ModifyState() const { return modifyState; }

  void Append(engine::Transform& container, TV& templateView, const std::vector<TM>& models, const Connector& connector) {
    for (const TM& model : models) CreateAndAddLink(container, templateView, model, connector);
  }

  void AppendAndSubscribeReactive(engine::Transform& container, TV& templateView,
                                  const engine::ReactiveCollection<TM>& list, Connector connector) {
    Append(container, templateView, list.Items(), connector);
    engine::ObjectPtr<engine::Transform> box(&container);
    engine::ObjectPtr<TV> shape(&templateView);
    FollowList(list, connector, [this](int i) { RemoveLink(i); },
               [this, box, shape, connector](const TM& item) { CreateAndAddLink(*box, *shape, item, connector); },
               ReactiveModifyState::None);
  }

  void AppendAndSubscribeReactive(engine::Transform& container, TV& templateView,
                                  const engine::ReactiveDictionary<std::string, TM>& dictionary, Connector connector) {
    for (const auto& entry : dictionary) CreateAndAddLink(container, templateView, entry.second, connector);
    engine::ObjectPtr<engine::Transform> box(&container);
    engine::ObjectPtr<TV> shape(&templateView);
    FollowDictionary(dictionary, connector, [this](int i) { RemoveLink(i); },
                     [this, box, shape, connector](const TM& item) { CreateAndAddLink(*box, *shape, item, connector); });
  }

  void UpdateAndSubscribeReactive(engine::Transform& container, const engine::ReactiveCollection<TM>& list,
                                  Connector connector) {
    BindChildren(container, list.Items(), connector);
    engine::ObjectPtr<engine::Transform> box(&container);
    FollowList(list, connector, [this](int i) { RemoveLinkForUpdate(i); },
               [this, box, connector](const TM& item) { ReuseAndAddLink(*box, FirstChildView(*box), item, connector); },
               ReactiveModifyState::Replace);
  }

  void UpdateAndSubscribeReactive(engine::Transform& container,
                                  const engine::ReactiveDictionary<std::string, TM>& dictionary, Connector connector) {
    std::vector<TM> values;
    for (const auto& entry : dictionary) values.push_back(entry.second);
    BindChildren(container, values, connector);
    engine::ObjectPtr<engine::Transform> box(&container);
    FollowDictionary(dictionary, connector, [this](int i) { RemoveLinkForUpdate(i); },
                     [this, box, connector](const TM& item) { ReuseAndAddLink(*box, FirstChildView(*box), item, connector); });
  }

  // A new copy of the template as the last child, connected, named by its link index.
  void CreateAndAddLink(engine::Transform& container, const TV& templateView, const TM& model,
                        const Connector& connector) {
    TV& view = CollectionInstantiator::CopyView(container, templateView);
    CollectionInstantiator::Show(view.gameObject());
    AddLink(view, model, connector);
  }

  // The first child that no link holds is moved to the new link's position and connected; with
  // no spare child a copy of the template is made instead.
  void ReuseAndAddLink(engine::Transform& container, const TV& templateView, const TM& model,
                       const Connector& connector) {
    ModifyStateScope adding(*this, ReactiveModifyState::Add);
    const size_t linked = links.size();
    if (linked < container.childCount()) {
      for (size_t i = 0; i < container.childCount(); ++i) {
        engine::Transform* child = container.GetChild(i);
        if (i < linked && links[i]->View() && &links[i]->View()->transform() == child) continue;
        child->SetSiblingIndex(linked);
        CollectionInstantiator::Show(child->gameObject());
        AddLink(CollectionInstantiator::ViewOf<TV>(container, linked), model, connector);
        return;
      }
    }
    CreateAndAddLink(container, templateView, model, connector);
  }

  // The view is destroyed at once and the link disposed.
  void RemoveLink(int index) {
    std::shared_ptr<Link> link = TakeLink(index);
    if (TV* view = link->View()) DestroyView(view->gameObject());
    link->Dispose();
  }

  // As RemoveLink, but the last view is only hidden: the container keeps it as its template.
  void RemoveLinkForUpdate(int index) {
    std::shared_ptr<Link> link = TakeLink(index);
    if (TV* view = link->View()) {
      if (links.empty()) {
        view->gameObject().SetActive(false);
      } else {
        DestroyView(view->gameObject());
      }
    }
    link->Dispose();
  }

  // Destroys every view, then disposes the binder.
  void Clear() {
    while (!links.empty()) RemoveLink(0);
    Dispose();
  }

  // Ends every collection subscription and disposes every link; the views stay in the scene.
  // A second Dispose throws ObjectDisposedError.
  void Dispose() override {
    if (disposed) throw ObjectDisposedError(TypeName<CollectionBinder>());
    DisposeGroup();
  }

 private:
  struct ModifyStateScope {
    ModifyStateScope(CollectionBinder& binder, ReactiveModifyState state) : binder(binder) { binder.modifyState = state; }
    ~ModifyStateScope() { binder.modifyState = ReactiveModifyState::None; }
    CollectionBinder& binder;
  };

  void AddLink(TV& view, const TM& model, const Connector& connector) {
    engine::Subscription connection = connector ? connector(view, model) : engine::Subscription();
    view.gameObject().name = std::to_string(links.size());
    auto link = std::make_shared<Link>(view, model, std::move(connection));
    if (disposed) {
      link->Dispose();
      return;
    }
    links.push_back(std::move(link));
  }

  std::shared_ptr<Link> TakeLink(int index) {
    std::shared_ptr<Link> link = links.at(static_cast<size_t>(index));
    links.erase(links.begin() + index);
    return link;
  }

  // Destroy is deferred to the end of the frame: the view leaves the container now, so the
  // children count and reuse see it gone at once.
  static void DestroyView(engine::GameObject& view) {
    view.SetActive(false);
    view.transform().SetParent(nullptr, false);
    engine::Destroy(&view);
  }

  static TV& FirstChildView(engine::Transform& container) {
    if (container.childCount() == 0) {
      throw std::invalid_argument("Container " + container.gameObject().name +
                                  " is empty. Need at least one child element.");
    }
    return CollectionInstantiator::ViewOf<TV>(container, 0);
  }

  // The Update family's first binding: spare children are reused, surplus ones hidden.
  void BindChildren(engine::Transform& container, const std::vector<TM>& models, const Connector& connector) {
    TV& templateView = FirstChildView(container);
    for (const TM& model : models) ReuseAndAddLink(container, templateView, model, connector);
    if (models.empty()) container.GetChild(0)->gameObject().SetActive(false);
    for (size_t i = models.size(); i < container.childCount(); ++i) container.GetChild(i)->gameObject().SetActive(false);
  }

  // The link at `index` gets the new record on the same view.
  void Rebind(int index, const TM& model, const Connector& connector, ReactiveModifyState state) {
    std::shared_ptr<Link> old = links.at(static_cast<size_t>(index));
    old->Dispose();
    TV* view = old->View();
    if (!view) return;
    ModifyStateScope replacing(*this, state);
    engine::Subscription connection = connector ? connector(*view, model) : engine::Subscription();
    links[static_cast<size_t>(index)] = std::make_shared<Link>(*view, model, std::move(connection));
  }

  void MoveLink(int from, int to) {
    if (TV* view = links.at(static_cast<size_t>(from))->View()) view->transform().SetSiblingIndex(static_cast<size_t>(to));
    std::swap(links.at(static_cast<size_t>(from)), links.at(static_cast<size_t>(to)));
  }

  template <class Remove, class Add>
  void FollowList(const engine::ReactiveCollection<TM>& list, Connector connector, Remove remove, Add add,
                  ReactiveModifyState replaceState) {
    subscriptions.Add(list.ObserveRemove().Subscribe([remove](const auto& e) { remove(e.Index); }));
    subscriptions.Add(list.ObserveAdd().Subscribe([add](const auto& e) { add(e.Value); }));
    subscriptions.Add(list.ObserveMove().Subscribe([this](const auto& e) { MoveLink(e.OldIndex, e.NewIndex); }));
    subscriptions.Add(list.ObserveReplace().Subscribe(
        [this, connector, replaceState](const auto& e) { Rebind(e.Index, e.NewValue, connector, replaceState); }));
    subscriptions.Add(list.ObserveReset().Subscribe([this, remove](engine::Unit) {
      while (!links.empty()) remove(0);
    }));
  }

  template <class Remove, class Add>
  void FollowDictionary(const engine::ReactiveDictionary<std::string, TM>& dictionary, Connector connector,
                        Remove remove, Add add) {
    auto positions = std::make_shared<std::unordered_map<std::string, int>>();
    for (const auto& entry : dictionary) positions->emplace(entry.first, static_cast<int>(positions->size()));
    subscriptions.Add(dictionary.ObserveAdd().Subscribe([positions, add](const auto& e) {
      (*positions)[e.Key] = static_cast<int>(positions->size());
      add(e.Value);
    }));
    subscriptions.Add(dictionary.ObserveRemove().Subscribe([positions, remove](const auto& e) {
      auto it = positions->find(e.Key);
      if (it == positions->end()) return;
      const int removed = it->second;
      positions->erase(it);
      remove(removed);
      for (auto& [key, position] : *positions) {
        if (position > removed) --position;
      }
    }));
    subscriptions.Add(dictionary.ObserveReplace().Subscribe([this, positions, connector](const auto& e) {
      auto it = positions->find(e.Key);
      if (it != positions->end()) Rebind(it->second, e.NewValue, connector, ReactiveModifyState::None);
    }));
    subscriptions.Add(dictionary.ObserveReset().Subscribe([this, positions, remove](engine::Unit) {
      positions->clear();
      while (!links.empty()) remove(0);
    }));
  }

  void DisposeGroup() {
    disposed = true;
    subscriptions.Dispose();
    std::vector<std::shared_ptr<Link>> all = std::move(links);
    links.clear();
    for (auto& link : all) {
      if (!link->IsDisposed()) link->Dispose();
    }
  }

  std::vector<std::shared_ptr<Link>> links;
  engine::CompositeDisposable subscriptions;
  ReactiveModifyState modifyState = ReactiveModifyState::None;
  bool disposed = false;
};

}  // namespace golf
