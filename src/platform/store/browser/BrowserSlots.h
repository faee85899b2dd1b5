#pragma once

#include "DocumentSlot.h"

#include <memory>

namespace plonkaro {

// The two places a browser keeps the store's document: localStorage, which
// saves synchronously, and IndexedDB, which the page opens while the
// program loads (BrowserSlots.js), which may answer only after the
// program started, and whose saves are known to have landed only when
// their transaction completes. The document backend writes both, so one of
// them is whole after any crash.
std::unique_ptr<DocumentSlot> openLocalStorageSlot();
std::unique_ptr<DocumentSlot> openIndexedDbSlot();

} // namespace plonkaro
