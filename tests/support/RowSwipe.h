#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace plonkaro::test_support {

// Runner lines that swipe the menu's row of category boxes, as a player
// would, until the named control's centre lies on a stage `stageWidth`
// pixels wide; none when it lies there already. The boxes after the fourth
// lie beyond the stage's right edge until the row is scrolled, so a script
// that taps every category's box swipes first. `menu` is a dump of the
// menu as it stands; the finger rests before it lifts, so the row does not
// coast on. Throws when the menu shows no such control.
std::vector<std::string> swipeIntoView(const nlohmann::json& menu, const std::string& control,
                                       double stageWidth = 1280);

} // namespace plonkaro::test_support
