#pragma once

#include "TempFolder.h"

#include "app/Program.h"
#include "platform/runtime/RecordingSystem.h"
#include "platform/store/Store.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "views/Category.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plonkaro {
class PuzzleView;
} // namespace plonkaro

namespace plonkaro::test_support {

// A whole program on a recording system, with no window and silent sound,
// and a SQLite store of its own in a fresh folder that goes with it: what
// the tests of whole views and the benchmarks drive.
class TestProgram {
public:
    explicit TestProgram(int width = 1280, int height = 720, std::uint64_t seed = 1, bool failAds = false,
                         bool failRating = false);
    // A second copy of the game on another program's store file.
    static std::unique_ptr<TestProgram> onStore(const std::filesystem::path& storeFile, std::uint64_t seed = 1);
    ~TestProgram();
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    // Ends the program and starts a new one on the same store, as a relaunch does.
    void relaunch(int width = 1280, int height = 720, std::uint64_t seed = 1);

    Program& operator*() { return *program_; }
    Program* operator->() { return program_.get(); }
    Program& program() { return *program_; }
    ViewContext& context() { return program_->viewContext(); }
    RecordingSystem& system() { return *system_; }
    const std::filesystem::path& storeFile() const { return storeFile_; }

    // Lets the clock run, frame by frame.
    void wait(double ms) { program_->scheduler().advance(ms); }
    // Pushes a view as the navigator does and lets the slide run until the
    // view is activated, before its first frame.
    void open(const std::string& viewClass);
    // Opens the category's puzzle; throws unless it is on top and running.
    PuzzleView& openPuzzle(const Category& category);
    // Every word of the category but `word` is solved: the picker must take it.
    void leaveOnly(const Category& category, std::string_view word);

private:
    TestProgram(const std::filesystem::path& storeFile, std::uint64_t seed);
    void start(int width, int height, std::uint64_t seed, bool failAds, bool failRating);

    std::optional<TempFolder> folder_; // none for a copy on another program's store
    std::filesystem::path storeFile_;
    std::unique_ptr<RecordingSystem> system_;
    std::unique_ptr<Program> program_;
};

// Writes the category's solved list so that `word` is the only word left;
// throws std::invalid_argument when the category has no such word.
void leaveOnly(Program& program, const Category& category, std::string_view word);

} // namespace plonkaro::test_support
