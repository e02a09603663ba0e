/*
 * Creates the rectangles, images and labels that layouts are put together from. Rect and Box make
 * the object; Picture, Label and LocalizedLabel then add components to an object that already
 * exists.
 */
#include "economy/screen_parts.h"

#include "engine/ui/image.h"
#include "engine/ui/localization.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/text.h"

namespace golf::screen_parts {

engine::GameObject* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, engine::Vector2 offsetMin, engine::Vector2 offsetMax) {
  engine::GameObject* go = engine::CreateUIObject(name, parent);
  auto& rt = *go->GetComponent<engine::RectTransform>();
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.pivot = {0.5f, 0.5f};
  // Converts edge offsets into size and position relative to the anchors; the midpoint is right
  // only because the pivot is the centre. Offsets {20, -170} and {-20, -120} give a sizeDelta of
  // {-40, 50}, so 40 narrower than the anchored span, and a position of {0, -145}.
  rt.sizeDelta = offsetMax - offsetMin;
  rt.anchoredPosition = (offsetMin + offsetMax) * 0.5f;
  return go;
}

engine::GameObject* Box(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                        engine::Vector2 size, engine::Vector2 offset) {
  engine::GameObject* go = engine::CreateUIObject(name, parent);
  auto& rt = *go->GetComponent<engine::RectTransform>();
  // With both anchors on one point there is no span to add to, so sizeDelta is the actual size.
  rt.anchorMin = rt.anchorMax = anchor;
  rt.pivot = {0.5f, 0.5f};
  rt.sizeDelta = size;
  rt.anchoredPosition = offset;
  return go;
}

std::shared_ptr<engine::Sprite> AtlasSprite(const std::string& name) { return engine::SpriteAtlas::Default().Get(name); }

engine::Image* Picture(engine::GameObject& go, const std::string& sprite, engine::Color color, bool raycast) {
  auto* image = go.AddComponent<engine::Image>();
  image->sprite = AtlasSprite(sprite);
  // These two shapes are stretched to many sizes, so they are sliced to keep their corners from
  // distorting; other sprites keep the image's default type.
  if (sprite == "RoundedPanel" || sprite == "RoundedOutline") {
    image->type = engine::ImageType::Sliced;
    // Half-size corners, so the short buttons keep a straight edge between them.
    image->pixelsPerUnitMultiplier = 2.0f;
  }
  image->color = color;
  image->raycastTarget = raycast;
  return image;
}

engine::Text* Label(engine::GameObject& go, float fontSize, engine::TextAnchor alignment, engine::Color color,
                    const std::string& text) {
  auto* label = go.AddComponent<engine::Text>();
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  label->text = text;
  // Labels sit on top of buttons, so they must not catch the clicks meant for the picture beneath.
  label->raycastTarget = false;
  label->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  return label;
}

engine::Localize* LocalizedLabel(engine::GameObject& go, float fontSize, engine::TextAnchor alignment,
                                 engine::Color color, const std::string& term) {
  // The text starts empty and is left for the Localize component to fill; with an empty term, none
  // is set and the caller can do so later through the returned component.
  Label(go, fontSize, alignment, color);
  auto* localize = go.AddComponent<engine::Localize>();
  if (!term.empty()) localize->SetTerm(term);
  return localize;
}

}  // namespace golf::screen_parts
