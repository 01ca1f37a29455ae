#pragma once
// The eight modules of the rail in catalogue order, with localised titles.

#include "Shared/Catalog/KorvelModule.h"

#include <vector>

namespace korvel {

std::vector<KorvelModule> korvelCatalog();

} // namespace korvel
