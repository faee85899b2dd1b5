/*
 * Runs a Program on a SQLite store file and a RecordingSystem, and drives it through its
 * navigator, scheduler and store. Both constructors and relaunch() end in start(), which opens the
 * store at storeFile_ and builds the program on the system.
 */
#include "TestProgram.h"

#include "platform/ui/Navigator.h"
#include "views/PuzzleView.h"

#include <stdexcept>

namespace plonkaro::test_support {

// folder_ is declared before storeFile_, so the folder exists by the time the path is taken from
// it.
TestProgram::TestProgram(int width, int height, std::uint64_t seed, bool failAds, bool failRating)
    : folder_(std::in_place, "test"), storeFile_(*folder_ / "store.sqlite") {
    start(width, height, seed, failAds, failRating);
}

// folder_ stays empty here, so destroying this copy removes no folder from under the other
// program.
TestProgram::TestProgram(const std::filesystem::path& storeFile, std::uint64_t seed) : storeFile_(storeFile) {
    start(1280, 720, seed, false, false);
}

std::unique_ptr<TestProgram> TestProgram::onStore(const std::filesystem::path& storeFile, std::uint64_t seed) {
    return std::unique_ptr<TestProgram>(new TestProgram(storeFile, seed));
}

TestProgram::~TestProgram() {
    // The program closes its store before the folder holding it goes.
    program_.reset();
}

void TestProgram::relaunch(int width, int height, std::uint64_t seed) {
    // The program goes before the system it was built on, and its store is closed before start()
    // opens the same file again.
    program_.reset();
    system_.reset();
    start(width, height, seed, false, false);
}

void TestProgram::start(int width, int height, std::uint64_t seed, bool failAds, bool failRating) {
    if (!system_) system_ = std::make_unique<RecordingSystem>();
    ProgramOptions options;
    options.store = openSqliteStore(storeFile_);
    options.stageWidth = width;
    options.stageHeight = height;
    options.seed = seed;
    options.failAds = failAds;
    options.failRating = failRating;
    program_ = std::make_unique<Program>(std::move(options), *system_);
    program_->start();
}

void TestProgram::open(const std::string& viewClass) {
    program_->navigator().pushView(viewClass);
    program_->scheduler().eventDone();
    while (program_->navigator().transitionRunning()) program_->scheduler().advanceFrames(1);
}

PuzzleView& TestProgram::openPuzzle(const Category& category) {
    open(category.puzzleView);
    auto* puzzle = dynamic_cast<PuzzleView*>(program_->navigator().activeView());
    // The null test comes first, since another view on top makes the cast null.
    if (!puzzle || !puzzle->snapshot().frameLoop) throw std::runtime_error("no running puzzle on top");
    return *puzzle;
}

void TestProgram::leaveOnly(const Category& category, std::string_view word) {
    test_support::leaveOnly(*program_, category, word);
}

void leaveOnly(Program& program, const Category& category, std::string_view word) {
    Json solved = Json::array();
    bool found = false;
    // Counts from 1: entry 0 is neither matched nor written as solved. For entries 0 to 3 and the
    // word at 2, the list holds those at 1 and 3.
    for (std::size_t i = 1; i < category.words().size(); ++i) {
        if (category.words()[i] == word) {
            found = true;
        } else {
            solved.push_back(std::string(category.words()[i]));
        }
    }
    if (!found) throw std::invalid_argument("the category has no word " + std::string(word));
    // Reached only once the word was found, so a wrong word leaves the store as it was.
    program.store().write(category.solvedKey, solved);
}

} // namespace plonkaro::test_support
