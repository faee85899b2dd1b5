#include "AutoPlayPlan.h"

#include "AutoPlayGrip.h"
#include "AutoPlaySlots.h"

#include <algorithm>
#include <cmath>

namespace plonkaro {

namespace {

constexpr int kNone = -1;
using Tiles = std::vector<std::size_t>; // indices into the seen tiles

bool contains(const Tiles& tiles, std::size_t t) { return std::find(tiles.begin(), tiles.end(), t) != tiles.end(); }

// The tiles judged against the slot layout: which slots already hold their
// letter ("good" slots and tiles), what rests on what, and where a tile can
// be set down.
class Board {
public:
    Board(const PlayfieldGeometry& field, const std::string& word, const std::vector<SeenTile>& tiles,
          const std::set<std::size_t>& avoid)
        : field_(field),
          word_(word),
          tiles_(tiles),
          avoid_(avoid),
          layout_(SlotLayout::forWord(field, word.size())),
          side_(field.tileSide),
          margin_(0.08f * field.tileSide) {
        goodTileIn_.assign(word.size(), kNone);
        goodSlotOf_.assign(tiles.size(), kNone);
        // Floor slots first: a raised slot is good only on good supports.
        for (const bool raised : {false, true}) {
            for (std::size_t j = 0; j < word.size(); ++j) {
                if (slot(j).raised() == raised) findGoodTile(j);
            }
        }
    }

    // Carries whose tile comes down clear of everything come first; failing
    // those, carries that may have to drop the tile past something beside
    // its place; failing all, pulling a needed tile from under others.
    std::optional<PlannedMove> plan() {
        for (const bool careful : {true, false}) {
            careful_ = careful;
            if (auto move = fillAClearSlot()) return move;
            if (auto move = clearTheWay()) return move;
        }
        return digOut();
    }

private:
    // --- What the tiles are -------------------------------------------------

    const SlotLayout::Slot& slot(std::size_t j) const { return layout_.slots[j]; }
    const SeenTile& tile(std::size_t t) const { return tiles_[t]; }
    std::size_t goodTile(std::size_t j) const { return static_cast<std::size_t>(goodTileIn_[j]); }
    bool isGood(std::size_t t) const { return goodSlotOf_[t] != kNone; }
    bool isBadSlot(std::size_t j) const { return goodTileIn_[j] == kNone; }
    bool avoided(std::size_t t) const { return avoid_.count(tile(t).position) != 0; }
    bool needed(std::size_t t, std::size_t j) const { return tile(t).letter == word_[j] && !isGood(t); }

    bool level(const SeenTile& t) const { return std::fabs(t.tilt()) < 3.0f; }
    bool onFloor(const SeenTile& t) const { return t.bottom() > field_.floor - 0.06f * side_; }
    static float overlapX(const SeenTile& t, float lo, float hi) {
        return std::min(t.right(), hi) - std::max(t.left(), lo);
    }

    // A slot can take its tile once what it rests on is in place.
    bool ready(std::size_t j) const {
        return !slot(j).raised() || (!isBadSlot(*slot(j).leftSupport) && !isBadSlot(*slot(j).rightSupport));
    }
    // Where the lower edge of a slot's tile rests.
    float surface(std::size_t j) const {
        if (!slot(j).raised()) return field_.floor;
        if (!ready(j)) return field_.floor - side_;
        return std::min(tile(goodTile(*slot(j).leftSupport)).top(), tile(goodTile(*slot(j).rightSupport)).top());
    }

    bool seated(const SeenTile& t, std::size_t j) const {
        if (!level(t) || !ready(j)) return false;
        const float tolerance = (slot(j).raised() ? 0.2f : 0.12f) * side_;
        if (std::fabs(t.centre.x - slot(j).x) > tolerance) return false;
        return slot(j).raised() ? std::fabs(t.bottom() - surface(j)) < 0.1f * side_ : onFloor(t);
    }

    void findGoodTile(std::size_t j) {
        std::optional<std::size_t> best;
        const auto offset = [&](std::size_t t) { return std::fabs(tile(t).centre.x - slot(j).x); };
        for (std::size_t t = 0; t < tiles_.size(); ++t) {
            if (!needed(t, j) || !seated(tile(t), j)) continue;
            if (!best || offset(t) < offset(*best)) best = t;
        }
        if (!best) return;
        goodTileIn_[j] = static_cast<int>(*best);
        goodSlotOf_[*best] = static_cast<int>(j);
    }

    // Whether tile u lies on tile t.
    bool restsOn(std::size_t u, std::size_t t) const {
        const SeenTile& a = tile(u);
        const SeenTile& b = tile(t);
        if (u == t || a.centre.y >= b.centre.y) return false;
        const bool touching = a.bottom() > b.top() - 0.12f * side_ && a.bottom() < b.top() + 0.3f * side_;
        return touching && overlapX(a, b.left(), b.right()) > 0.02f * side_;
    }

    bool isFree(std::size_t t) const {
        for (std::size_t u = 0; u < tiles_.size(); ++u) {
            if (restsOn(u, t)) return false;
        }
        return true;
    }

    // The tile to take off first to get at t: t itself when nothing lies
    // on it, otherwise the top of what lies on it.
    std::size_t topOfStackOn(std::size_t t) const {
        std::size_t current = t;
        for (std::size_t guard = 0; guard < tiles_.size(); ++guard) {
            std::size_t above = current;
            for (std::size_t u = 0; u < tiles_.size() && above == current; ++u) {
                if (restsOn(u, current)) above = u;
            }
            if (above == current) break;
            current = above;
        }
        return current;
    }

    Tiles freeSources(std::size_t j) const {
        Tiles found;
        for (std::size_t t = 0; t < tiles_.size(); ++t) {
            if (needed(t, j) && isFree(t) && !avoided(t)) found.push_back(t);
        }
        return found;
    }
    bool hasFreeSource(std::size_t j) const { return !freeSources(j).empty(); }

    // --- Where a tile can go -------------------------------------------------

    // The tiles in the way of a tile set down at x with its lower edge at
    // restsAt, highest first, leaving out `ignoring` (the one to move) and
    // the tiles of `exempt`. A tile comes down from the upper left along a
    // slope, so while careful, tiles on the left that its lower corner would
    // hit are in the way too, unless they are good and `goodOnTheLeft`.
    Tiles inTheWay(float x, float restsAt, int ignoring, const Tiles& exempt, bool goodOnTheLeft) const {
        Tiles found;
        const float lo = x - side_ / 2 - margin_;
        const float hi = x + side_ / 2 + margin_;
        const float slope = levelSlope(kGripDepth * side_);
        for (std::size_t t = 0; t < tiles_.size(); ++t) {
            if (static_cast<int>(t) == ignoring || contains(exempt, t)) continue;
            const SeenTile& other = tile(t);
            const bool below = overlapX(other, lo, hi) > 0 && other.top() < restsAt - 0.05f * side_;
            const bool passed = careful_ && !(goodOnTheLeft && isGood(t)) && other.right() <= lo &&
                                other.top() < restsAt && (lo - other.right()) / slope < restsAt - other.top() + margin_;
            if (below || passed) found.push_back(t);
        }
        std::sort(found.begin(), found.end(),
                  [&](std::size_t a, std::size_t b) { return tile(a).top() < tile(b).top(); });
        return found;
    }

    Tiles blockers(std::size_t j, int ignoring) const {
        Tiles supports;
        if (slot(j).raised()) {
            for (const std::size_t k : {*slot(j).leftSupport, *slot(j).rightSupport}) {
                if (!isBadSlot(k)) supports.push_back(goodTile(k));
            }
        }
        return inTheWay(slot(j).x, surface(j), ignoring, supports, true);
    }
    bool clear(std::size_t j, int ignoring) const { return ready(j) && blockers(j, ignoring).empty(); }

    // Whether tile t already stands where slot j would put it.
    bool isIn(std::size_t t, std::size_t j) const {
        return std::fabs(tile(t).centre.x - slot(j).x) < 0.5f * side_ &&
               std::fabs(tile(t).bottom() - surface(j)) < 0.2f * side_;
    }

    // Whether a tile lies clear of every slot, beside them.
    bool besideSlots(const SeenTile& t) const {
        for (std::size_t j = 0; j < word_.size(); ++j) {
            if (overlapX(t, slot(j).x - side_ / 2 - margin_, slot(j).x + side_ / 2 + margin_) > 0) return false;
        }
        return true;
    }

    // Whether a tile set down at x stays out of slot j's way and, while
    // careful, out of the way of every slot that could be filled now.
    bool outOfTheWay(float x, std::size_t j) const {
        const auto clearOf = [&](std::size_t k) { return std::fabs(x - slot(k).x) > side_ + 2 * margin_; };
        if (j < word_.size() && !clearOf(j)) return false;
        if (!careful_) return true;
        for (std::size_t k = 0; k < word_.size(); ++k) {
            if (isBadSlot(k) && ready(k) && hasFreeSource(k) && !clearOf(k)) return false;
        }
        return true;
    }

    // Whether a tile can be set down on tile t (for `busy`'s sake, not
    // over it): t lies level with nothing on it, a tile on it leaves room
    // for carrying along the ceiling, and nothing is in the way down.
    bool canStackOn(std::size_t t, int ignoring, std::size_t busy) const {
        const SeenTile& base = tile(t);
        if (!level(base) || !isFree(t) || base.top() - side_ <= field_.ceiling + 1.3f * side_) return false;
        if (!outOfTheWay(base.centre.x, busy)) return false;
        return inTheWay(base.centre.x, base.top(), ignoring, {t}, false).empty();
    }

    // Floor left of the slots where nothing lies, if a tile fits there.
    std::optional<float> freeFloorBesideSlots(int ignoring) const {
        float first = field_.right;
        for (const SlotLayout::Slot& s : layout_.slots) first = std::min(first, s.x);
        const float limit = first - side_ - 2 * margin_;
        for (float x = field_.left + side_ / 2 + margin_; x <= limit; x += 0.1f * side_) {
            if (inTheWay(x, field_.floor, ignoring, {}, false).empty()) return x;
        }
        return std::nullopt;
    }

    // --- The carries ----------------------------------------------------------

    PlannedMove toSlot(std::size_t t, std::size_t j, std::string why) const {
        return PlannedMove{tile(t).position, slot(j).x, surface(j), tile(t).letter == word_[j], std::move(why)};
    }
    PlannedMove onto(std::size_t t, std::size_t base, std::string why) const {
        return PlannedMove{tile(t).position, tile(base).centre.x, tile(base).top(), false, std::move(why)};
    }

    // The slots still to fill, from the right; a raised one waits until
    // both its supports are good.
    std::vector<std::size_t> fillOrder() const {
        std::vector<std::size_t> order;
        for (std::size_t j = word_.size(); j-- > 0;) {
            if (isBadSlot(j)) order.push_back(j);
        }
        return order;
    }

    // A clear slot and a free tile of its letter: carry it there.
    std::optional<PlannedMove> fillAClearSlot() const {
        for (std::size_t j : fillOrder()) {
            std::optional<std::size_t> best;
            const auto distance = [&](std::size_t t) { return std::fabs(tile(t).centre.x - slot(j).x); };
            for (std::size_t t : freeSources(j)) {
                if (clear(j, static_cast<int>(t)) && (!best || distance(t) < distance(*best))) best = t;
            }
            if (best) return toSlot(*best, j, "fill slot " + std::to_string(j));
        }
        return std::nullopt;
    }

    // Makes way for the next slots: takes what is in a slot's way when a
    // tile for it is at hand, otherwise uncovers a tile for it.
    std::optional<PlannedMove> clearTheWay() const {
        for (const bool sourceAtHand : {true, false}) {
            for (std::size_t j : fillOrder()) {
                if (!ready(j) || hasFreeSource(j) != sourceAtHand) continue;
                const Tiles inTheWay = blockers(j, kNone);
                if (sourceAtHand) {
                    if (auto move = takeAway(inTheWay, j, freeSources(j), "clearing")) return move;
                    continue;
                }
                for (std::size_t t = 0; t < tiles_.size(); ++t) {
                    if (!needed(t, j) || avoided(t) || topOfStackOn(t) == t) continue;
                    if (auto move = takeAway({topOfStackOn(t)}, j, {t}, "uncovering")) return move;
                }
                if (auto move = takeAway(inTheWay, j, {}, "clearing")) return move;
            }
        }
        return std::nullopt;
    }

    // The last resort: pull a needed tile out from under what lies on it.
    std::optional<PlannedMove> digOut() const {
        for (std::size_t j : fillOrder()) {
            for (std::size_t t = 0; t < tiles_.size(); ++t) {
                if (needed(t, j) && !avoided(t) && clear(j, static_cast<int>(t)))
                    return toSlot(t, j, "dig out for slot " + std::to_string(j));
            }
        }
        return std::nullopt;
    }

    // Puts the first of these tiles (or what lies on it) that can go
    // somewhere out of slot j's way, and not onto the tiles of `keep`.
    std::optional<PlannedMove> takeAway(const Tiles& candidates, std::size_t j, const Tiles& keep,
                                        const char* what) const {
        for (std::size_t b : candidates) {
            for (const std::size_t c : {topOfStackOn(b), b}) {
                if (avoided(c) || isGood(c)) continue;
                if (auto move = putAside(c, j, keep)) {
                    move->why += std::string(" (") + what + " for slot " + std::to_string(j) + ")";
                    return move;
                }
            }
        }
        return std::nullopt;
    }

    // A place for tile c out of slot `busy`'s way and not on the tiles of
    // `keep`, best first: its own clear slot; free floor beside the slots;
    // the top of a tile beside the slots; a clear slot that is filled late;
    // the top of a good floor tile, one next to a slot filled late first;
    // the top of any tile that has to move anyway.
    std::optional<PlannedMove> putAside(std::size_t c, std::size_t busy, const Tiles& keep) const {
        const int self = static_cast<int>(c);
        const auto base = [&](std::size_t t) { return t != c && !contains(keep, t) && canStackOn(t, self, busy); };
        const std::vector<std::size_t> order = fillOrder();
        for (std::size_t j : order) {
            if (j != busy && tile(c).letter == word_[j] && clear(j, self) && !isIn(c, j))
                return toSlot(c, j, "to its slot " + std::to_string(j));
        }
        if (const std::optional<float> x = freeFloorBesideSlots(self); x && outOfTheWay(*x, busy))
            return PlannedMove{tile(c).position, *x, field_.floor, false, "beside the slots"};
        for (std::size_t t = 0; t < tiles_.size(); ++t) {
            if (!isGood(t) && besideSlots(tile(t)) && !restsOn(t, c) && base(t))
                return onto(c, t, "stack beside the slots");
        }
        std::optional<std::size_t> parking;
        for (auto j = order.rbegin(); j != order.rend(); ++j) {
            if (*j == busy || !clear(*j, self) || isIn(c, *j) || (careful_ && hasFreeSource(*j))) continue;
            if (!parking || (hasFreeSource(*parking) && !hasFreeSource(*j))) parking = *j;
        }
        if (parking) return toSlot(c, *parking, "park in slot " + std::to_string(*parking));
        for (auto j = order.rbegin(); j != order.rend(); ++j) {
            for (const std::size_t g : {*j + 1, *j - 1}) {
                if (g < word_.size() && g != busy && !isBadSlot(g) && !slot(g).raised() && base(goodTile(g)))
                    return onto(c, goodTile(g), "park on slot " + std::to_string(g));
            }
        }
        for (std::size_t g = 0; g < word_.size(); ++g) {
            if (g != busy && !isBadSlot(g) && !slot(g).raised() && base(goodTile(g)))
                return onto(c, goodTile(g), "park on slot " + std::to_string(g));
        }
        for (std::size_t t = 0; t < tiles_.size(); ++t) {
            if (!isGood(t) && !restsOn(t, c) && base(t)) return onto(c, t, "stack on a loose tile");
        }
        return std::nullopt;
    }

    const PlayfieldGeometry& field_;
    const std::string& word_;
    const std::vector<SeenTile>& tiles_;
    const std::set<std::size_t>& avoid_;
    SlotLayout layout_;
    float side_;
    float margin_;
    bool careful_ = true;
    std::vector<int> goodTileIn_; // per slot: the index of its good tile
    std::vector<int> goodSlotOf_; // per tile: the slot it is good in
};

} // namespace

bool spellsWord(const std::string& word, std::vector<SeenTile> tiles) {
    if (tiles.size() != word.size()) return false;
    std::stable_sort(tiles.begin(), tiles.end(),
                     [](const SeenTile& a, const SeenTile& b) { return a.centre.x < b.centre.x; });
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i].letter != word[i]) return false;
    }
    return true;
}

std::optional<PlannedMove> planMove(const PlayfieldGeometry& field, const std::string& word,
                                    const std::vector<SeenTile>& tiles, const std::set<std::size_t>& avoid) {
    if (tiles.size() != word.size() || tiles.empty()) return std::nullopt;
    return Board(field, word, tiles, avoid).plan();
}

} // namespace plonkaro
