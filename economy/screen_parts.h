#pragma once
// Small builders the menu screens' layouts share: placed rectangles, pictures from the game's
// interface atlas, labels and localized labels.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/font.h"

namespace engine {
class Image;
class Localize;
class RectTransform;
class Text;
struct Sprite;
}  // namespace engine

namespace golf::screen_parts {

// A UI object whose rectangle spans the anchors with the given offsets (left-bottom,
// right-top), like a designer's anchor preset.
engine::GameObject* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, engine::Vector2 offsetMin = {0, 0}, engine::Vector2 offsetMax = {0, 0});
// A UI object of a fixed size centred on a point of the parent (anchor fractions) plus an offset.
engine::GameObject* Box(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                        engine::Vector2 size, engine::Vector2 offset = {0, 0});

std::shared_ptr<engine::Sprite> AtlasSprite(const std::string& name);
// An image on the object: an atlas picture (nine-sliced for the panel shapes), tinted.
engine::Image* Picture(engine::GameObject& go, const std::string& sprite, engine::Color color, bool raycast = false);
engine::Text* Label(engine::GameObject& go, float fontSize, engine::TextAnchor alignment, engine::Color color,
                    const std::string& text = {});
// A label showing the translation of a term.
engine::Localize* LocalizedLabel(engine::GameObject& go, float fontSize, engine::TextAnchor alignment,
                                 engine::Color color, const std::string& term = {});

// The palette of the menus.
namespace palette {
inline constexpr engine::Color Backdrop{0.07f, 0.11f, 0.25f, 0.96f};
inline constexpr engine::Color Panel{0.13f, 0.2f, 0.42f};
inline constexpr engine::Color PanelDark{0.09f, 0.14f, 0.3f};
inline constexpr engine::Color Accent{0.25f, 0.55f, 1.0f};
inline constexpr engine::Color Gold{1.0f, 0.8f, 0.2f};
inline constexpr engine::Color Green{0.3f, 0.8f, 0.35f};
inline constexpr engine::Color Text{1.0f, 1.0f, 1.0f};
inline constexpr engine::Color TextDim{0.7f, 0.76f, 0.9f};
inline constexpr engine::Color Shade{0.02f, 0.03f, 0.08f, 0.72f};
}  // namespace palette

}  // namespace golf::screen_parts
