#pragma once
// Builds the not-enough-coins view of the course choice: a window over a shade with the get-coins
// and back buttons; it comes back hidden.
namespace engine {
class Transform;
}

namespace golf {

class NoCoinsMenu;

NoCoinsMenu* BuildNoCoinsMenu(engine::Transform* parent);

}  // namespace golf
