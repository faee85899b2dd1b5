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

// A write over a text that cannot be read, or over a value of another
// kind than the game writes there, keeps the text first, exactly, under its
// key and the time, and says so; a write over a value of the same kind, a
// null, a list of words reset to null, or no value keeps nothing.
TEST(HostileValue, AWriteOverAValueNotOfTheGamesFormKeepsItFirst) {
    struct Case {
        const char* what;
        std::optional<std::string> text;
        Json repair; // what the game writes over it
        bool kept;
    };
    const Json words = Json::array({"hund"});
    const std::vector<Case> cases = {
        {"trailing garbage", std::string("500abc"), 0, true},
        {"a bit-flipped list", std::string("[\"hund\".\"katze\"]"), words, true},
        {"bytes that are not UTF-8", std::string("\"\xff\xfe\""), "an", true},
        {"nested too deep", std::string(1000, '['), 0, true},
        {"a list holding a number", std::string("[\"hund\",\"katze\",5]"), words, true},
        {"a list holding null", std::string("[\"hund\",null]"), words, true},
        {"a text where a list goes", std::string("\"hund\""), words, true},
        {"an object where a list goes", std::string("{\"hund\":1}"), words, true},
        {"a text where a number goes", std::string("\"1485\""), 1585, true},
        {"a list where a number goes", std::string("[\"1485\"]"), 0, true},
        {"a list of words reset to null, but holding a number", std::string("[5]"), nullptr, true},
        {"a readable number", std::string("500"), 0, false},
        {"a text replaced by a text", std::string("\"an\""), "aus", false},
        {"a list of words made longer", std::string("[\"hund\"]"), Json::array({"hund", "katze"}), false},
        {"a list of words reset to null", std::string("[\"hund\"]"), nullptr, false},
        {"null", std::string("null"), words, false},
        {"no value", std::nullopt, 0, false},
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
            store.write("allePunkte", c.repair);
            store.write("allePunkte", c.repair); // over the repair: nothing more to keep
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
        EXPECT_EQ(store.read("allePunkte"), c.repair);
    }
}

// The table of copies stays small however often a value is damaged again:
// the same text is kept once, a key keeps its newest three copies, and the
// whole table is held to a megabyte, the newest copy always whole.
TEST(HostileValue, TheCopiesKeptAreBounded) {
    auto backend = std::make_unique<MemoryBackend>();
    MemoryBackend& seen = *backend;
    Store store(std::move(backend));
    auto damageAndRepair = [&](const std::string& key, const std::string& text) {
        seen.write("store", key, text);
        store.write(key, 0);
    };
    auto textsKept = [&](const std::string& key) {
        std::vector<std::string> texts;
        for (const auto& [name, text] : seen.all("damaged")) {
            if (name.substr(0, name.rfind('@')) == key) texts.push_back(text);
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    auto bytesKept = [&] {
        std::size_t bytes = 0;
        for (const auto& row : seen.all("damaged")) bytes += row.second.size();
        return bytes;
    };
    stderrLinesOf([&] {
        for (int start = 0; start < 1000; ++start) damageAndRepair("winner", "7x");
        EXPECT_EQ(textsKept("winner"), std::vector<std::string>{"7x"});

        for (int n = 1; n <= 9; ++n) damageAndRepair("fastest", std::to_string(n) + "x");
        EXPECT_EQ(textsKept("fastest"), (std::vector<std::string>{"7x", "8x", "9x"}));
        EXPECT_EQ(textsKept("winner"), std::vector<std::string>{"7x"});

        for (int n = 0; n < 6; ++n) damageAndRepair("key" + std::to_string(n), std::string(300000, 'a' + n) + "x");
        EXPECT_LE(bytesKept(), std::size_t{1} << 20);
        EXPECT_EQ(textsKept("key5"), std::vector<std::string>{std::string(300000, 'f') + "x"});
        EXPECT_TRUE(textsKept("key0").empty());

        const std::string huge(3 << 20, 'z');
        damageAndRepair("slowest", huge);
        EXPECT_EQ(textsKept("slowest"), std::vector<std::string>{huge});
        EXPECT_EQ(bytesKept(), huge.size());
    });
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
