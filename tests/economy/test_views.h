#pragma once
// A card view made from a prefab, and a container holding one card as its template.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"

namespace golf_test {

struct CardView : engine::Behaviour {
  std::string shown;
  int connects = 0;
};

inline engine::PrefabRef CardPrefab() {
  static engine::PrefabRef prefab = engine::MakePrefab("Card", [](engine::Transform* parent) {
    engine::GameObject* card = engine::GameObject::Create("Card", parent);
    card->AddComponent<CardView>();
    return card;
  });
  return prefab;
}

// A container with one card child, placed apart so copies can show they keep its placement.
inline engine::Transform& ContainerWithTemplate(const std::string& name = "Cards") {
  engine::GameObject* box = engine::GameObject::Create(name);
  engine::GameObject* card = engine::Instantiate(CardPrefab(), &box->transform());
  card->transform().SetLocalPosition({3, 4, 0});
  return box->transform();
}

inline CardView& Child(engine::Transform& box, size_t i) { return *box.GetChild(i)->gameObject().GetComponent<CardView>(); }
inline bool Shown(engine::Transform& box, size_t i) { return box.GetChild(i)->gameObject().activeSelf(); }

}  // namespace golf_test
