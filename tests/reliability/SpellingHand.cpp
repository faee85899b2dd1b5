/*
 * Solves a puzzle by moving its tiles into word order, working only from what each dump reports. A
 * spelling run first takes the tile side and the floor from the dump, because the slot positions
 * and the carrying path are computed from them. It then makes up to four rounds over the tiles,
 * lets them come to rest and compares their order with the word. A result can appear at any
 * moment, so the loops keep checking for it and stop early.
 */
#include "SpellingHand.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace plonkaro::reliability {

namespace {

bool anyTileAwake(const nlohmann::json& d) {
    const nlohmann::json tiles = d.value("tiles", nlohmann::json::array());
    return std::any_of(tiles.begin(), tiles.end(), [](const nlohmann::json& t) { return t.value("awake", false); });
}

std::string point(float x, float y) {
    std::ostringstream text;
    text << x << ' ' << y;
    return text.str();
}

} // namespace

// Tiles with equal x keep their order in the dump, because the sort is stable. Tiles k, u, h at x
// 300, 100, 200 read "uhk", which is not "kuh".
bool tilesSpellWord(const nlohmann::json& d) {
    if (!d.contains("tiles") || !d.contains("word")) return false;
    std::vector<std::pair<double, std::string>> tiles;
    for (const auto& t : d["tiles"]) tiles.emplace_back(t.at("x").get<double>(), t.at("letter").get<std::string>());
    std::stable_sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string read;
    for (const auto& [x, letter] : tiles) read += letter;
    return read == d["word"].get<std::string>();
}

SpellingHand::SpellingHand(RunnerProcess& runner, int stageWidth, int stageHeight)
    : runner_(runner), width_(static_cast<float>(stageWidth)), height_(static_cast<float>(stageHeight)) {}

// Slots 1.3 tiles apart from the right wall leftwards: the first letters
// fall near the left, so the right half is clear at the start.
float SpellingHand::slotX(std::size_t position, std::size_t letters) const {
    // With width 1280, side 100 and three letters the slots are at 850, 980 and 1110; the last is
    // always 1.7 sides from the right wall.
    return width_ - 0.4f * side_ - static_cast<float>(letters - position) * 1.3f * side_;
}

// Gives up after 60 waits of 250 ms, so the returned dump may still show tiles awake.
nlohmann::json SpellingHand::settle() {
    nlohmann::json d = runner_.dump();
    for (int k = 0; k < 60 && d["result"].is_null() && anyTileAwake(d); ++k) {
        runner_.send("wait 250");
        d = runner_.dump();
    }
    return d;
}

// True means the tile was carried or a result already showed; false means the press did not pick
// it up, which leaves it to a later round.
bool SpellingHand::carry(std::size_t position, float targetX) {
    nlohmann::json d = settle();
    if (!d["result"].is_null()) return true;
    const auto& tile = d.at("tiles").at(position);
    const float x = tile.at("x").get<float>(), y = tile.at("y").get<float>();
    runner_.send("press " + point(x, y));
    runner_.send("frames 1");
    // The press may catch another tile or none, so the carry goes on only with the wanted one.
    if (runner_.dump()["held"] != position) {
        runner_.send("release");
        return false;
    }
    // Up, across, down, in small steps so that the tile follows the finger
    // without sweeping the others away.
    const float lift = 0.25f * height_;
    const float drop = floor_ - 0.6f * side_;
    const float step = 12;
    auto go = [&](float x0, float y0, float x1, float y1) {
        // The longer axis sets the number of steps: 300 pixels make 25. At least one step keeps
        // the division below valid when start and end coincide.
        const int n = std::max(1, static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)) / step));
        for (int k = 1; k <= n; ++k) {
            const float f = static_cast<float>(k) / static_cast<float>(n);
            runner_.send("move " + point(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f));
            runner_.send("frames 1");
        }
    };
    go(x, y, x, lift);
    go(x, lift, targetX, lift);
    go(targetX, lift, targetX, drop);
    runner_.send("frames 20");
    runner_.send("release");
    return true;
}

bool SpellingHand::spell() {
    nlohmann::json d = runner_.dump();
    if (!d.contains("word") || d["word"].get<std::string>().empty()) return false;
    // The box as the puzzle reports it, in stage pixels.
    side_ = d.at("playfield").at("side").get<float>();
    floor_ = d.at("playfield").at("floor").get<float>();
    const std::size_t letters = d["tiles"].size();
    for (int round = 0; round < 4; ++round) {
        for (std::size_t i = 0; i < letters; ++i) {
            d = runner_.dump();
            if (!d["result"].is_null()) return true;
            const float target = slotX(i, letters);
            // The first round moves every tile; later ones skip those less than 0.3 sides from
            // their slot, which is 30 pixels for a side of 100.
            if (round > 0 && std::fabs(d["tiles"][i]["x"].get<float>() - target) < 0.3f * side_) continue;
            carry(i, target);
        }
        d = settle();
        if (!d["result"].is_null()) return true;
        if (tilesSpellWord(d)) {
            // The badge, then two seconds, then the result.
            for (int k = 0; k < 20 && d["result"].is_null(); ++k) {
                runner_.send("wait 250");
                d = runner_.dump();
            }
            // A correct word that brings no result within these 5 seconds counts as unsolved,
            // without another round.
            return !d["result"].is_null();
        }
    }
    return false;
}

} // namespace plonkaro::reliability
