#pragma once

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
}

namespace plonkaro::script {

struct RunnerOptions {
    std::optional<std::filesystem::path> store;  // none: a temporary store
    int width = 1280;
    int height = 720;
    std::uint64_t seed = 1;
    bool failAds = false;
    bool failRating = false;
};

// The whole program without a window, driven line by line: virtual time, a
// scripted finger, software rendering for screenshots, recorded sound, ads
// and rating calls.
class ScriptRunner {
public:
    ScriptRunner(const RunnerOptions& options, std::ostream& out);
    ~ScriptRunner();

    // Carries out one line; throws ScriptError when the line is bad.
    void run(std::string_view line);

    Program& program() { return *program_; }
    bool quitting() const { return system_.quitRequested(); }

private:
    void wait(double ms);
    void frames(int n);
    void tapOn(const std::string& name);
    void dragTile(PuzzleView& puzzle, std::size_t index, Vec2 to);
    void shot(const std::filesystem::path& file);
    Vec2 controlCentre(const std::string& name);

    std::unique_ptr<TempStore> tempStore_;
    RecordingSystem system_;
    std::uint64_t seed_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<SoftwareTarget> target_;
    std::ostream& out_;
};

} // namespace plonkaro::script
