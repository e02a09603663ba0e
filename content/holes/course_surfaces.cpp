#include "content/holes/course_surfaces.h"

namespace golf {
namespace {
// The ball's own rules make every speed loss and bounce, so the surfaces add no friction or bounce
// of their own that would fight them.
engine::PhysicMaterialRef Surface(const char* name) {
  return std::make_shared<engine::PhysicMaterial>(engine::PhysicMaterial{name, 0.0f, 0.0f});
}
}  // namespace

const CourseSurfaces& CourseSurfaces::Shared() {
  static const CourseSurfaces surfaces{Surface("Ground"), Surface("Walls"), Surface("Ice"), Surface("Sand"),
                                       Surface("Snow")};
  return surfaces;
}

}  // namespace golf
