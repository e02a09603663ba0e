#pragma once
// Course settings as the catalogue knows them. The enumeration itself is shared by every
// subsystem and lives in common/.
#include "common/setting_type.h"
