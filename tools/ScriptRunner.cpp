#include "ScriptRunner.h"

#include "AutoPlayer.h"
#include "inspect/Dump.h"
#include "ScriptError.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/render/SoftwareTarget.h"
#include "platform/store/Readings.h"
#include "platform/store/Store.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "views/PuzzleView.h"
#include "views/userData.h"

#include <algorithm>
#include <cmath>

namespace plonkaro::script {

ScriptRunner::ScriptRunner(const RunnerOptions& options, std::ostream& out)
    : options_(options), limits_{options.width, options.height}, seed_(options.seed), out_(out) {}

void ScriptRunner::start() {
    // Makes repeated calls harmless: run() calls this for each line, and main once more at the end
    // so that an empty script also starts the program.
    if (program_) return;
    ProgramOptions po;
    if (options_.store) {
        po.store = openSqliteStore(*options_.store);
    } else {
        // Kept in a member because the file has to outlast the program that has it open.
        tempStore_ = std::make_unique<TempStore>();
        po.store = openSqliteStore(tempStore_->file());
    }
    po.stageWidth = options_.width;
    po.stageHeight = options_.height;
    po.seed = options_.seed;
    po.failAds = options_.failAds;
    po.failRating = options_.failRating;
    program_ = std::make_unique<Program>(std::move(po), system_);
    program_->start();
}

ScriptRunner::~ScriptRunner() {
    // The target was built with the program's text(), so it goes before the program.
    target_.reset();
    program_.reset(); // before the temporary store goes
}

void ScriptRunner::run(const ScriptLine& line) {
    if (line.empty()) return;
    start();
    // Once the program has asked to end, its clock and input stand still;
    // lines are still checked, and dump and shot still work.
    if (quitting() && !line.command->runsAfterEnd) return;
    (this->*line.command->run)(line);
}

void ScriptRunner::runWait(const ScriptLine& line) {
    // The clock stops the moment the program asks to end.
    Scheduler& s = program_->scheduler();
    const double until = s.now() + line.number;
    while (s.now() < until && !quitting()) s.advance(std::min(Scheduler::kFrameMs, until - s.now()));
}

void ScriptRunner::runFrames(const ScriptLine& line) {
    const int n = static_cast<int>(line.number);
    for (int i = 0; i < n && !quitting(); ++i) program_->scheduler().advanceFrames(1);
}

void ScriptRunner::runPress(const ScriptLine& line) { program_->pointerDown(line.point); }

void ScriptRunner::runMove(const ScriptLine& line) { program_->pointerMove(line.point); }

void ScriptRunner::runRelease(const ScriptLine&) { program_->pointerUp(program_->stage().pointer()); }

void ScriptRunner::runTap(const ScriptLine& line) {
    program_->pointerDown(line.point);
    program_->pointerUp(line.point);
}

void ScriptRunner::runTapOn(const ScriptLine& line) {
    const Vec2 c = controlCentre(line.name);
    if (quitting()) return;
    program_->pointerDown(c);
    program_->pointerUp(c);
}

void ScriptRunner::runBack(const ScriptLine&) { program_->backKey(); }

void ScriptRunner::runDeactivate(const ScriptLine&) { program_->deactivate(); }

void ScriptRunner::runActivate(const ScriptLine&) { program_->activate(); }

void ScriptRunner::runOpen(const ScriptLine& line) {
    program_->navigator().pushView(line.name);
    program_->scheduler().eventDone();
}

void ScriptRunner::runSet(const ScriptLine& line) { program_->store().write(line.name, line.value); }

PuzzleView& ScriptRunner::shownPuzzle() {
    auto* puzzle = dynamic_cast<PuzzleView*>(program_->navigator().activeView());
    if (!puzzle) throw ScriptError("no puzzle is shown");
    return *puzzle;
}

void ScriptRunner::runDragTile(const ScriptLine& line) {
    PuzzleView& puzzle = shownPuzzle();
    if (line.number >= static_cast<double>(puzzle.snapshot().tiles.size())) {
        throw ScriptError("no tile " + formatWhole(line.number));
    }
    if (!quitting()) dragTile(puzzle, static_cast<std::size_t>(line.number), line.point);
}

void ScriptRunner::runSolve(const ScriptLine& line) {
    shownPuzzle();
    if (!quitting() && !AutoPlayer(*program_).solve(line.number)) {
        throw ProgramFailure("the puzzle was not solved within " + formatWhole(line.number) + " ms");
    }
}

void ScriptRunner::runDump(const ScriptLine&) {
    out_ << dump(*program_, DeviceRequests{system_.quitRequested(), system_.keptAwake()}, seed_).dump() << '\n';
    out_.flush();
}

// Grips the tile at the centre of its body as drawn and carries it to the
// point over 10 frames. The grip is a soft spring and the tile swings on a
// little after the finger stops, so the finger holds still until the tile
// has come to rest over the point (its centre within a tenth of a tile,
// still for three frames running), at least 5 frames and at most 2 s, and
// then lets go: a script puts a tile where it says, not where its swing
// happened to take it.
void ScriptRunner::dragTile(PuzzleView& puzzle, std::size_t index, Vec2 to) {
    constexpr int kLeastHoldFrames = 5;
    constexpr int kMostHoldFrames = 60;
    constexpr int kStillFrames = 3;
    const Node* sprite = puzzle.snapshot().tiles.at(index).sprite;
    const Vec2 from = sprite->localToGlobal({0, 0});
    program_->pointerDown(from);
    for (int k = 1; k <= 10 && !quitting(); ++k) {
        program_->scheduler().advanceFrames(1);
        const float f = static_cast<float>(k) / 10;
        program_->pointerMove({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    const float within = 0.1f * puzzle.snapshot().geometry.tileSide;
    Vec2 before = puzzle.snapshot().tiles.at(index).centre;
    float turnedBefore = sprite->rotation;
    int still = 0;
    for (int k = 1; k <= kMostHoldFrames && !quitting(); ++k) {
        program_->scheduler().advanceFrames(1);
        if (quitting()) break;
        const PuzzleSnapshot shot = puzzle.snapshot();
        if (!shot.frameLoop) break;
        const Vec2 now = shot.tiles.at(index).centre;
        const bool resting = std::hypot(now.x - before.x, now.y - before.y) <= 0.7f &&
                             std::fabs(sprite->rotation - turnedBefore) <= 0.5f;
        const bool over = std::hypot(now.x - to.x, now.y - to.y) <= within;
        still = resting && over ? still + 1 : 0;
        before = now;
        turnedBefore = sprite->rotation;
        if (k >= kLeastHoldFrames && still >= kStillFrames) break;
    }
    if (!quitting()) program_->pointerUp(to);
}

Vec2 ScriptRunner::controlCentre(const std::string& name) {
    for (const ControlBox& c : visibleControls(*program_)) {
        // The first control of that name decides: if its centre is off the stage this throws, and
        // later ones are not tried.
        if (c.name != name) continue;
        const Vec2 centre{c.box.x + c.box.w / 2, c.box.y + c.box.h / 2};
        const Stage& stage = program_->stage();
        // The right and bottom edges are outside: on a stage 1280 wide, x = 1280 is refused.
        if (centre.x < 0 || centre.y < 0 || centre.x >= stage.width() || centre.y >= stage.height()) {
            throw ScriptError("control '" + name + "' lies outside the stage");
        }
        return centre;
    }
    throw ScriptError("no visible control '" + name + "'");
}

void ScriptRunner::runShot(const ScriptLine& line) {
    const std::filesystem::path file = line.name;
    if (!target_) {
        target_ =
            std::make_unique<SoftwareTarget>(program_->stage().width(), program_->stage().height(), program_->text());
    }
    target_->draw(program_->stage());
    if (!target_->savePng(file)) throw ProgramFailure("cannot write " + file.string());
}

} // namespace plonkaro::script
