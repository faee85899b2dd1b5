// Where a tile lands that the finger carried across the box, held still
// for 300 ms and let go: a player expects it to drop close to where it was
// released, and the tiles it never touched to stay where they lie.

#include "support/TestProgram.h"

#include "views/Category.h"
#include "views/PuzzleView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace plonkaro {
namespace {

using test_support::TestProgram;

struct StageSize {
    int width;
    int height;
};

std::string sizeName(StageSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }
void PrintTo(StageSize size, std::ostream* out) { *out << sizeName(size); }

constexpr int kHoldFrames = 9;   // 300 ms at 30 frames a second
constexpr int kRestFrames = 600; // how long a drop may take to come to rest
constexpr std::size_t kDropsPerSize = 600;

// What became of one drop.
struct Drop {
    double landing = 0; // tile widths between the centre at release and at rest, sideways
    bool neighbourMoved = false;
    // How far the untouched tile that moved most was moved, in tile widths:
    // by the carry (from the grip to the release) and by the drop (from the
    // release until all rest).
    double carryShove = 0;
    double dropShove = 0;
};

// Words short enough to leave room on the floor for a dropped tile, from
// the game's first four categories: the figures below were measured on
// them, and a category added later would change the sample, not the feel.
std::vector<std::pair<const Category*, std::string>> shortWords() {
    std::vector<std::pair<const Category*, std::string>> words;
    for (const Category& c : categories().first(std::min<std::size_t>(4, categories().size()))) {
        for (std::size_t i = 1; i <= 50; ++i) {
            const std::string_view w = c.words()[i];
            if (w.size() >= 4 && w.size() <= 6) words.emplace_back(&c, std::string(w));
        }
    }
    return words;
}

// One seeded drop on a fresh puzzle of a short word: the tiles settle, the
// finger grips one somewhere on its face, lifts it under the ceiling,
// carries it sideways over a free stretch of floor at least two tile widths
// away, lowers it, holds it still for 300 ms and lets go. Empty when the
// seed finds no such stretch, or the tiles fell into the word by themselves.
class DropRun {
public:
    DropRun(StageSize size, std::uint32_t seed) : random_(seed), program_(size.width, size.height, seed) {}

    std::optional<Drop> run() {
        static const auto words = shortWords();
        const auto& [category, word] = words[pick(words.size())];
        test_support::leaveOnly(*program_, *category, word);
        program_.open(category->puzzleView);
        if (!restFor(30000) || view().snapshot().successTimer) return std::nullopt;

        const PuzzleSnapshot shot = view().snapshot();
        const PlayfieldGeometry& box = shot.geometry;
        side_ = box.tileSide;
        const float left = shot.layerOrigin.x + box.left, right = shot.layerOrigin.x + box.right;
        const float ceiling = shot.layerOrigin.y + box.ceiling, floor = shot.layerOrigin.y + box.floor;

        const std::size_t held = pick(view().playfield().tileCount());
        const Vec2 start = centre(held);
        const float turn = view().snapshot().tiles.at(held).sprite->rotation * static_cast<float>(M_PI / 180);
        const Vec2 local{between(-0.3f, 0.3f) * side_, between(-0.3f, 0.3f) * side_};
        const Vec2 grip{start.x + local.x * std::cos(turn) - local.y * std::sin(turn),
                        start.y + local.x * std::sin(turn) + local.y * std::cos(turn)};

        // A stretch of floor a tile and a half wide with no other tile over it.
        std::vector<float> free;
        for (float x = left + 0.75f * side_; x <= right - 0.75f * side_; x += 0.1f * side_) {
            if (std::fabs(x - start.x) < 2 * side_) continue;
            bool clear = true;
            for (std::size_t i = 0; i < view().playfield().tileCount() && clear; ++i) {
                if (i != held) clear = std::fabs(centre(i).x - x) > 0.75f * side_ + halfWidth(i);
            }
            if (clear) free.push_back(x);
        }
        if (free.empty()) return std::nullopt;
        const float target = free[pick(free.size())];

        std::vector<Vec2> before;
        for (std::size_t i = 0; i < view().playfield().tileCount(); ++i) before.push_back(centre(i));

        program_->pointerDown(grip);
        frames(1);
        if (view().snapshot().held != held) return std::nullopt; // another tile lay on top there
        finger_ = grip;
        const float high = ceiling + 0.5f * side_;
        const float low = floor - 1.4f * side_;
        glide({grip.x, high}, 8);
        glide({target + (grip.x - start.x), high}, 10);
        glide({finger_.x, low}, 6);
        frames(kHoldFrames);
        const float releasedAt = centre(held).x;
        std::vector<Vec2> atRelease;
        for (std::size_t i = 0; i < view().playfield().tileCount(); ++i) atRelease.push_back(centre(i));
        program_->pointerUp(finger_);
        restFor(kRestFrames * 1000.0 / 30);

        Drop drop;
        drop.landing = std::fabs(centre(held).x - releasedAt) / side_;
        auto apart = [this](Vec2 a, Vec2 b) { return static_cast<double>(std::hypot(a.x - b.x, a.y - b.y) / side_); };
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (i == held) continue;
            const Vec2 now = centre(i);
            if (apart(now, before[i]) > 0.5) drop.neighbourMoved = true;
            drop.carryShove = std::max(drop.carryShove, apart(atRelease[i], before[i]));
            drop.dropShove = std::max(drop.dropShove, apart(now, atRelease[i]));
        }
        return drop;
    }

private:
    PuzzleView& view() { return *dynamic_cast<PuzzleView*>(program_->navigator().activeView()); }
    Vec2 centre(std::size_t i) { return view().snapshot().tiles.at(i).centre; }
    float halfWidth(std::size_t i) {
        const float r = view().snapshot().tiles.at(i).sprite->rotation * static_cast<float>(M_PI / 180);
        return side_ / 2 * (std::fabs(std::cos(r)) + std::fabs(std::sin(r)));
    }
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    float between(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
    void frames(int n) { program_->scheduler().advanceFrames(n); }
    // One finger move a frame, in a straight line.
    void glide(Vec2 to, int steps) {
        const Vec2 from = finger_;
        for (int k = 1; k <= steps; ++k) {
            const float u = static_cast<float>(k) / static_cast<float>(steps);
            finger_ = {from.x + (to.x - from.x) * u, from.y + (to.y - from.y) * u};
            program_->pointerMove(finger_);
            frames(1);
        }
    }
    // Frames until no tile is awake; false if that takes longer than ms.
    bool restFor(double ms) {
        for (double t = 0; t < ms; t += 1000.0 / 30) {
            frames(1);
            const auto& tiles = view().playfield().bodies();
            if (std::none_of(tiles.begin(), tiles.end(), [](const b2Body* b) { return b->IsAwake(); })) return true;
        }
        return false;
    }

    std::mt19937 random_;
    TestProgram program_;
    float side_ = 0;
    Vec2 finger_{};
};

// How often and how far the untouched tiles were moved, over all drops.
struct Shoves {
    double over01 = 0; // share of drops that moved one by more than a tenth of a tile
    double over05 = 0; // ... by more than half a tile
    double median = 0; // tile widths
    double p90 = 0;
};

Shoves shovesOf(std::vector<double> moved) {
    Shoves s;
    if (moved.empty()) return s;
    std::sort(moved.begin(), moved.end());
    const auto n = static_cast<double>(moved.size());
    s.over01 = static_cast<double>(std::count_if(moved.begin(), moved.end(), [](double d) { return d > 0.1; })) / n;
    s.over05 = static_cast<double>(std::count_if(moved.begin(), moved.end(), [](double d) { return d > 0.5; })) / n;
    s.median = moved[moved.size() / 2];
    s.p90 = moved[moved.size() * 9 / 10];
    return s;
}

std::ostream& operator<<(std::ostream& out, const Shoves& s) {
    return out << s.over01 * 100 << " % of drops by more than 0.1 tiles, " << s.over05 * 100
               << " % by more than 0.5; median " << s.median << ", 90th percentile " << s.p90 << " tiles";
}

struct Figures {
    std::size_t drops = 0;
    double median = 0;
    double worst = 0;
    double neighbourRate = 0;
    Shoves carry;
    Shoves drop;
};

Figures measure(StageSize size) {
    std::vector<double> landings, carryShoves, dropShoves;
    std::size_t moved = 0;
    for (std::uint32_t seed = 1; landings.size() < kDropsPerSize && seed < 4 * kDropsPerSize; ++seed) {
        const std::optional<Drop> drop = DropRun(size, seed).run();
        if (!drop) continue;
        landings.push_back(drop->landing);
        carryShoves.push_back(drop->carryShove);
        dropShoves.push_back(drop->dropShove);
        moved += drop->neighbourMoved;
    }
    Figures f;
    f.carry = shovesOf(carryShoves);
    f.drop = shovesOf(dropShoves);
    f.drops = landings.size();
    if (landings.empty()) return f;
    std::sort(landings.begin(), landings.end());
    f.median = landings[landings.size() / 2];
    f.worst = landings.back();
    f.neighbourRate = static_cast<double>(moved) / static_cast<double>(landings.size());
    return f;
}

class TileLanding : public ::testing::TestWithParam<StageSize> {};

// With both joints at the classic 5 Hz and 0.7, half the drops landed more
// than 1.65 tile widths away (1.68 at 1280x720, 1.88 at 1024x768) and a
// third moved a tile nobody touched (32 %, 38 %); a grip of 5 Hz and 0.9
// with a strongly damped second joint still left 1.00 and 1.19, and 26 %
// and 32 %. With the soft grip of now, 3 Hz and 1.0, the median is 0.71 and
// 0.79 and the neighbours move in 22 % and 26 % of the drops.
TEST_P(TileLanding, HeldStillAndLetGoItLandsNearWhereItWasReleased) {
    const Figures f = measure(GetParam());
    std::cout << sizeName(GetParam()) << ": " << f.drops
              << " drops, landing from the release point in tile widths: median " << f.median << ", worst " << f.worst
              << "; drops that moved an untouched tile by half a tile: " << f.neighbourRate * 100 << " %\n"
              << "  untouched tiles moved by the carry: " << f.carry << "\n  and by the drop: " << f.drop << "\n";
    RecordProperty("median", std::to_string(f.median));
    RecordProperty("worst", std::to_string(f.worst));
    RecordProperty("neighbourRate", std::to_string(f.neighbourRate));
    ASSERT_GE(f.drops, kDropsPerSize / 2);
    EXPECT_LT(f.median, 1.0);
    EXPECT_LT(f.neighbourRate, 0.28);
}

// A held tile turns towards the lower right and hangs there: the second
// joint pulls the point below the grip that way. Gripped by its middle it
// turns furthest; gripped higher up, its weight holds it back a little.
TEST_P(TileLanding, AHeldTileHangsTurnedTowardsTheLowerRight) {
    struct Grip {
        float above;     // how far above the tile's centre it is gripped, in tile sides
        float leastTurn; // degrees, anticlockwise on the screen
    };
    for (const Grip grip : {Grip{0, 30}, Grip{0.3f, 5}}) {
        SCOPED_TRACE("gripped " + std::to_string(grip.above) + " sides above the centre");
        TestProgram p(GetParam().width, GetParam().height);
        test_support::leaveOnly(*p, category(1), "hund");
        p.open("Game");
        auto& view = *dynamic_cast<PuzzleView*>(p->navigator().activeView());
        // The tiles side by side on the floor, at rest, in the wrong order
        // (spelled, the puzzle would be solved).
        const PlayfieldGeometry box = view.snapshot().geometry;
        const float side = box.tileSide;
        for (std::size_t i = 0; i < view.playfield().tileCount(); ++i) {
            const float x = side * (5.3f - 1.5f * static_cast<float>(i)), y = box.floor - side / 2;
            view.playfield().tileBody(i)->SetTransform({x / Playfield::worldScale, y / Playfield::worldScale}, 0);
            view.playfield().tileBody(i)->SetAwake(false);
        }
        p->scheduler().advanceFrames(1);
        const Vec2 centre = view.snapshot().tiles.at(1).centre;
        Vec2 finger{centre.x, centre.y - grip.above * side};
        p->pointerDown(finger);
        p->scheduler().advanceFrames(1);
        ASSERT_EQ(view.snapshot().held, 1u);
        for (int k = 0; k < 10; ++k) {
            finger.y -= 0.15f * side;
            p->pointerMove(finger);
            p->scheduler().advanceFrames(1);
        }
        // Its swing dies down; the mean over the last two seconds is how it hangs.
        p->scheduler().advanceFrames(60);
        double sum = 0;
        for (int k = 0; k < 60; ++k) {
            p->scheduler().advanceFrames(1);
            sum += view.snapshot().tiles.at(1).sprite->rotation;
        }
        const double turned = sum / 60;
        std::cout << sizeName(GetParam()) << ", gripped " << grip.above << " sides above the centre: hangs turned by "
                  << turned << " degrees\n";
        EXPECT_LT(turned, -grip.leastTurn);
        EXPECT_GT(turned, -90);
    }
}

// A tile pulled out sideways from under another, at three speeds in both
// directions: the one on top is dragged along a little by the friction
// between them and falls to the floor within two tile widths of where it
// lay (1.3 to 1.7 at 1280x720 today), and the tiles further off stay put.
TEST_P(TileLanding, PulledOutFromUnderAnotherTheTopOneFallsWithinTwoTiles) {
    struct Pull {
        float tiles; // how far the finger pulls, in tile widths; negative to the left
        int frames;  // over how many frames
    };
    std::vector<double> thrown, others;
    for (const Pull pull : {Pull{3, 6}, Pull{3, 12}, Pull{3, 24}, Pull{-3, 6}, Pull{-3, 12}, Pull{-3, 24}}) {
        TestProgram p(GetParam().width, GetParam().height);
        test_support::leaveOnly(*p, category(1), "hund");
        p.open("Game");
        auto& view = *dynamic_cast<PuzzleView*>(p->navigator().activeView());
        const PlayfieldGeometry box = view.snapshot().geometry;
        const float side = box.tileSide, floorY = box.floor;
        // Tile 1 on the floor in the middle with tile 2 on top of it; 0 and
        // 3 further off on either side, out of the word's order (spelled,
        // the puzzle would end).
        const float middle = static_cast<float>(box.halfWidth);
        const Vec2 places[] = {{middle + 4.5f * side, floorY - side / 2},
                               {middle, floorY - side / 2},
                               {middle, floorY - 1.5f * side},
                               {middle - 4.5f * side, floorY - side / 2}};
        for (std::size_t i = 0; i < 4; ++i) {
            view.playfield().tileBody(i)->SetTransform(
                {places[i].x / Playfield::worldScale, places[i].y / Playfield::worldScale}, 0);
            view.playfield().tileBody(i)->SetAwake(false);
        }
        p->scheduler().advanceFrames(1);
        std::vector<Vec2> before;
        for (std::size_t i = 0; i < 4; ++i) before.push_back(view.snapshot().tiles.at(i).centre);
        Vec2 finger = before[1];
        p->pointerDown(finger);
        p->scheduler().advanceFrames(1);
        ASSERT_EQ(view.snapshot().held, 1u);
        for (int k = 0; k < pull.frames; ++k) {
            finger.x += pull.tiles * side / static_cast<float>(pull.frames);
            p->pointerMove(finger);
            p->scheduler().advanceFrames(1);
        }
        p->scheduler().advanceFrames(kHoldFrames);
        p->pointerUp(finger);
        for (int k = 0; k < kRestFrames; ++k) p->scheduler().advanceFrames(1);
        const Vec2 top = view.snapshot().tiles.at(2).centre;
        thrown.push_back(static_cast<double>(std::fabs(top.x - before[2].x) / side));
        double worstOther = 0;
        for (std::size_t i : {std::size_t{0}, std::size_t{3}}) {
            const Vec2 now = view.snapshot().tiles.at(i).centre;
            worstOther =
                std::max(worstOther, static_cast<double>(std::hypot(now.x - before[i].x, now.y - before[i].y) / side));
        }
        others.push_back(worstOther);
        std::cout << sizeName(GetParam()) << ", pulled " << pull.tiles << " tiles in " << pull.frames
                  << " frames: the top tile landed " << thrown.back() << " tiles from where it lay, the others moved "
                  << worstOther << "\n";
    }
    std::sort(thrown.begin(), thrown.end());
    std::cout << sizeName(GetParam()) << ": top tile thrown by a median of " << thrown[thrown.size() / 2]
              << " tiles, at most " << thrown.back() << "\n";
    EXPECT_LT(thrown.back(), 2.0);
    for (double moved : others) EXPECT_LT(moved, 0.5);
}

INSTANTIATE_TEST_SUITE_P(StageSizes, TileLanding, ::testing::Values(StageSize{1280, 720}, StageSize{1024, 768}),
                         [](const auto& paramInfo) { return sizeName(paramInfo.param); });

} // namespace
} // namespace plonkaro
