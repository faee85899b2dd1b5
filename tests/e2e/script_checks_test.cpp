// What the runner refuses before it does harm: lines whose arguments lie
// out of range, a script that is bad anywhere, a --store path that is not
// a store, and a run that could save nothing.

#include "store/StoreTestSupport.h"
#include "support/Files.h"
#include "support/RunScript.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace plonkaro {
namespace {

using namespace std::string_literals;
using test_support::contentOf;
using test_support::runScript;
namespace fs = std::filesystem;

// A scratch folder of one test, removed at its end.
struct Scratch {
    // The runner's arguments for keeping its store in the given file. The file need not exist yet.
    std::vector<std::string> storeOption(const fs::path& file) const { return {"--store", file.string()}; }
    // Every name in the folder, so that a file set aside would show.
    std::vector<std::string> names() const { return folder.names(); }
    test_support::TempFolder folder{"checks"};
    // Bound to the folder above, so it must stay declared after it: members are initialized in the
    // order of their declaration.
    const fs::path& dir = folder.path();
};

TEST(ScriptChecks, ArgumentsOutOfRangeAreBadLinesNotHangsOrNaN) {
    struct Case {
        std::string script;
        const char* message;
    } cases[] = {
        {"wait 1e12\n", "line 1: duration 1e12 out of range (0 to 3600000)"},
        {"dump\nwait 3600001\n", "line 2: duration 3600001 out of range"},
        {"wait -1\n", "line 1: duration -1 out of range"},
        {"wait nan\n", "line 1: bad duration 'nan'"},
        {"wait inf\n", "line 1: bad duration 'inf'"},
        {"frames 3000000000\n", "line 1: frame count 3000000000 out of range (0 to 108000)"},
        {"frames 108001\n", "line 1: frame count 108001 out of range"},
        {"frames -1\n", "line 1: frame count -1 out of range"},
        {"frames 1.5\n", "line 1: bad frame count '1.5'"},
        {"open Game\nwait 400\ndrag-tile 0 1e38 1e38\n", "line 3: x 1e38 out of range (-1280 to 2560)"},
        {"drag-tile 0 100 -721\n", "line 1: y -721 out of range (-720 to 1440)"},
        {"drag-tile 1e38 100 100\n", "line 1: tile 1e38 out of range"},
        {"tap nan 3\n", "line 1: bad x 'nan'"},
        {"press 1 -inf\n", "line 1: bad y '-inf'"},
        {"move 2561 0\n", "line 1: x 2561 out of range"},
        {"open Game\nsolve 1e12\n", "line 2: duration 1e12 out of range (1 to 3600000)"},
        {"dump\nwa\0it 5\n"s, "line 2: a NUL byte at column 3"},
        {"\0\n"s, "line 1: a NUL byte at column 1"},
        // Storing or printing a value recurses once per level.
        {"set deep " + std::string(60000, '[') + std::string(60000, ']') + "\n",
         "line 1: JSON value nested deeper than 100 levels"},
        {"set deep " + std::string(101, '{') + "\n", "line 1: JSON value nested deeper than 100 levels"},
        {"set sound \"a#b\n", "line 1: bad JSON value ' \"a#b'"},
    };
    for (const Case& c : cases) {
        const auto run = runScript(c.script);
        EXPECT_EQ(run.exitStatus, 2) << c.script;
        EXPECT_NE(run.stderrText.find(c.message), std::string::npos) << c.script << " -> " << run.stderrText;
    }
}

// `set` takes the whole value up to a comment; a '#' inside a JSON string
// is part of the value, one outside starts the comment.
TEST(ScriptChecks, SetStoresTheValueUpToItsComment) {
    struct Case {
        std::string line;
        const char* key;
        nlohmann::json stored;
    } cases[] = {
        {R"(set sound "a#b")", "sound", "a#b"},
        {R"(set sound "a#b" # and a comment)", "sound", "a#b"},
        {R"(set sound "say \"#1\"" #"quoted")", "sound", "say \"#1\""},
        {R"(set sound "back\\" # "a#b")", "sound", "back\\"},
        {R"(set animals ["hund#1", "katze"]#)", "animals", {"hund#1", "katze"}},
        {"set sound 5 # \"", "sound", 5},
    };
    for (const Case& c : cases) {
        const auto run = runScript(c.line + "\ndump\n");
        ASSERT_EQ(run.exitStatus, 0) << c.line << " -> " << run.stderrText;
        EXPECT_EQ(run.dumps.at(0)["store"][c.key], c.stored) << c.line;
    }
    // As deep as the store reads is still a value.
    const auto run = runScript("set deep " + std::string(100, '[') + std::string(100, ']') + "\ndump\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_TRUE(run.dumps.at(0)["store"]["deep"].is_array());
}

// A key is whatever bytes its writer chose; one that is no valid UTF-8 is
// printed with those bytes escaped, and the rest of the dump goes on.
TEST(ScriptChecks, DumpShowsAKeyOfInvalidUtf8Escaped) {
    struct Case {
        std::string key;
        std::string shown;
    } cases[] = {
        {"a\xFF"
         "b",
         "a\\xFFb"},
        {"\xC3", "\\xC3"},                            // cut short at the end
        {"\xC0\xAF", "\\xC0\\xAF"},                   // overlong
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},          // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // past U+10FFFF
        {"gr\xC3\xBC\xC3\x9F", "gr\xC3\xBC\xC3\x9F"}, // valid UTF-8 stays
    };
    for (const Case& c : cases) {
        const auto run = runScript("set " + c.key + " 7\nset plain 1\ndump\n");
        ASSERT_EQ(run.exitStatus, 0) << c.shown << " -> " << run.stderrText;
        ASSERT_EQ(run.dumps.size(), 1u) << c.shown;
        const nlohmann::json& store = run.dumps[0]["store"];
        EXPECT_EQ(store.value(c.shown, nlohmann::json()), 7) << c.shown << " in " << store.dump();
        EXPECT_EQ(store.value("plain", nlohmann::json()), 1) << c.shown;
    }
}

// The ranges include their ends: the longest wait, the largest frame count, the lowest x and the
// highest y must all be accepted.
TEST(ScriptChecks, TheLimitsThemselvesRun) {
    const auto run = runScript("wait 3600000\nframes 108000\ntap -1280 1440\ndump\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    // The wait gives 3,600,000 ms, so the 108000 frames must add at least as much again, which is
    // 33.3 ms or more per frame.
    EXPECT_GE(run.dumps.at(0)["t"].get<double>(), 7'200'000.0);
}

TEST(ScriptChecks, AScriptBadAnywhereOrOnItsFirstLineLeavesTheStoreUntouched) {
    Scratch scratch;
    // Does not exist yet, so the first run also shows whether a refused script creates it.
    const fs::path store = scratch.dir / "store.sqlite";
    // A script file is checked whole: nothing runs, no store is made.
    auto run = runScript("set allePunkte 5\ndump\nfly\n", scratch.storeOption(store));
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.stderrText.find("line 3: unknown command"), std::string::npos) << run.stderrText;
    EXPECT_TRUE(run.dumps.empty());
    EXPECT_EQ(scratch.names(), std::vector<std::string>{});

    // A store that exists is left byte for byte as it was, whether the
    // script comes from a file or from standard input.
    run = runScript("set allePunkte 5\n", scratch.storeOption(store));
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    // Taken from the folder and not just the store's path, so files that SQLite may keep beside
    // the store are compared too.
    const std::vector<std::string> files = scratch.names();
    std::vector<std::string> before;
    for (const std::string& name : files) before.push_back(contentOf(scratch.dir / name));
    for (const bool fromStandardInput : {false, true}) {
        // The bad line comes first, so no earlier command could have changed the store, however
        // the script is read.
        run = runScript("wait soon\ndump\n", scratch.storeOption(store), fromStandardInput);
        EXPECT_EQ(run.exitStatus, 2) << fromStandardInput;
        EXPECT_NE(run.stderrText.find("line 1: bad duration"), std::string::npos) << run.stderrText;
        // The same names in the same list: no file was added, removed or renamed.
        EXPECT_EQ(scratch.names(), files) << fromStandardInput;
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(contentOf(scratch.dir / files[i]), before[i]) << files[i] << " " << fromStandardInput;
        }
    }
}

TEST(ScriptChecks, AStorePathThatIsNotAStoreFileIsRefusedAndLeftAsItIs) {
    struct Case {
        const char* what;
        std::string bytes; // the file's contents; none: a folder
        bool folder;
    } cases[] = {
        {"a text file", "my own notes\n", false},       {"zeros", std::string(4096, '\0'), false},
        {"a header cut short", "SQLite format", false}, {"a folder", "", true},
        {"another program's database", "", false},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        const fs::path path = scratch.dir / "mine";
        if (c.folder) {
            fs::create_directory(path);
        } else if (c.bytes.empty()) {
            test_support::RawDatabase(path).exec("CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('mine')");
        } else {
            std::ofstream(path, std::ios::binary) << c.bytes;
        }
        const std::string before = c.folder ? "" : contentOf(path);
        const auto run = runScript("dump\n", scratch.storeOption(path));
        EXPECT_EQ(run.exitStatus, 2) << c.what;
        EXPECT_NE(run.stderrText.find("--store " + path.string() + ": "), std::string::npos)
            << c.what << " -> " << run.stderrText;
        EXPECT_TRUE(run.dumps.empty()) << c.what;
        EXPECT_EQ(scratch.names(), std::vector<std::string>{"mine"}) << c.what;
        if (!c.folder) {
            EXPECT_EQ(contentOf(path), before) << c.what;
        } else {
            EXPECT_TRUE(fs::is_empty(path)) << c.what;
        }
    }
}

TEST(ScriptChecks, AnEmptyFileOrDatabaseBecomesTheStore) {
    for (const bool database : {false, true}) {
        Scratch scratch;
        const fs::path path = scratch.dir / "new.sqlite";
        if (database) {
            test_support::RawDatabase(path).exec("PRAGMA user_version = 3"); // a database with no tables
        } else {
            std::ofstream(path).close();
        }
        const auto run = runScript("set allePunkte 7\n", scratch.storeOption(path));
        ASSERT_EQ(run.exitStatus, 0) << database << " " << run.stderrText;
        EXPECT_EQ(test_support::RawDatabase(path).single("SELECT value FROM store WHERE key = 'allePunkte'"), "7")
            << database;
    }
}

// A store that also holds tables of another program stays a store.
TEST(ScriptChecks, AStoreWithTablesOfOthersBesideIsUsed) {
    Scratch scratch;
    const fs::path path = scratch.dir / "store.sqlite";
    ASSERT_EQ(runScript("set allePunkte 7\n", scratch.storeOption(path)).exitStatus, 0);
    test_support::RawDatabase(path).exec("CREATE TABLE notes(body TEXT)");
    const auto run = runScript("dump\n", scratch.storeOption(path));
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    EXPECT_EQ(run.dumps.at(0)["store"].value("allePunkte", nlohmann::json()), 7);
}

// Unlike a refused path this ends with status 1, and the script still runs: its one dump is
// printed, and the failure is told at the end through the status and the error text.
TEST(ScriptChecks, ARunThatCouldSaveNothingFails) {
    Scratch scratch;
    // The parent folder is missing, so the store file cannot be created.
    const auto run = runScript("dump\n", scratch.storeOption(scratch.dir / "no-such-folder" / "store.sqlite"));
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.stderrText.find("nothing of this run could be saved"), std::string::npos) << run.stderrText;
    EXPECT_EQ(run.dumps.size(), 1u);
}

} // namespace
} // namespace plonkaro
