#pragma once

#include "platform/store/DocumentSlot.h"

#include <memory>

namespace plonkaro {

// The two places a browser keeps the store's document: localStorage, which
// saves synchronously, and IndexedDB, whose document the page reads before
// the program starts (web/shell/page.js) and whose saves complete some time
// after they are made. Neither is durable the moment a save returns; the
// document backend writes both, so one of them is whole after any crash.
std::unique_ptr<DocumentSlot> openLocalStorageSlot();
std::unique_ptr<DocumentSlot> openIndexedDbSlot();

} // namespace plonkaro
