#include "StoreTestSupport.h"

#include "platform/store/MemoryBackend.h"
#include "platform/store/Store.h"

namespace plonkaro {
namespace {

using test_support::stderrLinesOf;

Store storeHolding(const std::string& key, const std::string& text) {
    MemoryBackend::Tables tables;
    tables["store"][key] = text;
    return Store(std::make_unique<MemoryBackend>(std::move(tables)));
}

// Texts nested past any value of the game read as not there, however the
// brackets are mixed; brackets inside strings are text, not nesting.
TEST(HostileValue, DeepNestingReadsAsNotThere) {
    struct Case {
        const char* what;
        std::string text;
        bool readable;
    };
    const std::string deep(100000, '[');
    const std::string closedDeep = std::string(5000, '[') + std::string(5000, ']');
    std::string objects;
    for (int i = 0; i < 50000; ++i) objects += "{\"a\":";
    const std::vector<Case> cases = {
        {"a hundred thousand [", deep, false},
        {"five thousand [ closed again", closedDeep, false},
        {"nested objects", objects, false},
        {"brackets inside a text", "\"" + deep + "\"", true},
        {"an escaped quote before brackets in a text", "\"\\\"" + deep + "\"", true},
        {"a list of words", "[\"hund\",\"katze\"]", true},
        {"ten levels", std::string(10, '[') + std::string(10, ']'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store store = storeHolding("allePunkte", c.text);
        EXPECT_EQ(store.read("allePunkte").has_value(), c.readable);
        EXPECT_EQ(store.all().contains("allePunkte"), c.readable);
    }
}

// A write over a text that cannot be read keeps the text first, exactly,
// under its key and the time, and says so; a write over a readable value
// or no value keeps nothing.
TEST(HostileValue, AWriteOverAnUnreadableValueKeepsItFirst) {
    struct Case {
        const char* what;
        std::optional<std::string> text;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"trailing garbage", std::string("500abc"), true},
        {"a bit-flipped list", std::string("[\"hund\".\"katze\"]"), true},
        {"bytes that are not UTF-8", std::string("\"\xff\xfe\""), true},
        {"nested too deep", std::string(1000, '['), true},
        {"a readable number", std::string("500"), false},
        {"a value of another kind", std::string("\"abc\""), false},
        {"no value", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryBackend::Tables tables;
        if (c.text) tables["store"]["allePunkte"] = *c.text;
        auto backend = std::make_unique<MemoryBackend>(std::move(tables));
        MemoryBackend& seen = *backend;
        Store store(std::move(backend));
        const auto before = std::chrono::system_clock::now();
        const auto lines = stderrLinesOf([&] {
            store.write("allePunkte", 0);
            store.write("allePunkte", 1); // over the repair: nothing more to keep
        });
        const auto rows = seen.all("damaged");
        if (!c.kept) {
            EXPECT_TRUE(rows.empty());
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].second, *c.text);
        const std::string& name = rows[0].first;
        ASSERT_EQ(name.rfind("allePunkte@", 0), 0u) << name;
        const long long seconds = std::stoll(name.substr(11));
        EXPECT_NEAR(
            static_cast<double>(seconds),
            static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count()),
            5);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(name), std::string::npos) << lines[0];
        EXPECT_EQ(store.read("allePunkte"), Json(1));
    }
}

// The same key damaged twice in one second keeps both copies; a side
// table's value is kept under its table's name.
TEST(HostileValue, EveryDamagedCopyIsKept) {
    auto backend = std::make_unique<MemoryBackend>();
    MemoryBackend& seen = *backend;
    Store store(std::move(backend));
    stderrLinesOf([&] {
        for (const char* damaged : {"1x", "2x"}) {
            seen.write("store", "winner", damaged);
            store.write("winner", 0);
        }
        seen.write("rating", "events", "3x");
        store.table("rating").write("events", 0);
    });
    std::vector<std::string> kept;
    for (const auto& [name, text] : seen.all("damaged")) kept.push_back(name.substr(0, name.find('@')) + "=" + text);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"rating.events=3x", "winner=1x", "winner=2x"}));
}

} // namespace
} // namespace plonkaro
