#include "support/PuzzleFixture.h"
#include "store/StoreTestSupport.h"

#include "platform/display/Label.h"
#include "platform/store/Readings.h"
#include "views/MarvoltHomeView.h"

namespace plonkaro {
namespace {

using test_support::layWordOnFloor;
using test_support::RawDatabase;
using test_support::stderrLinesOf;
using test_support::TempFolder;
using test_support::TestProgram;

const std::string kDeepList(100000, '[');

// A store file as another tool, or a damaged disk, left it: the raw texts
// go in as they are, unchecked.
void prepareStore(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& rows) {
    RawDatabase raw(file);
    raw.exec("PRAGMA journal_mode=WAL");
    raw.exec("CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)");
    for (const auto& [key, text] : rows) {
        raw.exec("INSERT INTO store VALUES ('" + key + "', '" + text + "')");
    }
}

std::map<std::string, std::string> damagedRows(const std::filesystem::path& file) {
    std::map<std::string, std::string> result;
    RawDatabase raw(file);
    for (const auto& row : raw.rows("SELECT key, value FROM damaged")) {
        result[row[0].substr(0, row[0].find('@'))] = row[1];
    }
    return result;
}

// Values nested a hundred thousand levels deep are read as not there: the
// menu starts, shows 0 points and writes its defaults; a solve sets the
// record over the deep "Points". Each value written over is kept first.
TEST(HostileValues, DeeplyNestedValuesReadAsNotThereThroughStartAndASolve) {
    TempFolder dir;
    const auto file = dir / "store.sqlite";
    prepareStore(file, {{"allePunkte", kDeepList}, {"Points", kDeepList}, {"punkteLvl1", "{\"a\":" + kDeepList}});

    std::unique_ptr<TestProgram> program;
    const auto lines = stderrLinesOf([&] { program = TestProgram::onStore(file); });
    Program& p = **program;
    auto* menu = dynamic_cast<MarvoltHomeView*>(p.navigator().activeView());
    ASSERT_TRUE(menu);
    const auto labels = menu->labels();
    const auto total = std::find_if(labels.begin(), labels.end(), [](const auto& l) { return l.first == "lblPunkte"; });
    ASSERT_NE(total, labels.end());
    EXPECT_EQ(total->second->text(), "0");
    EXPECT_EQ(p.store().read(keys::kTotalPoints), Json(0));
    EXPECT_EQ(p.store().read(keys::kPointsAnimals), Json(0));
    EXPECT_EQ(p.store().read(keys::kRecordTime), std::nullopt);
    EXPECT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);

    test_support::leaveOnly(p, category(1), "hund");
    program->open(category(1).puzzleView);
    auto* puzzle = dynamic_cast<PuzzleView*>(p.navigator().activeView());
    ASSERT_TRUE(puzzle);
    layWordOnFloor(*puzzle);
    stderrLinesOf([&] { program->wait(2500); });
    ASSERT_TRUE(puzzle->snapshot().result);
    EXPECT_TRUE(puzzle->snapshot().result->record);
    EXPECT_TRUE(readInt(p.store().read(keys::kRecordTime)));
    program.reset();

    const auto damaged = damagedRows(file);
    EXPECT_EQ(damaged.at("allePunkte"), kDeepList);
    EXPECT_EQ(damaged.at("Points"), kDeepList);
    EXPECT_EQ(damaged.at("punkteLvl1"), "{\"a\":" + kDeepList);
}

// Values the menu repairs because it cannot read them are copied, as they
// were, into the table of damaged values before the defaults replace them,
// and one line for each names the key.
TEST(HostileValues, AValueTheMenuRepairsIsKeptFirst) {
    TempFolder dir;
    const auto file = dir / "store.sqlite";
    const std::string flippedList = "[\"hund\".\"katze\"]"; // ',' with one bit flipped
    prepareStore(file, {{"allePunkte", "500abc"}, {"animals", flippedList}, {"sound", "\"an\""}});

    std::unique_ptr<TestProgram> program;
    const auto lines = stderrLinesOf([&] { program = TestProgram::onStore(file); });
    EXPECT_EQ((*program)->store().read(keys::kTotalPoints), Json(0));
    EXPECT_EQ((*program)->store().read(keys::kSolvedAnimals), Json::array());
    program.reset();

    const auto damaged = damagedRows(file);
    EXPECT_EQ(damaged, (std::map<std::string, std::string>{{"allePunkte", "500abc"}, {"animals", flippedList}}));
    ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
    for (const char* key : {"\"allePunkte\"", "\"animals\""}) {
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(key) != std::string::npos; }),
                  1)
            << key;
    }
}

} // namespace
} // namespace plonkaro
