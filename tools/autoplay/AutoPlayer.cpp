#include "AutoPlayer.h"

#include "AutoPlayHand.h"
#include "AutoPlayPlan.h"
#include "app/Program.h"
#include "views/PuzzleView.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>

namespace plonkaro {

namespace {

// How long the player waits, with the word spelled and the finger up, for
// the badge before looking at what keeps the tiles from resting.
constexpr int kPatienceFrames = 45;
// Frames to wait for the tiles to come to rest, at the start and after a
// carry.
constexpr int kFallFrames = 120;
constexpr int kSettleFrames = 60;
// How many of the last tiles put aside are remembered, so that none is put
// back where it came from: with three, two tiles of one letter once
// traded places through four put-asides over and over for a minute.
constexpr std::size_t kPutAsideMemory = 6;

} // namespace

AutoPlayer::AutoPlayer(Program& program, std::ostream* trace) : program_(program), trace_(trace) {}

bool AutoPlayer::solve(double maxMs) {
    Scheduler& clock = program_.scheduler();
    const double deadline = clock.now() + maxMs;
    // While a view slides in, the finger does nothing: wait for it.
    while (program_.navigator().transitionRunning() && clock.now() + Scheduler::kFrameMs <= deadline) {
        clock.advanceFrames(1);
    }
    auto* view = dynamic_cast<PuzzleView*>(program_.navigator().activeView());
    if (!view) return false;
    if (view->snapshot().result) return true;
    const std::string word = view->snapshot().word;
    if (word.empty()) return false; // the category is complete: no puzzle
    Hand hand(program_, *view, deadline, trace_);
    const auto stillHere = [&] { return program_.navigator().activeView() == view; };
    const auto giveUp = [&] {
        hand.release();
        if (stillHere() && !view->snapshot().result && clock.now() < deadline) clock.advance(deadline - clock.now());
        return stillHere() && view->snapshot().result.has_value();
    };

    // A finger left down is lifted, an open menu closed, and the tiles are
    // let fall into the box.
    hand.release();
    if (view->snapshot().callout) hand.tapAside();
    if (!hand.waitForCalm(kFallFrames)) return giveUp();

    // Tiles the finger failed to take, and where they were then: left alone
    // until something moves them.
    std::map<std::size_t, Vec2> missed;
    // The last tiles put aside, as they were before.
    std::deque<SeenTile> recentlyPutAside;
    bool impatient = false;
    while (true) {
        if (hand.resultShown()) return true;
        if (hand.expired() || !stillHere()) return giveUp();
        if (view->snapshot().callout) hand.tapAside();
        const std::vector<SeenTile> tiles = hand.sight().tiles();
        if (!impatient && spellsWord(word, tiles)) {
            // Hands off until the puzzle notices. If a tile slides out of
            // order before the badge shows, look again; if the badge does
            // not come, something keeps a tile from resting, and the player
            // sets the tiles out in their slots after all.
            int waited = 0;
            while (hand.frame()) {
                if (view->snapshot().badge) {
                    waited = 0;
                } else if (!spellsWord(word, hand.sight().tiles())) {
                    break;
                } else if (++waited > kPatienceFrames) {
                    impatient = true;
                    break;
                }
            }
            continue;
        }

        std::set<std::size_t> avoid;
        for (auto it = missed.begin(); it != missed.end();) {
            const Vec2 now = tiles.at(it->first).centre;
            if (std::hypot(now.x - it->second.x, now.y - it->second.y) > 0.2f * hand.field().tileSide) {
                it = missed.erase(it);
            } else {
                avoid.insert(it->first);
                ++it;
            }
        }
        std::optional<PlannedMove> move = planMove(hand.field(), word, tiles, avoid);
        // A tile just put aside is not put back where it came from: that
        // could shuttle it between two places for ever.
        const auto shuttles = [&](const PlannedMove& m) {
            if (m.toItsSlot) return false;
            const float side = hand.field().tileSide;
            return std::any_of(recentlyPutAside.begin(), recentlyPutAside.end(), [&](const SeenTile& before) {
                return before.position == m.position && std::fabs(before.centre.x - m.targetX) < 0.5f * side &&
                       std::fabs(before.bottom() - m.surfaceY) < 0.5f * side;
            });
        };
        if (move && shuttles(*move)) {
            std::set<std::size_t> more = avoid;
            more.insert(move->position);
            if (std::optional<PlannedMove> other = planMove(hand.field(), word, tiles, more)) move = other;
        }
        if (!move) {
            // Nothing to do but wait, and try the missed tiles again.
            if (trace_) *trace_ << "t=" << clock.now() << " no move\n";
            missed.clear();
            impatient = false;
            if (!hand.waitForCalm(kSettleFrames / 2) && !hand.resultShown()) return giveUp();
            continue;
        }
        if (trace_) {
            *trace_ << "t=" << clock.now() << " '" << hand.sight().readLeftToRight() << "' tile " << move->position
                    << " to (" << move->targetX << ", " << move->surfaceY << "): " << move->why << "\n";
        }
        if (!move->toItsSlot) recentlyPutAside.push_back(tiles.at(move->position));
        if (recentlyPutAside.size() > kPutAsideMemory) recentlyPutAside.pop_front();
        switch (hand.carry(move->position, move->targetX, move->surfaceY)) {
        case Hand::Carry::Placed:
            impatient = false;
            break;
        case Hand::Carry::Missed:
            missed[move->position] = tiles.at(move->position).centre;
            break;
        case Hand::Carry::Interrupted:
            return hand.resultShown() || giveUp();
        }
        if (!hand.waitForCalm(kSettleFrames)) return hand.resultShown() || giveUp();
    }
}

} // namespace plonkaro
