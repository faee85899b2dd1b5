#pragma once

#include "Category.h"
#include "platform/store/Store.h"

namespace plonkaro {

// Starts a finished category afresh, from the menu's completion notice or
// from the puzzle's: its points come off the total, its points key goes to
// 0 (so that a second reset cannot take the same points off again), and
// its solved list becomes null, all in one transaction. A total or points
// value with no number in it counts as 0, so the total is never lost.
void resetCategory(Store& store, const Category& category);

} // namespace plonkaro
