#pragma once
// The list assets of the club bag.
#include "model/catalogue_list.h"
#include "model/club_data.h"

namespace golf {

// Every club of every course setting.
struct ClubList : CatalogueList<ClubData> {};
// In setting order: entry i describes SettingType i.
struct ClubGroupList : CatalogueList<ClubGroupData> {};

}  // namespace golf
