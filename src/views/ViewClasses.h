#pragma once

#include "ViewContext.h"
#include "platform/ui/Navigator.h"

#include <string_view>

namespace plonkaro {

// The views the navigator can show, by class name: "MarvoltHomeView" and
// each category's puzzle view ("Game", "Game2Sport", "Game3Nahrung",
// "Game4Staedte").
Navigator::ViewClasses viewClasses(ViewContext& context);

// Whether the navigator can show a view of this class.
bool isViewClass(std::string_view className);

} // namespace plonkaro
