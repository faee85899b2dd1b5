#include "ScriptRunner.h"

#include "AutoPlayer.h"
#include "Dump.h"
#include "ScriptError.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/render/SoftwareTarget.h"
#include "platform/store/Readings.h"
#include "platform/store/Store.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "views/PuzzleView.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace plonkaro::script {

namespace {

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> result;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w) result.push_back(w);
    return result;
}

double number(const std::string& text, const char* what) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        throw ScriptError(std::string("bad ") + what + " '" + text + "'");
    }
    return value;
}

void expectArgs(const std::vector<std::string>& w, std::size_t count) {
    if (w.size() != count + 1) {
        throw ScriptError("'" + w[0] + "' takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
    }
}

} // namespace

ScriptRunner::ScriptRunner(const RunnerOptions& options, std::ostream& out) : seed_(options.seed), out_(out) {
    ProgramOptions po;
    if (options.store) {
        po.store = openSqliteStore(*options.store);
    } else {
        tempStore_ = std::make_unique<TempStore>();
        po.store = openSqliteStore(tempStore_->file());
    }
    po.stageWidth = options.width;
    po.stageHeight = options.height;
    po.seed = options.seed;
    po.failAds = options.failAds;
    po.failRating = options.failRating;
    program_ = std::make_unique<Program>(std::move(po), system_);
    program_->start();
}

ScriptRunner::~ScriptRunner() {
    target_.reset();
    program_.reset();  // before the temporary store goes
}

void ScriptRunner::run(std::string_view rawLine) {
    std::string_view line = rawLine.substr(0, rawLine.find('#'));
    const auto w = words(line);
    if (w.empty()) return;
    const std::string& cmd = w[0];
    // Once the program has asked to end, its clock and input stand still;
    // lines are still checked, and dump and shot still work.
    const bool live = !quitting();

    if (cmd == "wait") {
        expectArgs(w, 1);
        const double ms = number(w[1], "duration");
        if (ms < 0) throw ScriptError("bad duration '" + w[1] + "'");
        if (live) wait(ms);
    } else if (cmd == "frames") {
        expectArgs(w, 1);
        const double n = number(w[1], "frame count");
        if (n < 0 || n != std::floor(n)) throw ScriptError("bad frame count '" + w[1] + "'");
        if (live) frames(static_cast<int>(n));
    } else if (cmd == "press" || cmd == "move" || cmd == "tap") {
        expectArgs(w, 2);
        const Vec2 p{static_cast<float>(number(w[1], "x")), static_cast<float>(number(w[2], "y"))};
        if (!live) return;
        if (cmd == "press") {
            program_->pointerDown(p);
        } else if (cmd == "move") {
            program_->pointerMove(p);
        } else {
            program_->pointerDown(p);
            program_->pointerUp(p);
        }
    } else if (cmd == "release") {
        expectArgs(w, 0);
        if (live) program_->pointerUp(program_->stage().pointer());
    } else if (cmd == "tap-on") {
        expectArgs(w, 1);
        const Vec2 c = controlCentre(w[1]);
        if (live) {
            program_->pointerDown(c);
            program_->pointerUp(c);
        }
    } else if (cmd == "back") {
        expectArgs(w, 0);
        if (live) program_->backKey();
    } else if (cmd == "deactivate") {
        expectArgs(w, 0);
        if (live) program_->deactivate();
    } else if (cmd == "activate") {
        expectArgs(w, 0);
        if (live) program_->activate();
    } else if (cmd == "open") {
        expectArgs(w, 1);
        if (!program_->navigator().knows(w[1])) throw ScriptError("no view class '" + w[1] + "'");
        if (live) {
            program_->navigator().pushView(w[1]);
            program_->scheduler().eventDone();
        }
    } else if (cmd == "set") {
        if (w.size() < 3) throw ScriptError("'set' takes a key and a JSON value");
        const std::size_t keyAt = line.find(w[1], line.find("set") + 3);
        const std::string valueText(line.substr(keyAt + w[1].size()));
        Json value;
        try {
            value = Json::parse(valueText);
        } catch (const Json::exception&) {
            throw ScriptError("bad JSON value '" + valueText + "'");
        }
        if (live) program_->store().write(w[1], value);
    } else if (cmd == "drag-tile") {
        expectArgs(w, 3);
        const double index = number(w[1], "tile");
        const Vec2 to{static_cast<float>(number(w[2], "x")), static_cast<float>(number(w[3], "y"))};
        auto* puzzle = dynamic_cast<PuzzleView*>(program_->navigator().activeView());
        if (!puzzle) throw ScriptError("no puzzle is shown");
        if (index < 0 || index != std::floor(index) || index >= static_cast<double>(puzzle->my_array2.size())) {
            throw ScriptError("no tile " + w[1]);
        }
        if (live) dragTile(*puzzle, static_cast<std::size_t>(index), to);
    } else if (cmd == "solve") {
        if (w.size() > 2) throw ScriptError("'solve' takes at most 1 argument");
        const double limit = w.size() == 2 ? number(w[1], "duration") : 120000;
        if (limit <= 0) throw ScriptError("bad duration '" + w[1] + "'");
        if (!dynamic_cast<PuzzleView*>(program_->navigator().activeView())) throw ScriptError("no puzzle is shown");
        if (live && !AutoPlayer(*program_).solve(limit)) {
            throw ProgramFailure("the puzzle was not solved within " + formatWhole(limit) + " ms");
        }
    } else if (cmd == "shot") {
        expectArgs(w, 1);
        shot(w[1]);
    } else if (cmd == "dump") {
        expectArgs(w, 0);
        out_ << dump(*program_, system_, seed_).dump() << '\n';
        out_.flush();
    } else {
        throw ScriptError("unknown command '" + cmd + "'");
    }
}

void ScriptRunner::wait(double ms) {
    // The clock stops the moment the program asks to end.
    Scheduler& s = program_->scheduler();
    const double until = s.now() + ms;
    while (s.now() < until && !quitting()) s.advance(std::min(Scheduler::kFrameMs, until - s.now()));
}

// Grips the tile at the centre of its body as drawn, carries it to the
// point over 10 frames, holds it there 5 frames and lets go.
void ScriptRunner::dragTile(PuzzleView& puzzle, std::size_t index, Vec2 to) {
    const Node* sprite = puzzle.tileSprite(index);
    const Vec2 from = sprite->localToGlobal({0, 0});
    program_->pointerDown(from);
    for (int k = 1; k <= 10 && !quitting(); ++k) {
        program_->scheduler().advanceFrames(1);
        const float f = static_cast<float>(k) / 10;
        program_->pointerMove({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    frames(5);
    if (!quitting()) program_->pointerUp(to);
}

void ScriptRunner::frames(int n) {
    for (int i = 0; i < n && !quitting(); ++i) program_->scheduler().advanceFrames(1);
}

Vec2 ScriptRunner::controlCentre(const std::string& name) {
    for (const ControlBox& c : visibleControls(*program_)) {
        if (c.name != name) continue;
        const Vec2 centre{c.box.x + c.box.w / 2, c.box.y + c.box.h / 2};
        const Stage& stage = program_->stage();
        if (centre.x < 0 || centre.y < 0 || centre.x >= stage.width() || centre.y >= stage.height()) {
            throw ScriptError("control '" + name + "' lies outside the stage");
        }
        return centre;
    }
    throw ScriptError("no visible control '" + name + "'");
}

void ScriptRunner::shot(const std::filesystem::path& file) {
    if (!target_) {
        target_ = std::make_unique<SoftwareTarget>(program_->stage().width(), program_->stage().height(),
                                                   program_->text());
    }
    target_->draw(program_->stage());
    if (!target_->savePng(file)) throw ProgramFailure("cannot write " + file.string());
}

} // namespace plonkaro::script
