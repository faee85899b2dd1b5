#pragma once

// The whole program as the benchmarks of the views run it: no window, a
// recording system, silent sound and a store of its own in a fresh folder
// that goes when the program does.

#include "app/Program.h"
#include "platform/runtime/RecordingSystem.h"
#include "platform/store/Store.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "platform/ui/Navigator.h"
#include "views/Category.h"
#include "views/PuzzleView.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plonkaro::bench {

class BenchProgram {
public:
    BenchProgram() {
        std::string pattern = (std::filesystem::temp_directory_path() / "plonkaro-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
        dir_ = pattern;
        ProgramOptions options;
        options.store = openSqliteStore(dir_ / "store.sqlite");
        program_ = std::make_unique<Program>(std::move(options), system_);
        program_->start();
    }
    ~BenchProgram() {
        program_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

    Program& program() { return *program_; }
    ViewContext& context() { return program_->viewContext(); }

    // Marks every word of the category but `word` as solved, so that the
    // picker has to take `word` for the next puzzle.
    void leaveOnly(const Category& category, std::string_view word) {
        Json solved = Json::array();
        bool found = false;
        for (std::size_t i = 1; i < category.words().size(); ++i) {
            if (category.words()[i] == word) {
                found = true;
            } else {
                solved.push_back(std::string(category.words()[i]));
            }
        }
        if (!found) throw std::invalid_argument("the category has no word " + std::string(word));
        program_->store().write(category.solvedKey, solved);
    }

    // Pushes the category's puzzle as the menu does and lets the slide run
    // until the puzzle is activated, before its first frame.
    PuzzleView& openPuzzle(const Category& category) {
        Navigator& navigator = program_->navigator();
        navigator.pushView(category.puzzleView);
        program_->scheduler().eventDone();
        while (navigator.transitionRunning()) program_->scheduler().advanceFrames(1);
        auto* puzzle = dynamic_cast<PuzzleView*>(navigator.activeView());
        if (!puzzle || !puzzle->frameLoopRunning()) throw std::runtime_error("no running puzzle on top");
        return *puzzle;
    }

private:
    std::filesystem::path dir_;
    RecordingSystem system_;
    std::unique_ptr<Program> program_;
};

} // namespace plonkaro::bench
