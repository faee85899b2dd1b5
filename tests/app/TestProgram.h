#pragma once

#include "app/Program.h"
#include "platform/store/Store.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "views/Category.h"
#include "platform/runtime/RecordingSystem.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace plonkaro::testing {

// A whole program on a recording system with a store of its own in a
// fresh folder, removed afterwards.
class TestProgram {
public:
    explicit TestProgram(int width = 1280, int height = 720, std::uint64_t seed = 1, bool failAds = false,
                         bool failRating = false) {
        std::string pattern = (std::filesystem::temp_directory_path() / "plonkaro-test-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        storeFile_ = dir_ / "store.sqlite";
        open(width, height, seed, failAds, failRating);
    }
    // A second copy of the game on another program's store file.
    static std::unique_ptr<TestProgram> onStore(const std::filesystem::path& storeFile, std::uint64_t seed = 1) {
        return std::unique_ptr<TestProgram>(new TestProgram(storeFile, seed));
    }
    ~TestProgram() {
        program_.reset();
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

    // Ends the program and starts a new one on the same store, as a relaunch does.
    void relaunch(int width = 1280, int height = 720, std::uint64_t seed = 1) {
        program_.reset();
        system_ = std::make_unique<RecordingSystem>();
        open(width, height, seed, false, false);
    }

    Program& operator*() { return *program_; }
    Program* operator->() { return program_.get(); }
    RecordingSystem& system() { return *system_; }
    const std::filesystem::path& storeFile() const { return storeFile_; }

    // Lets the clock run, frame by frame.
    void wait(double ms) { program_->scheduler().advance(ms); }
    // Pushes a view and lets the slide run until the view is activated,
    // before its first frame.
    void open(const std::string& viewClass) {
        program_->navigator().pushView(viewClass);
        program_->scheduler().eventDone();
        while (program_->navigator().transitionRunning()) program_->scheduler().advanceFrames(1);
    }

private:
    TestProgram(const std::filesystem::path& storeFile, std::uint64_t seed) : storeFile_(storeFile) {
        open(1280, 720, seed, false, false);
    }

    void open(int width, int height, std::uint64_t seed, bool failAds, bool failRating) {
        if (!system_) system_ = std::make_unique<RecordingSystem>();
        ProgramOptions options;
        options.store = openSqliteStore(storeFile());
        options.stageWidth = width;
        options.stageHeight = height;
        options.seed = seed;
        options.failAds = failAds;
        options.failRating = failRating;
        program_ = std::make_unique<Program>(std::move(options), *system_);
        program_->start();
    }

    std::filesystem::path dir_;  // empty for a copy on another program's store
    std::filesystem::path storeFile_;
    std::unique_ptr<RecordingSystem> system_;
    std::unique_ptr<Program> program_;
};

// Every word of the category but `word` is solved: the picker must take it.
inline void leaveOnly(Program& program, const Category& c, std::string_view word) {
    Json solved = Json::array();
    for (std::size_t i = 1; i <= 50; ++i) {
        if (c.words()[i] != word) solved.push_back(std::string(c.words()[i]));
    }
    program.store().write(c.solvedKey, solved);
}

} // namespace plonkaro::testing
