#pragma once

#include "ViewContext.h"
#include "platform/ui/Navigator.h"

#include <string_view>

namespace plonkaro {

// The views the navigator can show, by class name: "MarvoltHomeView" and
// each category's puzzle view (the category table's view names: "Game",
// "Game2Sport", ...).
Navigator::ViewClasses viewClasses(ViewContext& context);

// Whether the navigator can show a view of this class.
bool isViewClass(std::string_view className);

} // namespace plonkaro
