/*
 * Turns a menu dump into runner lines for one drag that brings a control's centre to the middle of
 * the stage.
 */
#include "RowSwipe.h"

#include <stdexcept>

namespace plonkaro::test_support {

std::vector<std::string> swipeIntoView(const nlohmann::json& menu, const std::string& control, double stageWidth) {
    for (const nlohmann::json& c : menu["controls"]) {
        if (c["name"] != control) continue;
        const double centre = c["x"].get<double>() + c["w"].get<double>() / 2;
        // Both comparisons are strict: a centre exactly at 0 or at stageWidth is still swiped.
        if (centre > 0 && centre < stageWidth) return {};
        // Where the centre must go, and from where the finger starts so
        // that it stays on the stage.
        const double by = centre - stageWidth / 2;
        // With a centre at 1500 on a 1280 stage, by is 860, the finger presses at 960, and the
        // tenth move ends at 960 - 860 = 100.
        const double from = stageWidth / 2 + (by > 0 ? stageWidth / 4 : -stageWidth / 4);
        const std::string y = std::to_string(static_cast<int>(c["y"].get<double>() + c["h"].get<double>() / 2));
        std::vector<std::string> lines{"press " + std::to_string(static_cast<int>(from)) + " " + y};
        for (int step = 1; step <= 10; ++step) {
            lines.push_back("frames 1");
            lines.push_back("move " + std::to_string(static_cast<int>(from - by * step / 10)) + " " + y);
        }
        lines.insert(lines.end(), {"frames 10", "release", "wait 500"});
        return lines;
    }
    throw std::runtime_error("the menu shows no control " + control);
}

} // namespace plonkaro::test_support
