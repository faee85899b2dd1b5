#pragma once

#include "DocumentSlot.h"
#include "platform/store/MemoryBackend.h"
#include "platform/store/StoreBackend.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace plonkaro {

// The store as whole documents in two slots. Every committed batch (and
// every write outside a batch) is saved as one document, with a sequence
// number and a checksum, to both slots in turn, so that a save torn in one
// slot leaves the other whole. At the start the newer document that reads
// whole wins; a damaged one is handed to its slot's keepAside and the store
// starts from the other copy or fresh, saying so on stderr.
//
// A save counts only once a slot holds it: saving() is false while
// neither slot holds the newest document or has its save still under
// way without a refusal since. retryRefused() saves the newest document
// again to the slots that refused it.
//
// A slot that answers only after the start is taken in when it does: when
// its document is newer than the one the store started from, that
// document wins, and the values written since the start are merged into it
// (mergeLateValue), so that what either holds of the player's is kept.
class DocumentBackend final : public StoreBackend, private DocumentSlot::Listener {
public:
    DocumentBackend(std::unique_ptr<DocumentSlot> first, std::unique_ptr<DocumentSlot> second);
    ~DocumentBackend() override;
    DocumentBackend(const DocumentBackend&) = delete;
    DocumentBackend& operator=(const DocumentBackend&) = delete;

    std::optional<std::string> read(const std::string& table, std::string_view key) override;
    void write(const std::string& table, std::string_view key, const std::string& text) override;
    void remove(const std::string& table, std::string_view key) override;
    Rows all(const std::string& table) override;
    void beginBatch() override;
    void endBatch() override;
    bool saving() const override;

    // Saves the newest document to each slot whose last save was refused.
    void retryRefused();

private:
    // What the store knows of one slot.
    struct SlotState {
        std::uint64_t held = 0;    // the sequence of the document it surely holds
        std::uint64_t pending = 0; // the sequence of a save not settled yet, or 0
        bool refused = false;      // its last save was refused, and none landed since
        bool answered = true;
    };

    void saveSettled(DocumentSlot& slot, std::uint64_t sequence, bool saved) override;
    void documentArrived(DocumentSlot& slot, std::optional<std::string> document) override;

    void load();
    void save();
    void saveTo(std::size_t slot);
    void setRefused(std::size_t slot, bool refused);
    std::size_t indexOf(const DocumentSlot& slot) const;
    bool allAnswered() const;

    std::array<std::unique_ptr<DocumentSlot>, 2> slots_;
    std::array<SlotState, 2> states_;
    MemoryBackend memory_;
    std::uint64_t sequence_ = 0;
    std::uint64_t startSequence_ = 0; // the document the store started from
    std::string newest_;              // the newest document, as last saved
    // Every value written since the start, with the value it replaced,
    // kept while a slot has not answered.
    struct Written {
        std::optional<std::string> base;
        std::string now;
    };
    std::map<std::pair<std::string, std::string>, Written> writtenSinceStart_;
    bool inBatch_ = false;
    bool changed_ = false;
};

std::unique_ptr<DocumentBackend> openDocumentBackend(std::unique_ptr<DocumentSlot> first,
                                                     std::unique_ptr<DocumentSlot> second);

} // namespace plonkaro
