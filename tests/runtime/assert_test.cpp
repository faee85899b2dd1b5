/*
 * Checks what PLONKARO_ASSERT does when its condition holds, fails or is compiled out, and how
 * setAssertHook swaps the handler. The fixture installs a hook that throws, so a failed check
 * becomes an exception a test can catch and inspect instead of the end of the process. NDEBUG
 * decides which of the macro's tests are built; the test that swaps hooks is built either way.
 */
#include "platform/base/Assert.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace plonkaro {
namespace {

struct FailedCheck : std::runtime_error {
    FailedCheck(const char* condition, const char* inFile, int atLine)
        : std::runtime_error(condition), file(inFile), line(atLine) {}
    std::string file;
    int line;
};

void throwFailedCheck(const char* condition, const char* file, int line) { throw FailedCheck(condition, file, line); }

// Sets the throwing hook for one test and puts back what was there.
class ThrowingHook : public ::testing::Test {
protected:
    void SetUp() override { previous_ = setAssertHook(&throwFailedCheck); }
    void TearDown() override { setAssertHook(previous_); }

private:
    AssertHook previous_ = nullptr;
};

#if defined(NDEBUG)
// A Release build has its checks off: the condition is not even evaluated.
TEST_F(ThrowingHook, ReleaseBuildsEvaluateNoCondition) {
    int calls = 0;
    PLONKARO_ASSERT(++calls == 0);
    EXPECT_EQ(calls, 0);
}
#else
TEST_F(ThrowingHook, AFailedCheckTellsTheHookItsConditionAndWhereItStands) {
    int calls = 0;
    auto countedFalse = [&calls] {
        ++calls;
        return false;
    };
    // The check stands two lines below this one, after the try line. A line put in between must
    // raise the 2.
    const int lineOfCheck = __LINE__ + 2;
    try {
        PLONKARO_ASSERT(countedFalse() && 1 < 2);
        FAIL() << "the check passed";
    } catch (const FailedCheck& failed) {
        EXPECT_STREQ(failed.what(), "countedFalse() && 1 < 2");
        EXPECT_NE(failed.file.find("assert_test.cpp"), std::string::npos) << failed.file;
        EXPECT_EQ(failed.line, lineOfCheck);
    }
    EXPECT_EQ(calls, 1) << "the condition is evaluated exactly once";
}

TEST_F(ThrowingHook, APassingCheckCallsNoHook) { EXPECT_NO_THROW(PLONKARO_ASSERT(2 + 2 == 4)); }

#endif

TEST(AssertHook, SettingAHookReturnsThePreviousOneAndNullRestoresTheDefault) {
    const AssertHook original = setAssertHook(&throwFailedCheck);
    EXPECT_EQ(setAssertHook(nullptr), &throwFailedCheck);
    // This call also puts back the hook found at the start, so later tests are not left with
    // another.
    EXPECT_EQ(setAssertHook(original), original) << "null set the default hook back";
}

#if !defined(NDEBUG)
TEST(AssertHookDeathTest, TheDefaultHookWritesTheCheckAndAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // No fixture here, so the default hook is the one that runs.
    EXPECT_DEATH(PLONKARO_ASSERT(1 > 2), "assert_test.cpp:[0-9]+: check failed: 1 > 2");
}

#endif

} // namespace
} // namespace plonkaro
