#pragma once

#include "ScriptLine.h"
#include "TempStore.h"
#include "app/Program.h"
#include "platform/runtime/RecordingSystem.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace plonkaro {
class PuzzleView;
class SoftwareTarget;
} // namespace plonkaro

namespace plonkaro::script {

struct RunnerOptions {
    std::optional<std::filesystem::path> store; // none: a temporary store
    int width = 1280;
    int height = 720;
    std::uint64_t seed = 1;
    bool failAds = false;
    bool failRating = false;
};

// The whole program without a window, driven line by line: virtual time, a
// scripted finger, software rendering for screenshots, recorded sound, ads
// and rating calls. The program starts with the first line that runs, so
// that a script refused before it leaves the store as it was.
class ScriptRunner {
public:
    ScriptRunner(const RunnerOptions& options, std::ostream& out);
    ~ScriptRunner();

    // The limits the lines of this run's scripts are checked against.
    ScriptLimits limits() const { return limits_; }

    // Carries out one checked line, starting the program first if it has
    // not started yet; throws ScriptError when the line cannot be carried
    // out in the program's present state.
    void run(const ScriptLine& line);
    // Checks and carries out one line of text.
    void run(std::string_view line) { run(ScriptLine::parse(line, limits_)); }
    // Starts the program if no line has yet.
    void start();

    Program& program() {
        start();
        return *program_;
    }
    bool quitting() const { return system_.quitRequested(); }

    // What each command does, called through the command table
    // (ScriptCommands.cpp) with a parsed line of that command.
    void runWait(const ScriptLine& line);
    void runFrames(const ScriptLine& line);
    void runPress(const ScriptLine& line);
    void runMove(const ScriptLine& line);
    void runRelease(const ScriptLine& line);
    void runTap(const ScriptLine& line);
    void runTapOn(const ScriptLine& line);
    void runBack(const ScriptLine& line);
    void runDeactivate(const ScriptLine& line);
    void runActivate(const ScriptLine& line);
    void runOpen(const ScriptLine& line);
    void runSet(const ScriptLine& line);
    void runDragTile(const ScriptLine& line);
    void runSolve(const ScriptLine& line);
    void runShot(const ScriptLine& line);
    void runDump(const ScriptLine& line);

private:
    PuzzleView& shownPuzzle();
    void dragTile(PuzzleView& puzzle, std::size_t index, Vec2 to);
    Vec2 controlCentre(const std::string& name);

    RunnerOptions options_;
    ScriptLimits limits_;
    std::unique_ptr<TempStore> tempStore_;
    RecordingSystem system_;
    std::uint64_t seed_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<SoftwareTarget> target_;
    std::ostream& out_;
};

} // namespace plonkaro::script
