/*
 * Makes the copies behind CopyView and switches views on. An instance comes from the template's
 * prefab, so the template's name and placement in the scene are carried over by hand afterwards.
 */
#include "economy/collection_instantiator.h"

#include "engine/ui/rect_transform.h"

namespace golf {

void CollectionInstantiator::Show(engine::GameObject& object) {
  if (!object.activeInHierarchy()) object.SetActive(true);
}

engine::GameObject& CollectionInstantiator::CopyObject(engine::Transform& container,
                                                       const engine::GameObject& original) {
  engine::GameObject* copy = engine::Instantiate(original, &container);
  if (!copy) {
    throw std::invalid_argument("The template " + original.name + " was not made from a prefab and cannot be copied");
  }
  copy->transform().SetParent(&container, false);
  // Update counts on new copies coming last: with 2 children and 5 records, the 3 copies must
  // become children 2 to 4.
  copy->transform().SetAsLastSibling();
  const engine::Transform& from = original.transform();
  copy->transform().SetLocalPosition(from.localPosition());
  copy->transform().SetLocalRotation(from.localRotation());
  copy->transform().SetLocalScale(from.localScale());
  // Skipped unless both objects have a RectTransform; plain transforms are done by then.
  const auto* fromRect = original.GetComponent<engine::RectTransform>();
  if (auto* toRect = copy->GetComponent<engine::RectTransform>(); fromRect && toRect) {
    toRect->anchorMin = fromRect->anchorMin;
    toRect->anchorMax = fromRect->anchorMax;
    toRect->pivot = fromRect->pivot;
    toRect->anchoredPosition = fromRect->anchoredPosition;
    toRect->sizeDelta = fromRect->sizeDelta;
  }
  copy->name = original.name;
  return *copy;
}

}  // namespace golf
