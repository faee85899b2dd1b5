/*
 * Builds one JSON snapshot of the running program by asking its services and the top view for
 * their current state; nothing is kept between calls. The keys common to all views are written
 * first, then a puzzle or home view adds its own to the same object, chosen by the view's actual
 * class. The list of visible controls is worked out in one place, so the dump and a caller that
 * wants the nodes themselves follow the same visibility rules.
 */
#include "Dump.h"

#include "CategoriesDump.h"
#include "ShownText.h"
#include "app/SavingNotice.h"

#include "platform/audio/RecordingAudio.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalRatingService.h"
#include "platform/ui/View.h"
#include "views/MarvoltHomeView.h"
#include "views/PuzzleView.h"

#include <cmath>

namespace plonkaro {

namespace {

Json soundJson(RecordingAudio& audio) {
    Json log = Json::array();
    for (const auto& entry : audio.log()) {
        // An entry without a sound still gets the key, as null, so each log entry has the same
        // four keys.
        log.push_back({{"t", entry.t},
                       {"op", entry.op},
                       {"sound", entry.sound ? Json(*entry.sound) : Json(nullptr)},
                       {"channel", entry.channel}});
    }
    return {{"music", audio.isPlaying("music")},
            {"jingle", audio.isPlaying("jingle")},
            {"stopAll", audio.stopAllCount()},
            {"log", log}};
}

// Every key of the store with its value. A key is whatever bytes a writer
// put there (another program, a script); the values have been read as JSON,
// which holds only valid UTF-8.
Json storeJson(const Store& store) {
    // Held in a local object, so the loop can move the values out of it while the store keeps its
    // own.
    Json all = store.all();
    Json out = Json::object();
    for (auto it = all.begin(); it != all.end(); ++it) out[shownText(it.key())] = std::move(it.value());
    return out;
}

Json controlsJson(Program& program) {
    Json list = Json::array();
    for (const ControlBox& c : visibleControls(program)) {
        list.push_back({{"name", c.name}, {"x", c.box.x}, {"y", c.box.y}, {"w", c.box.w}, {"h", c.box.h}});
    }
    return list;
}

// A node's box on the stage, or null for none.
Json boundsJson(const std::shared_ptr<const Node>& node) {
    if (!node) return nullptr;
    const Rect r = node->stageBounds();
    return {{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
}

// Each text is read through its pointer during the call, so the labels must be alive and not null.
// Should a name come twice, the later label's text replaces the earlier one.
Json labelsJson(const std::vector<std::pair<std::string, const Label*>>& labels) {
    Json out = Json::object();
    for (const auto& [name, label] : labels) out[name] = label->text();
    return out;
}

// The box of the puzzle in stage pixels: the tile layer's pixels moved by
// where the layer lies on the stage.
Json playfieldJson(const PuzzleSnapshot& shot) {
    // The side is a length and stays as it is; only the edges move. With the layer at (200, 60), a
    // left edge of 40 is reported as 240 and a floor of 500 as 560.
    const PlayfieldGeometry& g = shot.geometry;
    const Vec2 o = shot.layerOrigin;
    return {{"side", g.tileSide},
            {"left", g.left + o.x},
            {"right", g.right + o.x},
            {"ceiling", g.ceiling + o.y},
            {"floor", g.floor + o.y}};
}

void addPuzzle(Json& out, Program& program, const PuzzleSnapshot& shot) {
    out["word"] = shot.word;
    Json tiles = Json::array();
    for (const PuzzleSnapshot::Tile& tile : shot.tiles) {
        tiles.push_back({{"letter", tile.letter},
                         {"x", tile.centre.x},
                         {"y", tile.centre.y},
                         {"angle", tile.angle},
                         {"awake", tile.awake}});
    }
    out["tiles"] = tiles;
    out["playfield"] = playfieldJson(shot);
    out["finger"] = program.stage().pointerIsDown() ? "down" : "up";
    // This tests for presence, not for the value: a held value of 0 is written as 0, and only an
    // absent one as null.
    out["held"] = shot.held ? Json(*shot.held) : Json(nullptr);
    out["zeit"] = shot.zeit;
    out["badge"] = shot.badge;
    out["successTimer"] = shot.successTimer;
    if (const auto& r = shot.result) {
        out["result"] = {{"text", r->text}, {"stars", r->stars}, {"record", r->record}};
    } else {
        out["result"] = nullptr;
    }
    out["buttons"] = shot.resultButtons;
    out["callout"] = shot.callout;
    out["notice"] = shot.notice;
    out["labels"] = labelsJson(shot.labels);
    // A constant here, while addHome reads it from its view, so a reader finds the key with either
    // view.
    out["loading"] = false;
}

void addHome(Json& out, MarvoltHomeView& home) {
    out["labels"] = labelsJson(home.labels());
    out["loading"] = home.loadingShown();
    out["notice"] = home.noticeShown();
    if (const Scroller* s = home.scroller()) {
        out["scroll"] = {{"position", s->scrollPosition()}, {"max", s->maxScrollPosition()}};
    } else {
        out["scroll"] = nullptr;
    }
}

} // namespace

std::vector<ControlBox> visibleControls(Program& program) {
    std::vector<ControlBox> result;
    auto add = [&](const std::string& name, Node* node) {
        // A node must exist, be visible on the stage and have a parent; one that fails any of
        // these is left out of the list, not reported with an empty box.
        if (node && node->visibleOnStage() && node->parent()) result.push_back({name, node, node->stageBounds()});
    };
    if (View* view = program.navigator().activeView()) {
        for (const NamedControl& c : view->controls()) add(c.name, c.node);
    }
    // The rating dialog lies over every view while it is shown.
    for (const char* name : {"ratingYes", "ratingNo", "ratingLater"}) {
        // The result keeps just a plain pointer, which owns nothing, so a ControlBox is usable
        // only while the program keeps that node alive.
        if (auto node = program.rating().dialogNode(name)) add(name, node.get());
    }
    return result;
}

// The seed is passed in and only reported. A missing top view and an empty ad unit id both become
// null, so their keys are there in every dump.
Json dump(Program& program, const DeviceRequests& device, std::uint64_t seed) {
    Navigator& nav = program.navigator();
    View* top = nav.activeView();
    LocalAdService& ads = program.ads();
    LocalRatingService& rating = program.rating();
    Json events = Json::array();
    for (const auto& e : rating.eventsFired()) events.push_back(e);
    Json out = {
        {"t", program.scheduler().now()},
        {"seed", seed},
        {"view", top ? Json(top->className()) : Json(nullptr)},
        {"stack", nav.stack()},
        {"transition", nav.transitionRunning()},
        {"quit", device.quit},
        {"keepAwake", device.keepAwake},
        {"store", storeJson(program.store())},
        {"sound", soundJson(program.audio())},
        {"ads",
         {{"unit", ads.unitId().empty() ? Json(nullptr) : Json(ads.unitId())},
          {"banner", ads.bannerShown()},
          {"strip", boundsJson(ads.bannerStrip())},
          {"image", boundsJson(ads.bannerImage())},
          {"interstitialRequests", ads.interstitialRequests()}}},
        {"rating",
         {{"started", rating.started()},
          {"launches", rating.launches()},
          {"dialog", rating.dialogShown()},
          {"events", events}}},
        {"controls", controlsJson(program)},
        // The store's lines across the top, as the player reads them.
        {"storeNotices", program.savingNotice().linesShown()},
        {"categories", categoriesJson()},
    };
    // Without an active view top is null, both casts give null and only the common keys remain. A
    // view of another class likewise lacks keys such as "word" altogether, rather than holding
    // null. The temporary snapshot lives until addPuzzle returns, which is long enough because its
    // values are copied into the JSON.
    if (auto* puzzle = dynamic_cast<PuzzleView*>(top)) addPuzzle(out, program, puzzle->snapshot());
    if (auto* home = dynamic_cast<MarvoltHomeView*>(top)) addHome(out, *home);
    return out;
}

} // namespace plonkaro
