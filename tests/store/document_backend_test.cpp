#include "platform/store/browser/DocumentBackend.h"
#include "platform/store/Store.h"
#include "platform/store/StoreDocument.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plonkaro {
namespace {

using test_support::stderrLinesOf;

// What a slot holds, shared with the test so that it outlives the store
// and can be looked at, torn or refused from outside.
// A slot may also answer late, as IndexedDB does: with `deferred` its
// saves stay pending until the test settles them, and with `late` it has
// not answered at the start and its document arrives when the test says.
struct SlotState {
    std::optional<std::string> document;
    std::vector<std::string> keptAside;
    bool refuses = false;
    bool deferred = false;
    bool late = false;
    int saves = 0;
    // Saves under way: the document and its sequence number.
    std::vector<std::pair<std::string, std::uint64_t>> pending;
    DocumentSlot* slot = nullptr;
};

class FakeSlot : public DocumentSlot {
public:
    FakeSlot(std::string name, SlotState& state) : name_(std::move(name)), state_(state) { state_.slot = this; }
    ~FakeSlot() override { state_.slot = nullptr; }
    std::string name() const override { return name_; }
    bool answered() const override { return !state_.late; }
    std::optional<std::string> load() override { return state_.late ? std::nullopt : state_.document; }
    SaveResult save(const std::string& document, std::uint64_t sequence) override {
        if (state_.late) ADD_FAILURE() << name_ << " was saved to before it answered";
        if (state_.refuses) return SaveResult::refused;
        if (state_.deferred) {
            state_.pending.emplace_back(document, sequence);
            return SaveResult::pending;
        }
        ++state_.saves;
        state_.document = document;
        return SaveResult::saved;
    }
    void keepAside(const std::string& document) override { state_.keptAside.push_back(document); }
    Listener* heard() const { return listener(); }

private:
    std::string name_;
    // The state must outlive the store that owns this slot, which is why the tests declare their
    // TwoSlots before the store.
    SlotState& state_;
};

// The oldest pending save of the slot ends, landed or refused.
void settleOldest(SlotState& state, bool saved) {
    ASSERT_FALSE(state.pending.empty());
    const auto [document, sequence] = state.pending.front();
    state.pending.erase(state.pending.begin());
    if (saved) state.document = document;
    static_cast<FakeSlot*>(state.slot)->heard()->saveSettled(*state.slot, sequence, saved);
}

// A late slot answers with what it holds.
void answer(SlotState& state) {
    state.late = false;
    static_cast<FakeSlot*>(state.slot)->heard()->documentArrived(*state.slot, state.document);
}

struct TwoSlots {
    SlotState first;
    SlotState second;
    DocumentBackend* backend = nullptr;

    std::unique_ptr<Store> open() {
        auto made = openDocumentBackend(std::make_unique<FakeSlot>("slot A", first),
                                        std::make_unique<FakeSlot>("slot B", second));
        backend = made.get();
        return std::make_unique<Store>(std::move(made));
    }
};

// What a store started from this document alone holds.
Json restartedFrom(const std::optional<std::string>& document) {
    TwoSlots only;
    only.first.document = document;
    return only.open()->all();
}

// The value is given as JSON text, not as a plain string: "80" is read back as the number 80.
std::string documentWith(std::uint64_t sequence, const std::string& key, const std::string& valueText) {
    StoreDocument document;
    document.sequence = sequence;
    document.tables["store"][key] = valueText;
    return encodeStoreDocument(document);
}

TEST(DocumentBackend, KeepsValuesAndSideTablesAcrossARestart) {
    TwoSlots slots;
    {
        auto store = slots.open();
        store->write("allePunkte", 120);
        store->write("animals", Json::array({"hund", "katze"}));
        store->table("rating").write("events", 3);
        EXPECT_TRUE(store->saving());
    }
    // Each save goes to both slots, so either copy alone can bring the store back.
    EXPECT_EQ(slots.first.document, slots.second.document);
    auto store = slots.open();
    EXPECT_EQ(store->all(), (Json{{"allePunkte", 120}, {"animals", {"hund", "katze"}}}));
    EXPECT_EQ(store->table("rating").read("events"), Json(3));
}

TEST(DocumentBackend, TheNewerWholeDocumentWins) {
    // Both orders are tried, so a backend that simply preferred one slot would fail in one of the
    // rounds.
    for (bool firstIsNewer : {true, false}) {
        SCOPED_TRACE(firstIsNewer ? "first slot newer" : "second slot newer");
        TwoSlots slots;
        slots.first.document = documentWith(firstIsNewer ? 8 : 7, "allePunkte", firstIsNewer ? "80" : "70");
        slots.second.document = documentWith(firstIsNewer ? 7 : 8, "allePunkte", firstIsNewer ? "70" : "80");
        auto store = slots.open();
        EXPECT_EQ(store->read("allePunkte"), Json(80));
        // The next save goes past both.
        store->write("sound", "an");
        std::string problem;
        // The planted documents have 7 and 8, so the first save must carry 9: one past the higher,
        // whichever slot held it.
        EXPECT_EQ(decodeStoreDocument(*slots.first.document, problem)->sequence, 9u);
        EXPECT_EQ(slots.second.document, slots.first.document);
    }
}

// Each way a document can be damaged: it is kept aside, the other copy is
// used even when it is older, and one line says so.
TEST(DocumentBackend, ADamagedCopyIsKeptAsideAndTheOtherUsed) {
    // The intact copy has sequence 5 while the damaged ones are mostly made from a document with
    // 9, so choosing by sequence without checking the content would pick the wrong copy.
    const std::string whole = documentWith(5, "allePunkte", "500");
    struct Case {
        const char* what;
        std::string damaged;
    };
    std::string flipped = documentWith(9, "allePunkte", "900");
    // Changes a single bit and leaves the length as it was, so comparing lengths would not notice
    // this damage.
    flipped[flipped.size() - 4] ^= 0x01;
    const std::string newer = documentWith(9, "allePunkte", "900");
    const std::vector<Case> cases = {
        {"torn in its body", newer.substr(0, newer.size() - 5)},
        {"torn in its header", newer.substr(0, 10)},
        {"a bit flipped in its body", flipped},
        {"with bytes appended", newer + "}"},
        {"not a store document", "{\"allePunkte\":900}"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        for (bool damagedFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (damagedFirst ? ", first slot" : ", second slot"));
            TwoSlots slots;
            SlotState& damaged = damagedFirst ? slots.first : slots.second;
            SlotState& intact = damagedFirst ? slots.second : slots.first;
            damaged.document = c.damaged;
            intact.document = whole;
            std::unique_ptr<Store> store;
            const auto lines = stderrLinesOf([&] { store = slots.open(); });
            EXPECT_EQ(store->read("allePunkte"), Json(500));
            EXPECT_EQ(damaged.keptAside, std::vector<std::string>{c.damaged});
            EXPECT_TRUE(intact.keptAside.empty());
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(damagedFirst ? "slot A" : "slot B"), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("starting from the copy in"), std::string::npos) << lines[0];
        }
    }
}

TEST(DocumentBackend, BothCopiesDamagedStartsFreshAndKeepsBoth) {
    TwoSlots slots;
    slots.first.document = "plonkaro-store 3 2 0000000000000000\n{}";
    slots.second.document = documentWith(4, "allePunkte", "4").substr(0, 30);
    // Copied before opening, so that the comparison below rests on the planted texts whatever
    // opening does to the slots.
    const SlotState before1 = slots.first, before2 = slots.second;
    std::unique_ptr<Store> store;
    const auto lines = stderrLinesOf([&] { store = slots.open(); });
    EXPECT_EQ(store->all(), Json::object());
    EXPECT_EQ(slots.first.keptAside, std::vector<std::string>{*before1.document});
    EXPECT_EQ(slots.second.keptAside, std::vector<std::string>{*before2.document});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("starting with an empty store"), std::string::npos) << lines[1];
}

TEST(DocumentBackend, ABatchIsSavedOnceAndWhole) {
    TwoSlots slots;
    auto store = slots.open();
    store->write("before", 1);
    const int savesBefore = slots.first.saves;
    std::optional<std::string> duringBatch;
    {
        Store::Batch batch(*store);
        store->write("allePunkte", 500);
        {
            Store::Batch inner(*store);
            store->write("animals", Json::array({"hund"}));
        }
        store->write("winner", 1);
        EXPECT_EQ(store->read("winner"), Json(1)); // seen at once inside the batch
        duringBatch = slots.first.document;
    }
    // Nothing of the batch reached a slot before it ended, then all of it in one save.
    EXPECT_EQ(restartedFrom(duringBatch), (Json{{"before", 1}}));
    EXPECT_EQ(slots.first.saves, savesBefore + 1);
    EXPECT_EQ(restartedFrom(slots.first.document),
              (Json{{"allePunkte", 500}, {"animals", {"hund"}}, {"before", 1}, {"winner", 1}}));
}

TEST(DocumentBackend, ARefusedSaveIsReportedAndRetriedAtTheNextWrite) {
    TwoSlots slots;
    auto store = slots.open();
    store->write("allePunkte", 10);
    // Both must refuse for the store to count as not saving; a single refusing slot is covered by
    // the last test.
    slots.first.refuses = slots.second.refuses = true;
    const auto refused = stderrLinesOf([&] { store->write("allePunkte", 20); });
    EXPECT_FALSE(store->saving());
    EXPECT_EQ(store->read("allePunkte"), Json(20)); // the game plays on from memory
    EXPECT_EQ(refused.size(), 2u);
    // Still refused: no further lines for every write.
    EXPECT_TRUE(stderrLinesOf([&] { store->write("allePunkte", 30); }).empty());

    slots.first.refuses = slots.second.refuses = false;
    // A save carries the whole store, not just the new key. The slots still hold 10 while memory
    // holds 30, so this write of "sound" brings the missed 30 along.
    stderrLinesOf([&] { store->write("sound", "an"); });
    EXPECT_TRUE(store->saving());
    TwoSlots after;
    after.first.document = slots.first.document;
    EXPECT_EQ(after.open()->all(), (Json{{"allePunkte", 30}, {"sound", "an"}}));
}

TEST(DocumentBackend, OneSlotThatRefusesStillSaves) {
    TwoSlots slots;
    slots.second.refuses = true;
    auto store = slots.open();
    stderrLinesOf([&] { store->write("allePunkte", 10); });
    // One slot that takes the document is enough to count as saving.
    EXPECT_TRUE(store->saving());
    EXPECT_FALSE(slots.second.document);
    TwoSlots after;
    // Put into the other slot on purpose: a document is not bound to the slot it was saved in.
    after.second.document = slots.first.document;
    EXPECT_EQ(after.open()->read("allePunkte"), Json(10));
}

// A save that is under way counts until it is refused; after a refusal
// only a landed save counts again, so that the notice does not blink at
// every write while the slot keeps refusing.
TEST(DocumentBackend, APendingSaveCountsUntilItIsRefused) {
    TwoSlots slots;
    slots.first.refuses = true;
    slots.second.deferred = true;
    auto store = slots.open();
    stderrLinesOf([&] { store->write("allePunkte", 10); });
    EXPECT_TRUE(store->saving()) << "under way, nothing refused yet";
    stderrLinesOf([&] { settleOldest(slots.second, false); });
    EXPECT_FALSE(store->saving()) << "neither slot holds the newest";
    store->write("allePunkte", 20);
    EXPECT_FALSE(store->saving()) << "under way again, but refused the last time";
    stderrLinesOf([&] { settleOldest(slots.second, true); });
    EXPECT_TRUE(store->saving());
    EXPECT_EQ(restartedFrom(slots.second.document), (Json{{"allePunkte", 20}}));
    // A save that landed, then a newer one under way: the newer one counts.
    store->write("allePunkte", 30);
    EXPECT_TRUE(store->saving());
    stderrLinesOf([&] { settleOldest(slots.second, true); });
    EXPECT_EQ(restartedFrom(slots.second.document), (Json{{"allePunkte", 30}}));
}

TEST(DocumentBackend, RefusedSlotsGetTheNewestDocumentWhenTriedAgain) {
    for (bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "saves that settle later" : "saves that land at once");
        TwoSlots slots;
        slots.first.deferred = slots.second.deferred = deferred;
        auto store = slots.open();
        slots.first.refuses = slots.second.refuses = true;
        stderrLinesOf([&] {
            Store::Batch batch(*store);
            store->write("animals", Json::array({"hund"}));
            store->write("allePunkte", 90);
        });
        EXPECT_FALSE(store->saving());
        slots.first.refuses = false;
        stderrLinesOf([&] {
            slots.backend->retryRefused();
            if (deferred) settleOldest(slots.first, true);
        });
        EXPECT_TRUE(store->saving()) << "saved without a further write";
        EXPECT_EQ(restartedFrom(slots.first.document), (Json{{"allePunkte", 90}, {"animals", {"hund"}}}));
        const int saves = slots.first.saves;
        const auto pending = slots.first.pending.size();
        slots.backend->retryRefused();
        EXPECT_EQ(slots.first.saves, saves) << "a slot that holds the newest is left alone";
        EXPECT_EQ(slots.first.pending.size(), pending);
    }
}

// A slot that answers after the start, with a document older, newer or
// damaged, or with none: the store goes on from the newer of what it
// started from and what arrived, keeps what was written since the start,
// and the late slot ends up holding the store's newest document.
TEST(DocumentBackend, ASlotThatAnswersLateIsTakenIn) {
    struct Case {
        const char* what;
        std::optional<std::string> arrives;
        Json expected;
        bool keptAside;
    };
    const std::string start = documentWith(5, "allePunkte", "50");
    const std::string newer =
        encodeStoreDocument({9, {{"store", {{"allePunkte", "90"}, {"winner", "3"}, {"fastest", "1"}}}}});
    const std::vector<Case> cases = {
        // fastest: absent at the start, 2 written since, 1 in the late document: the late one wins.
        {"newer", newer, Json{{"allePunkte", 90}, {"winner", 3}, {"fastest", 1}}, false},
        {"older", documentWith(4, "allePunkte", "40"), Json{{"allePunkte", 50}, {"fastest", 2}}, false},
        {"as old", start, Json{{"allePunkte", 50}, {"fastest", 2}}, false},
        {"damaged", newer.substr(0, newer.size() - 3), Json{{"allePunkte", 50}, {"fastest", 2}}, true},
        {"empty", std::nullopt, Json{{"allePunkte", 50}, {"fastest", 2}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoSlots slots;
        slots.first.document = start;
        slots.second.document = c.arrives;
        slots.second.late = true;
        auto store = slots.open();
        EXPECT_EQ(store->read("allePunkte"), Json(50)) << "started from the slot that answered";
        store->write("fastest", 2); // shown to the player before the late slot answered
        EXPECT_TRUE(store->saving());
        stderrLinesOf([&] { answer(slots.second); });
        EXPECT_EQ(store->all(), c.expected);
        EXPECT_EQ(slots.second.keptAside.size(), c.keptAside ? 1u : 0u);
        EXPECT_EQ(restartedFrom(slots.second.document), c.expected) << "the late slot holds the newest";
        EXPECT_EQ(restartedFrom(slots.first.document), c.expected);
        // From now on the late slot is saved to as the other.
        store->write("sound", "an");
        EXPECT_EQ(slots.second.document, slots.first.document);
    }
}

// The start from an older copy wrote the menu's defaults over values that
// were not there, and the player went on; the late, newer document holds
// progress the older copy lacked. Nothing of either is lost.
TEST(DocumentBackend, ALateNewerDocumentKeepsTheProgressOfBoth) {
    TwoSlots slots;
    slots.first.document =
        encodeStoreDocument({5, {{"store", {{"animals", R"(["hund"])"}, {"allePunkte", "100"}, {"toucher", "10"}}}}});
    slots.second.document = encodeStoreDocument({9,
                                                 {{"store",
                                                   {{"animals", R"(["hund","katze"])"},
                                                    {"allePunkte", "250"},
                                                    {"toucher", "30"},
                                                    {"sport", R"(["golf"])"},
                                                    {"sound", R"("aus")"}}}}});
    slots.second.late = true;
    auto store = slots.open();
    {
        Store::Batch defaults(*store);
        store->write("sport", Json::array());
        store->write("sound", "an");
        store->write("active", "yes");
    }
    {
        Store::Batch solve(*store);
        store->write("animals", Json::array({"hund", "maus"}));
        store->write("allePunkte", 140);
        store->write("toucher", 14);
    }
    stderrLinesOf([&] { answer(slots.second); });
    EXPECT_EQ(store->all(), (Json{{"active", "yes"},
                                  {"allePunkte", 290},
                                  {"animals", {"hund", "katze", "maus"}},
                                  {"sound", "aus"},
                                  {"sport", {"golf"}},
                                  {"toucher", 34}}));
}

} // namespace
} // namespace plonkaro
