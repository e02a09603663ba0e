#pragma once
// The list assets of the ball bag. The match reads BallList for ball skins by name.
#include "model/ball_data.h"
#include "model/catalogue_list.h"

namespace golf {

struct BallList : CatalogueList<BallData> {};
struct TrailList : CatalogueList<TrailData> {};
struct HoleEffectList : CatalogueList<HoleEffectData> {};
// In section order: entry i describes BallSection i.
struct BallGroupList : CatalogueList<BallGroupData> {};

}  // namespace golf
