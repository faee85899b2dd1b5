/*
 * Runs a Store on the document backend, which keeps the whole store as one encoded document in
 * each of two slots. The slots are fakes whose contents belong to the test, so a test can plant
 * documents before opening, make saves fail, and open a second store on what the first one left.
 * Most tests follow that path: prepare the slots, act through the Store, then check the slots or a
 * reopened store. What the backend reports on stderr is captured and checked as part of its
 * behaviour.
 */
#include "platform/store/DocumentBackend.h"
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
struct SlotState {
    // No value means nothing was ever saved here. That differs from an empty string, which is a
    // document that cannot be read and is expected to be kept aside.
    std::optional<std::string> document;
    std::vector<std::string> keptAside;
    bool refuses = false;
    // Counts only the saves that were taken; a refused one returns before the count.
    int saves = 0;
};

class FakeSlot : public DocumentSlot {
public:
    FakeSlot(std::string name, SlotState& state) : name_(std::move(name)), state_(state) {}
    std::string name() const override { return name_; }
    std::optional<std::string> load() override { return state_.document; }
    bool save(const std::string& document) override {
        // A refusal leaves the earlier document in place, so the slot then holds an older state
        // than the store's memory.
        if (state_.refuses) return false;
        ++state_.saves;
        state_.document = document;
        return true;
    }
    void keepAside(const std::string& document) override { state_.keptAside.push_back(document); }

private:
    std::string name_;
    // The state must outlive the store that owns this slot, which is why the tests declare their
    // TwoSlots before the store.
    SlotState& state_;
};

struct TwoSlots {
    SlotState first;
    SlotState second;

    // Each call builds new slots over the same two states, so calling it again acts as a restart
    // of the program.
    std::unique_ptr<Store> open() {
        return std::make_unique<Store>(openDocumentBackend(std::make_unique<FakeSlot>("slot A", first),
                                                           std::make_unique<FakeSlot>("slot B", second)));
    }
};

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
    // Taken after the write of "before", which has already been saved, so the difference checked
    // later belongs to the batch alone.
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
        // Taken after the inner batch has closed, so it also shows that the end of a nested batch
        // saves nothing.
        duringBatch = slots.first.document;
    }
    // Nothing of the batch reached a slot before it ended, then all of it in one save.
    auto restarted = [](const std::optional<std::string>& document) {
        // The second slot stays without a document, so what is read can only come from the one
        // passed in.
        TwoSlots only;
        only.first.document = document;
        return only.open()->all();
    };
    EXPECT_EQ(restarted(duringBatch), (Json{{"before", 1}}));
    EXPECT_EQ(slots.first.saves, savesBefore + 1);
    EXPECT_EQ(restarted(slots.first.document),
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

} // namespace
} // namespace plonkaro
