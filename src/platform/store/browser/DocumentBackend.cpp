/*
 * Holds the store in memory and mirrors it as one numbered document to two slots. Each save raises
 * the sequence number, and comparing it with what a slot holds or has pending tells whether that
 * slot is up to date. Loading picks the starting document; later news comes through the listener
 * calls, which update the slot states and may merge a late document into memory and save again.
 */
#include "DocumentBackend.h"

#include "LateDocumentMerge.h"
#include "platform/store/StoreDocument.h"
#include "platform/store/StoreReport.h"

#include <algorithm>

namespace plonkaro {

// Reads and writes go to the copy in memory; every write outside a batch,
// and every outermost batch when it ends, saves the whole copy to both
// slots. Between a batch's start and end nothing is saved, so a batch lands
// whole or not at all.
DocumentBackend::DocumentBackend(std::unique_ptr<DocumentSlot> first, std::unique_ptr<DocumentSlot> second)
    : slots_{std::move(first), std::move(second)} {
    // Loading comes before listening, so a listener call finds the states, sequence and memory
    // already set.
    load();
    for (auto& slot : slots_) slot->listen(this);
}

DocumentBackend::~DocumentBackend() {
    // The slots are destroyed after the states and the memory, being declared before them, so a
    // slot that still had its listener could call into members already gone.
    for (auto& slot : slots_) slot->listen(nullptr);
}

std::optional<std::string> DocumentBackend::read(const std::string& table, std::string_view key) {
    return memory_.read(table, key);
}

void DocumentBackend::write(const std::string& table, std::string_view key, const std::string& text) {
    if (!allAnswered()) {
        // The base is taken once per key, before memory is overwritten: a value going 5, 7, 9 is
        // kept as base 5 and now 9, so the merge sees the whole change.
        auto [written, first] = writtenSinceStart_.try_emplace({table, std::string(key)});
        if (first) written->second.base = memory_.read(table, key);
        written->second.now = text;
    }
    memory_.write(table, key, text);
    if (inBatch_) {
        changed_ = true;
    } else {
        save();
    }
}

// Only the store's own bookkeeping removes keys (old copies of damaged
// values), so a late slot's document may bring such a copy back: harmless.
void DocumentBackend::remove(const std::string& table, std::string_view key) {
    memory_.remove(table, key);
    if (inBatch_) {
        changed_ = true;
    } else {
        save();
    }
}

StoreBackend::Rows DocumentBackend::all(const std::string& table) { return memory_.all(table); }

void DocumentBackend::beginBatch() { inBatch_ = true; }

void DocumentBackend::endBatch() {
    inBatch_ = false;
    if (changed_) save();
    changed_ = false;
}

bool DocumentBackend::saving() const {
    // With sequence 7, a slot holding 6 counts while its save of 7 is pending, but not while it is
    // marked refused. A new store counts as saving, since held and sequence are both 0.
    return std::any_of(states_.begin(), states_.end(), [this](const SlotState& s) {
        return s.held == sequence_ || (s.pending == sequence_ && !s.refused);
    });
}

void DocumentBackend::retryRefused() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const SlotState& s = states_[i];
        if (s.refused && s.answered && s.held != sequence_) saveTo(i);
    }
}

void DocumentBackend::load() {
    struct Found {
        std::optional<StoreDocument> document;
        std::string problem; // set when the slot held a damaged document
    };
    std::array<Found, 2> found;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        DocumentSlot& slot = *slots_[i];
        states_[i].answered = slot.answered();
        if (!states_[i].answered) continue;
        const auto text = slot.load();
        if (!text) continue;
        found[i].document = decodeStoreDocument(*text, found[i].problem);
        if (found[i].document) {
            states_[i].held = found[i].document->sequence;
        } else {
            slot.keepAside(*text);
        }
    }
    int winner = -1;
    for (int i = 0; i < 2; ++i) {
        // On equal numbers the first slot wins.
        if (found[i].document && (winner < 0 || found[i].document->sequence > found[winner].document->sequence)) {
            winner = i;
        }
    }
    // Reported only now, because the message names the copy the store starts from.
    for (int i = 0; i < 2; ++i) {
        if (found[i].document || found[i].problem.empty()) continue;
        const std::string rest =
            winner >= 0 ? "starting from the copy in " + slots_[winner]->name() : "starting with an empty store";
        reportStoreProblem("the document in " + slots_[i]->name() + " is damaged (" + found[i].problem +
                           "); kept aside, " + rest);
    }
    if (winner < 0) return;
    // startSequence_ stays put while saves raise sequence_; a late document is judged against it.
    sequence_ = startSequence_ = found[winner].document->sequence;
    memory_ = MemoryBackend(std::move(found[winner].document->tables));
}

void DocumentBackend::save() {
    newest_ = encodeStoreDocument({++sequence_, memory_.tables()});
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        // A slot that has not answered gets the newest document once it has.
        if (states_[i].answered) saveTo(i);
    }
}

void DocumentBackend::saveTo(std::size_t i) {
    // Empty until the first save, yet a late answer can need a document before that; it goes out
    // under the present number.
    if (newest_.empty()) newest_ = encodeStoreDocument({sequence_, memory_.tables()});
    switch (slots_[i]->save(newest_, sequence_)) {
    case DocumentSlot::SaveResult::saved:
        states_[i].held = sequence_;
        setRefused(i, false);
        break;
    case DocumentSlot::SaveResult::refused:
        setRefused(i, true);
        break;
    case DocumentSlot::SaveResult::pending:
        // The refused mark stays until the save settles, so a slot that refused before does not
        // count as saving merely because a new save has started.
        states_[i].pending = sequence_;
        break;
    }
}

void DocumentBackend::saveSettled(DocumentSlot& slot, std::uint64_t sequence, bool saved) {
    const std::size_t i = indexOf(slot);
    SlotState& s = states_[i];
    // Saves can overlap: when 8 settles while 9 is pending, 9 stays pending.
    if (s.pending == sequence) s.pending = 0;
    // A refusal of a document older than one the slot took says nothing new.
    if (!saved && s.held >= sequence) return;
    if (saved) s.held = std::max(s.held, sequence);
    setRefused(i, !saved);
}

void DocumentBackend::documentArrived(DocumentSlot& slot, std::optional<std::string> text) {
    const std::size_t i = indexOf(slot);
    if (states_[i].answered) return;
    states_[i].answered = true;
    bool newer = false;
    if (text) {
        std::string problem;
        auto document = decodeStoreDocument(*text, problem);
        if (!document) {
            slot.keepAside(*text);
            reportStoreProblem("the document in " + slot.name() + " is damaged (" + problem +
                               "); kept aside, going on with the store as it is");
        } else {
            states_[i].held = document->sequence;
            // Compared with the start, not the present number: starting from 10 and now at 14, a
            // late 12 may still hold changes this store never saw.
            if (document->sequence > startSequence_) {
                // Newer than what the store started from: it wins, and what
                // was written since the start is merged into it.
                newer = true;
                MemoryBackend merged(std::move(document->tables));
                for (const auto& [where, written] : writtenSinceStart_) {
                    const auto value =
                        mergeLateValue(written.base, written.now, merged.read(where.first, where.second));
                    // No value means the late document lacks the key and it was written back to
                    // its starting value; it stays absent.
                    if (value) merged.write(where.first, where.second, *value);
                }
                memory_ = std::move(merged);
                // The save below adds one, so the merged document outnumbers both: 14 and 12 give
                // 15, 14 and 20 give 21.
                sequence_ = std::max(sequence_, document->sequence);
                reportStoreProblem(slot.name() + " answered late with a newer document; taken in");
            }
        }
    }
    if (allAnswered()) writtenSinceStart_.clear();
    if (newer) {
        save();
    } else if (states_[i].held != sequence_) {
        // An empty, damaged or older slot gets the current document; an empty one beside a new
        // store, both at 0, gets nothing.
        saveTo(i);
    }
}

void DocumentBackend::setRefused(std::size_t i, bool refused) {
    // Only a change of state is reported, so repeated refusals make one line.
    if (states_[i].refused == refused) return;
    states_[i].refused = refused;
    reportStoreProblem(refused ? slots_[i]->name() + " refused the store; trying again later"
                               : slots_[i]->name() + " takes the store again");
}

std::size_t DocumentBackend::indexOf(const DocumentSlot& slot) const { return slots_[0].get() == &slot ? 0 : 1; }

bool DocumentBackend::allAnswered() const {
    return std::all_of(states_.begin(), states_.end(), [](const SlotState& s) { return s.answered; });
}

std::unique_ptr<DocumentBackend> openDocumentBackend(std::unique_ptr<DocumentSlot> first,
                                                     std::unique_ptr<DocumentSlot> second) {
    return std::make_unique<DocumentBackend>(std::move(first), std::move(second));
}

} // namespace plonkaro
