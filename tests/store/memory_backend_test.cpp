#include "platform/store/MemoryBackend.h"
#include "platform/store/Store.h"

#include <gtest/gtest.h>

namespace plonkaro {
namespace {

// The store the game plays with when it has nowhere to save: the same
// rules, values kept until the end of the run, and saving() false so that
// the player is told.
TEST(MemoryBackend, KeepsTheStoreRulesButSavesNothing) {
    Store store(std::make_unique<MemoryBackend>());
    EXPECT_FALSE(store.saving());
    store.write("zeta", 1.0);
    store.write("allePunkte", std::nan(""));
    store.write("animals", Json::array({"hund"}));
    store.table("rating").write("zeta", 2);
    EXPECT_EQ(store.all(), (Json{{"allePunkte", nullptr}, {"animals", {"hund"}}, {"zeta", 1}}));
    EXPECT_EQ(store.all().begin().key(), "allePunkte");
    EXPECT_EQ(store.table("rating").read("zeta"), Json(2));
    EXPECT_EQ(store.read("missing"), std::nullopt);
}

} // namespace
} // namespace plonkaro
