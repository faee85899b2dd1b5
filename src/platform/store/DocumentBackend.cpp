/*
 * Keeps the store's tables in memory and mirrors them as one numbered document in two slots, so
 * that either slot alone can restore them. Opening loads both slots and continues from the
 * readable document with the higher sequence number. From then on reads are answered from memory,
 * and a save encodes all tables under the next number and offers the same text to both slots.
 * Problems with a slot are reported rather than thrown here, and saving() tells whether the latest
 * save reached at least one of them.
 */
#include "DocumentBackend.h"

#include "MemoryBackend.h"
#include "StoreDocument.h"
#include "StoreReport.h"

#include <array>

namespace plonkaro {
namespace {

// Reads and writes go to the copy in memory; every write outside a batch,
// and every outermost batch when it ends, saves the whole copy to both
// slots. Between a batch's start and end nothing is saved, so a batch lands
// whole or not at all.
class DocumentBackend : public StoreBackend {
public:
    DocumentBackend(std::unique_ptr<DocumentSlot> first, std::unique_ptr<DocumentSlot> second)
        : slots_{std::move(first), std::move(second)} {
        load();
    }

    std::optional<std::string> read(const std::string& table, std::string_view key) override {
        return memory_.read(table, key);
    }
    void write(const std::string& table, std::string_view key, const std::string& text) override {
        memory_.write(table, key, text);
        if (inBatch_) {
            changed_ = true;
        } else {
            save();
        }
    }
    void remove(const std::string& table, std::string_view key) override {
        memory_.remove(table, key);
        if (inBatch_) {
            changed_ = true;
        } else {
            save();
        }
    }
    Rows all(const std::string& table) override { return memory_.all(table); }
    // A flag, not a depth: the first endBatch() ends the batch however many starts came before, so
    // the caller must pass on just the outermost pair.
    void beginBatch() override { inBatch_ = true; }
    void endBatch() override {
        inBatch_ = false;
        // A batch that changed nothing causes no save and uses up no sequence number.
        if (changed_) save();
        changed_ = false;
    }
    bool saving() const override { return saving_; }

private:
    struct Found {
        std::optional<StoreDocument> document;
        std::string problem; // set when the slot held a damaged document
    };

    Found loadSlot(DocumentSlot& slot) {
        Found found;
        const auto text = slot.load();
        if (!text) return found;
        found.document = decodeStoreDocument(*text, found.problem);
        // Set aside now, because the next save writes over this slot. A slot without any text
        // returns earlier with no problem set, so load() does not report it as damaged.
        if (!found.document) slot.keepAside(*text);
        return found;
    }

    void load() {
        std::array<Found, 2> found{loadSlot(*slots_[0]), loadSlot(*slots_[1])};
        int winner = -1;
        for (int i = 0; i < 2; ++i) {
            // The comparison is strict, so the first slot wins a tie; with 41 in the first and 42
            // in the second, the second wins.
            if (found[i].document && (winner < 0 || found[i].document->sequence > found[winner].document->sequence)) {
                winner = i;
            }
        }
        for (int i = 0; i < 2; ++i) {
            if (found[i].document || found[i].problem.empty()) continue;
            const std::string rest =
                winner >= 0 ? "starting from the copy in " + slots_[winner]->name() : "starting with an empty store";
            reportStoreProblem("the document in " + slots_[i]->name() + " is damaged (" + found[i].problem +
                               "); kept aside, " + rest);
        }
        // With no readable document the store begins empty and the sequence at 0, so the first
        // save is number 1.
        if (winner < 0) return;
        sequence_ = found[winner].document->sequence;
        memory_ = MemoryBackend(std::move(found[winner].document->tables));
    }

    void save() {
        // Counted up before encoding, so the new document outranks the one loaded: after 42 comes
        // 43. A slot that refuses it and still holds 42 then loses to the other at the next
        // opening.
        const std::string document = encodeStoreDocument({++sequence_, memory_.tables()});
        bool anySaved = false;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            const bool saved = slots_[i]->save(document);
            anySaved = anySaved || saved;
            // Goes on to a report just when the slot's state changes: the first refusal and the
            // first success after it are reported, repeats of either are not.
            if (saved != refused_[i]) continue;
            refused_[i] = !saved;
            reportStoreProblem(saved ? slots_[i]->name() + " takes the store again"
                                     : slots_[i]->name() + " refused the store; trying again at the next write");
        }
        // One slot that took the document is enough to count as saving.
        saving_ = anySaved;
    }

    std::array<std::unique_ptr<DocumentSlot>, 2> slots_;
    MemoryBackend memory_;
    std::uint64_t sequence_ = 0;
    std::array<bool, 2> refused_{false, false};
    bool inBatch_ = false;
    bool changed_ = false;
    bool saving_ = true;
};

} // namespace

std::unique_ptr<StoreBackend> openDocumentBackend(std::unique_ptr<DocumentSlot> first,
                                                  std::unique_ptr<DocumentSlot> second) {
    return std::make_unique<DocumentBackend>(std::move(first), std::move(second));
}

} // namespace plonkaro
