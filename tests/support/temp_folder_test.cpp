/*
 * Checks TempFolder against the real file system: what a new folder looks like, that it goes with
 * its contents at the end of its scope, and that a failed creation throws and leaves nothing
 * behind.
 */
#include "support/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

namespace plonkaro::test_support {
namespace {

namespace fs = std::filesystem;

TEST(TempFolder, IsAFreshEmptyFolderOfItsOwnRemovedWithEverythingInIt) {
    fs::path kept;
    {
        // Both have the same label, so only the part filled in by mkdtemp can tell them apart.
        TempFolder first("label"), second("label");
        kept = first.path();
        EXPECT_TRUE(fs::is_directory(first.path()));
        EXPECT_NE(first.path(), second.path());
        EXPECT_EQ(first.path().parent_path(), fs::temp_directory_path());
        EXPECT_EQ(first.path().filename().string().rfind("plonkaro-label-", 0), 0u) << first.path();
        EXPECT_EQ(first.names(), std::vector<std::string>{});
        fs::create_directory(first / "inner");
        writeFile(first / "inner" / "file", "bytes");
        writeFile(first / "b", "");
        writeFile(first / "a", "");
        // The entries were made in the order inner, b, a, so this shows the sorting. The file
        // within inner is not listed.
        EXPECT_EQ(first.names(), (std::vector<std::string>{"a", "b", "inner"}));
        EXPECT_EQ(contentOf(first / "inner" / "file"), "bytes");
    }
    // The path was copied out of the scope, since the object that owned it is gone by now.
    EXPECT_FALSE(fs::exists(kept));
}

TEST(TempFolder, OneThatCannotBeMadeThrowsInsteadOfGivingNoPath) {
    const TempFolder outer("outer");
    writeFile(outer / "a-file", "");
    // One parent does not exist, the other exists but is a plain file.
    for (const fs::path& parent : {outer / "missing", outer / "a-file"}) {
        try {
            TempFolder folder("inner", parent);
            ADD_FAILURE() << "made " << folder.path() << " under " << parent;
        } catch (const std::system_error& error) {
            // The message names the pattern with its X's intact, not the buffer handed to mkdtemp,
            // which may have been changed.
            EXPECT_NE(std::string(error.what()).find((parent / "plonkaro-inner-XXXXXX").string()), std::string::npos)
                << error.what();
        }
    }
    EXPECT_EQ(outer.names(), std::vector<std::string>{"a-file"});
}

} // namespace
} // namespace plonkaro::test_support
