#pragma once

#include "DocumentSlot.h"
#include "StoreBackend.h"

#include <memory>

namespace plonkaro {

// The store as whole documents in two slots. Every committed batch (and
// every write outside a batch) is saved as one document, with a sequence
// number and a checksum, to both slots in turn, so that a save torn in one
// slot leaves the other whole. At the start the newer document that reads
// whole wins; a damaged one is handed to its slot's keepAside and the store
// starts from the other copy or fresh, saying so on stderr.
std::unique_ptr<StoreBackend> openDocumentBackend(std::unique_ptr<DocumentSlot> first,
                                                  std::unique_ptr<DocumentSlot> second);

} // namespace plonkaro
