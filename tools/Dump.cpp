/*
 * Builds a JSON snapshot of the running program: clock, views, store, sound, ads, rating and the
 * controls on show. dump() gathers the values and leaves the sound and control parts to two
 * helpers. The control list comes from visibleControls(), which the script runner also uses to
 * find a control by name, so a name listed in a dump is one that tap-on can look up.
 */
#include "Dump.h"

#include "platform/audio/RecordingAudio.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalRatingService.h"
#include "platform/ui/View.h"

namespace plonkaro::script {

namespace {

Json soundJson(RecordingAudio& audio) {
    Json log = Json::array();
    for (const auto& entry : audio.log()) {
        // Each inner pair starts with a string, so the JSON library makes an object of the list,
        // not an array. An entry without a sound gets null.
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

Json controlsJson(Program& program) {
    Json list = Json::array();
    for (const ControlBox& c : visibleControls(program)) {
        list.push_back({{"name", c.name}, {"x", c.box.x}, {"y", c.box.y}, {"w", c.box.w}, {"h", c.box.h}});
    }
    return list;
}

} // namespace

std::vector<ControlBox> visibleControls(Program& program) {
    std::vector<ControlBox> result;
    // Drops a control whose node is null, hidden or without a parent; the box is taken in stage
    // coordinates.
    auto add = [&](const std::string& name, Node* node) {
        if (node && node->visibleOnStage() && node->parent()) result.push_back({name, node, node->stageBounds()});
    };
    if (View* view = program.navigator().activeView()) {
        for (const NamedControl& c : view->controls()) add(c.name, c.node);
    }
    // The rating controls come after those of the view. A lookup that takes the first match
    // therefore prefers the view's control when both share a name.
    for (const NamedControl& c : program.rating().controls()) add(c.name, c.node);
    return result;
}

Json dump(Program& program, const RecordingSystem& system, std::uint64_t seed) {
    Navigator& nav = program.navigator();
    View* top = nav.activeView();
    LocalAdService& ads = program.ads();
    LocalRatingService& rating = program.rating();
    // Starts as an array so that no events gives [] and not null.
    Json events = Json::array();
    for (const auto& e : rating.eventsFired()) events.push_back(e);
    // No active view and an empty ad unit id both appear as null, so the keys are there in either
    // case.
    Json out = {
        {"t", program.scheduler().now()},
        {"seed", seed},
        {"view", top ? Json(top->className()) : Json(nullptr)},
        {"stack", nav.stack()},
        {"transition", nav.transitionRunning()},
        {"quit", system.quitRequested()},
        {"keepAwake", system.keptAwake()},
        {"store", program.store().all()},
        {"sound", soundJson(program.audio())},
        {"ads", {{"unit", ads.unitId().empty() ? Json(nullptr) : Json(ads.unitId())},
                 {"banner", ads.bannerShown()},
                 {"interstitialRequests", ads.interstitialRequests()}}},
        {"rating", {{"started", rating.started()},
                    {"launches", rating.launches()},
                    {"dialog", rating.dialogShown()},
                    {"events", events}}},
        {"controls", controlsJson(program)},
    };
    return out;
}

} // namespace plonkaro::script
