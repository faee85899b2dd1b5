#include "AutoPlayHand.h"

#include "AutoPlayGrip.h"

#include "app/Program.h"
#include "views/PuzzleView.h"

#include <algorithm>
#include <cmath>

namespace plonkaro {

namespace {

constexpr float kDegrees = 3.14159265358979323846f / 180.0f;

Vec2 rotated(Vec2 v, float degrees) {
    const float r = degrees * kDegrees;
    const float c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// The finger's moves: a smooth start and stop (minimum jerk), timed so the
// peak acceleration stays near these, in pixels per second squared. Along
// the ceiling and along the level-keeping slope the tile takes them
// without swinging.
constexpr double kLiftAcceleration = 120 * 30;
constexpr double kSlideAcceleration = 120 * 30;
constexpr double kLowerAcceleration = 100 * 30;
// How far the finger pulls the tile's top edge into the ceiling, pixels,
// and presses its lower edge into the surface, in tile sides.
constexpr float kCeilingPull = 6;
constexpr float kPressDepth = 0.08f;

// The grip is a soft spring, so the held tile trails the finger and swings
// a little after every move. The finger waits for it: after the lift until
// the gripped point has caught up, after the slide until the swing has
// died down, and once lowered it steers the tile sideways over its place
// before letting go. Waits in frames.
constexpr int kCatchUpFrames = 8;
constexpr int kSwingFrames = 20;
constexpr int kSteerFrames = 30;
// Each steering frame moves the finger by this part of what the tile's
// centre is off its place; within this part of a side it is there.
constexpr float kSteerGain = 0.5f;
constexpr float kSteerWithin = 0.03f;

// Whether a tile seen in two frames running has stood still, to the eye.
bool stoodStill(const SeenTile& before, const SeenTile& now) {
    return std::hypot(now.centre.x - before.centre.x, now.centre.y - before.centre.y) <= 0.7f &&
           std::fabs(now.rotation - before.rotation) <= 0.5f;
}

float smoothStep(float t) { return t * t * t * (10 + t * (-15 + t * 6)); }

double glideTime(float distance, double peakAcceleration) {
    // A minimum-jerk move over d in T peaks at 5.77 d / T^2.
    return std::max(100.0, 1000.0 * std::sqrt(5.77 * std::fabs(distance) / peakAcceleration));
}

} // namespace

Hand::Hand(Program& program, PuzzleView& view, double deadlineMs, std::ostream* trace)
    : program_(program),
      view_(view),
      sight_(view),
      field_(view.snapshot().geometry),
      deadline_(deadlineMs),
      trace_(trace) {}

bool Hand::viewStillActive() const { return program_.navigator().activeView() == &view_; }

bool Hand::resultShown() const { return viewStillActive() && view_.snapshot().result.has_value(); }

bool Hand::expired() const { return program_.scheduler().now() + Scheduler::kFrameMs > deadline_ + 1e-6; }

bool Hand::frame() {
    if (!viewStillActive() || resultShown()) return false;
    if (expired()) return false;
    program_.scheduler().advanceFrames(1);
    return viewStillActive() && !resultShown();
}

void Hand::moveFinger(Vec2 layerPoint) {
    finger_ = layerPoint;
    program_.pointerMove(sight_.toStage(layerPoint));
}

bool Hand::press(Vec2 layerPoint) {
    finger_ = layerPoint;
    program_.pointerDown(sight_.toStage(layerPoint));
    return frame();
}

void Hand::release() {
    if (!program_.stage().pointerIsDown()) return;
    // Where the finger is: the view may be gone by now.
    program_.pointerUp(program_.stage().pointer());
}

void Hand::tapAside() {
    release();
    // The top right corner of the box, away from the menu: a press and a
    // release within one frame hold no tile.
    const Vec2 point = sight_.toStage({field_.right - 0.1f * field_.tileSide, field_.ceiling + 0.1f * field_.tileSide});
    program_.pointerDown(point);
    program_.pointerUp(point);
}

bool Hand::glide(Vec2 to, double ms) {
    const Vec2 from = finger_;
    const int frames = std::max(1, static_cast<int>(std::ceil(ms / Scheduler::kFrameMs)));
    for (int k = 1; k <= frames; ++k) {
        const float u = smoothStep(static_cast<float>(k) / static_cast<float>(frames));
        moveFinger({from.x + (to.x - from.x) * u, from.y + (to.y - from.y) * u});
        if (!frame()) return false;
    }
    return true;
}

SeenTile Hand::tile(std::size_t position) const {
    const std::vector<SeenTile> tiles = sight_.tiles();
    return position < tiles.size() ? tiles[position] : SeenTile{};
}

bool Hand::waitForCalm(int maxFrames) {
    // Calm: over the last few frames no tile moved or turned by more than
    // a hair; a tile trembling by less than a pixel counts as calm.
    constexpr std::size_t kWindow = 6;
    std::vector<std::vector<SeenTile>> recent;
    for (int k = 0; k < maxFrames; ++k) {
        if (!frame()) return false;
        recent.push_back(sight_.tiles());
        if (recent.size() > kWindow) recent.erase(recent.begin());
        if (recent.size() < kWindow) continue;
        bool calm = true;
        for (std::size_t i = 0; calm && i < recent.back().size(); ++i) {
            float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minR = 1e9f, maxR = -1e9f;
            for (const std::vector<SeenTile>& seen : recent) {
                if (i >= seen.size()) return true;
                minX = std::min(minX, seen[i].centre.x);
                maxX = std::max(maxX, seen[i].centre.x);
                minY = std::min(minY, seen[i].centre.y);
                maxY = std::max(maxY, seen[i].centre.y);
                minR = std::min(minR, seen[i].rotation);
                maxR = std::max(maxR, seen[i].rotation);
            }
            calm = maxX - minX < 1.0f && maxY - minY < 1.0f && maxR - minR < 0.3f;
        }
        if (calm) return true;
    }
    return true;
}

void Hand::log(const char* what, std::size_t position) const {
    if (!trace_) return;
    const SeenTile t = tile(position);
    *trace_ << "  t=" << program_.scheduler().now() << " " << what << " tile " << position << " '" << t.letter
            << "' at (" << t.centre.x << ", " << t.centre.y << ") rot " << t.rotation << " finger (" << finger_.x
            << ", " << finger_.y << ")\n";
}

bool Hand::underMenuButton(Vec2 layerPoint) const {
    const std::optional<Rect> button = sight_.menuButton();
    if (!button) return false;
    // A little margin: a press and release on the button would open the menu.
    const Rect guard{button->x - 6, button->y - 6, button->w + 12, button->h + 12};
    return guard.contains(sight_.toStage(layerPoint));
}

std::optional<Hand::Grip> Hand::chooseGrip(const SeenTile& tile) const {
    // Gripped above the centre the tile hangs steadily; lower grips let it
    // swing more, so they are only for tiles whose top lies under the menu
    // button.
    for (const float depth : {kGripDepth, 0.3f, 0.2f, 0.1f}) {
        const Vec2 local = rotated({-kLevelGripLeft, -depth * field_.tileSide}, tile.tilt());
        const Vec2 point{tile.centre.x + local.x, tile.centre.y + local.y};
        if (!underMenuButton(point)) return Grip{point, depth * field_.tileSide};
    }
    return std::nullopt;
}

Hand::Carry Hand::nudgeFromUnderButton(const SeenTile& start) {
    // Take the tile by a part clear of the button, the lowest there is, and
    // pull it out to the right; it falls onto whatever lies there and can
    // then be taken properly.
    const float side = field_.tileSide;
    std::optional<Vec2> hold;
    for (const float down : {0.4f, 0.2f, 0.0f, -0.2f, -0.4f}) {
        for (const float right : {0.4f, 0.2f, 0.0f, -0.2f, -0.4f}) {
            const Vec2 offset = rotated({right * side, down * side}, start.tilt());
            const Vec2 point{start.centre.x + offset.x, start.centre.y + offset.y};
            if (!hold && !underMenuButton(point)) hold = point;
        }
    }
    if (!hold) return Carry::Missed;
    log("nudge", start.position);
    if (!press(*hold)) return Carry::Interrupted;
    if (!glide({hold->x + 1.5f * side, hold->y}, 700)) return Carry::Interrupted;
    release();
    return Carry::Missed;
}

bool Hand::holds(const SeenTile& taken, Vec2 grip) const {
    // Where the point gripped then is now, from how the tile has moved and
    // turned since: a held tile has it at the finger.
    const SeenTile now = tile(taken.position);
    const Vec2 offset = rotated({grip.x - taken.centre.x, grip.y - taken.centre.y}, now.rotation - taken.rotation);
    const Vec2 gripped{now.centre.x + offset.x, now.centre.y + offset.y};
    return std::hypot(gripped.x - finger_.x, gripped.y - finger_.y) < 0.25f * field_.tileSide;
}

Hand::Carry Hand::carry(std::size_t position, float targetX, float surfaceY) {
    const float side = field_.tileSide;
    const SeenTile start = tile(position);
    const std::optional<Grip> grip = chooseGrip(start);
    if (!grip) return nudgeFromUnderButton(start);
    log("take", position);
    if (!press(grip->point)) return Carry::Interrupted;

    // Moving up or down along this slope keeps the held tile level: the
    // finger's sideways pull balances the turn that speeding up or slowing
    // down would give it.
    const float slant = levelSlope(grip->depth);
    // Against the left wall the slope cannot be followed; there the tile
    // rides up and down the wall, pressed lightly against it, which keeps
    // it level just as well.
    const float leftmostFinger = field_.left + side / 2 - kLevelGripLeft - 3;

    // Up against the ceiling, which keeps the tile from swinging while it
    // travels: the finger pulls its top edge a little into it.
    const float ceilingY = field_.ceiling + side / 2 - grip->depth - kCeilingPull;
    const Vec2 from = grip->point;
    const float liftX = std::max(from.x - slant * (from.y - ceilingY), std::min(from.x, leftmostFinger));
    if (!glide({liftX, ceilingY}, glideTime(from.y - ceilingY, kLiftAcceleration))) return Carry::Interrupted;
    for (int k = 0; k < kCatchUpFrames && !holds(start, from); ++k) {
        if (!frame()) return Carry::Interrupted;
    }
    if (!holds(start, from)) {
        log("lost", position);
        release();
        return Carry::Missed;
    }
    log("lifted", position);

    // Hanging level, the tile's centre lies right of and below the finger
    // by the grip offset and by how far the joints' pull lets the tile sag.
    const float offsetX = kLevelGripLeft + kSagRight;
    const float hang = grip->depth + kSagDown;
    const float dropBottom = releaseHeight(position, targetX, surfaceY, slant);
    // Down the slope to the surface and a little into it, so the finger
    // presses the tile flat before letting go; or, when something stands
    // close beside the surface, down to just above that and drop.
    const bool pressDown = dropBottom > surfaceY - 0.2f * side;
    const float lowY = (pressDown ? surfaceY + kPressDepth * side : dropBottom) - side / 2 - hang;
    const float descentX =
        std::max(targetX - offsetX - slant * (lowY - ceilingY), std::min(targetX - offsetX, leftmostFinger));
    if (!glide({descentX, ceilingY}, glideTime(descentX - finger_.x, kSlideAcceleration))) return Carry::Interrupted;
    if (!waitForStillness(position, kSwingFrames)) return Carry::Interrupted;
    log("over", position);
    if (!glide({targetX - offsetX, lowY}, glideTime(lowY - finger_.y, kLowerAcceleration))) return Carry::Interrupted;
    for (int k = 0; k < 2; ++k) {
        if (!frame()) return Carry::Interrupted;
    }
    if (!steer(position, targetX, kSteerFrames)) return Carry::Interrupted;
    log("down", position);
    release();
    return Carry::Placed;
}

bool Hand::waitForStillness(std::size_t position, int maxFrames) {
    SeenTile last = tile(position);
    for (int k = 0, still = 0; k < maxFrames && still < 3; ++k) {
        if (!frame()) return false;
        const SeenTile now = tile(position);
        still = stoodStill(last, now) ? still + 1 : 0;
        last = now;
    }
    return true;
}

bool Hand::steer(std::size_t position, float targetX, int maxFrames) {
    // The finger moves only while the tile stands still: chasing a swinging
    // tile would swing it more.
    SeenTile last = tile(position);
    for (int k = 0, still = 0; k < maxFrames; ++k) {
        if (!frame()) return false;
        const SeenTile now = tile(position);
        still = stoodStill(last, now) ? still + 1 : 0;
        last = now;
        const float error = targetX - now.centre.x;
        if (std::fabs(error) < kSteerWithin * field_.tileSide && still >= 2) break;
        if (still >= 1) moveFinger({finger_.x + kSteerGain * error, finger_.y});
    }
    return true;
}

float Hand::releaseHeight(std::size_t position, float targetX, float surfaceY, float slant) const {
    const float side = field_.tileSide;
    const float clearance = 0.06f * side;
    float bottom = surfaceY - clearance;
    const float left = targetX - side / 2;
    const float right = targetX + side / 2;
    for (const SeenTile& other : sight_.tiles()) {
        if (other.position == position || other.left() > right + clearance) continue;
        if (other.top() >= surfaceY - clearance) continue; // the surface itself, or lower
        // Coming down the slope, the tile's lower left corner passes over
        // tiles on the left: it must be above their tops when it gets there.
        const float gap = std::max(0.0f, left - other.right());
        bottom = std::min(bottom, other.top() - clearance + gap / slant);
    }
    return bottom;
}

} // namespace plonkaro
