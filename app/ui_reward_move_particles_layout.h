#pragma once
// Builds a reward flight: a hidden object on top of the parent with one template icon.
namespace engine {
class Transform;
}

namespace golf {

class UIRewardMoveParticles;

UIRewardMoveParticles* BuildRewardMoveParticles(engine::Transform* parent);

}  // namespace golf
