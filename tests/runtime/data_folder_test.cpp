/*
 * Checks how the folder for a user's data is chosen and made. userDataHome takes both environment
 * values as arguments, so its choice is tested from a table without changing the environment.
 * makeAppFolder works on a real temporary folder, where permissions, a second call and a blocked
 * path can be seen.
 */
#include "platform/runtime/DataFolder.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <optional>

namespace plonkaro {
namespace {

using test_support::TempFolder;

TEST(DataFolder, OnlyAnAbsolutePathCounts) {
    struct Case {
        const char* xdgDataHome; // nullptr: unset
        const char* home;
        std::optional<std::filesystem::path> found;
    } cases[] = {
        {"/x/data", "/home/a", "/x/data"},
        {nullptr, "/home/a", "/home/a/.local/share"},
        {"", "/home/a", "/home/a/.local/share"},
        {"data", "/home/a", "/home/a/.local/share"},
        {"./data", "/home/a", "/home/a/.local/share"},
        {"~/data", "/home/a", "/home/a/.local/share"}, // no shell expands it
        {"/x/data", "home", "/x/data"},
        {nullptr, "home", std::nullopt},
        {"data", "home", std::nullopt},
        {"", "", std::nullopt},
        {nullptr, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        // With "data" and "/home/a" the first path is relative and passed over, and the second
        // gets "/.local/share" added. With "data" and "home" neither is absolute, so there is no
        // folder.
        EXPECT_EQ(userDataHome(c.xdgDataHome, c.home), c.found)
            << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

TEST(DataFolder, TheProgramsFolderIsMadeForItsUserAlone) {
    TempFolder dir;
    std::string problem;
    const auto folder = makeAppFolder(dir / "share", "qxr", "plonkaro", problem);
    ASSERT_TRUE(folder) << problem;
    EXPECT_EQ(*folder, dir / "share" / "qxr" / "plonkaro");
    for (const auto& made : {dir / "share", dir / "share" / "qxr", *folder}) {
        struct stat info {};
        ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
        // The mask drops the file type bits and keeps the permissions. The parents made on the way
        // are held to the same 0700 as the last folder.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    // Made once, found again.
    EXPECT_EQ(makeAppFolder(dir / "share", "qxr", "plonkaro", problem), folder) << problem;
}

TEST(DataFolder, AFileInTheWayIsAProblem) {
    TempFolder dir;
    std::ofstream(dir / "qxr") << "mine";
    // The file blocks the path at two depths: as the parent that "plonkaro" should go into, and,
    // with "." as the parent, as the program's folder itself.
    for (const auto& [org, app] : {std::pair{"qxr", "plonkaro"}, std::pair{".", "qxr"}}) {
        std::string problem;
        EXPECT_FALSE(makeAppFolder(dir.path(), org, app, problem)) << org << "/" << app;
        EXPECT_NE(problem.find("qxr"), std::string::npos) << problem;
    }
    EXPECT_EQ(test_support::contentOf(dir / "qxr"), "mine");
}

} // namespace
} // namespace plonkaro
