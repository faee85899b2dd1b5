#pragma once

#include "platform/store/Store.h"

namespace plonkaro {

// The category table as the dump reports it: one object per category, in
// the menu's order, with its store keys, puzzle view class, menu controls
// and handler names and its words. Tests and tools that go through every
// category read this instead of keeping a copy of the table.
Json categoriesJson();

} // namespace plonkaro
