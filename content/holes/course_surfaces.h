#pragma once
// The five surface kinds of every course, one shared material each: the ball tells surfaces apart
// by the identity of the material it touches, so the holes and the ball must use these same ones.
#include "engine/physics/physic_material.h"

namespace golf {

struct CourseSurfaces {
  engine::PhysicMaterialRef ground, walls, ice, sand, snow;

  // One set for the whole game, made at first use and never changed.
  static const CourseSurfaces& Shared();
};

}  // namespace golf
