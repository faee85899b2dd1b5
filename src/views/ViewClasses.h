#pragma once

#include "ViewContext.h"
#include "platform/ui/Navigator.h"

namespace plonkaro {

// The views the navigator can show, by class name: "MarvoltHomeView",
// "Game", "Game2Sport", "Game3Nahrung", "Game4Staedte".
Navigator::ViewClasses viewClasses(ViewContext& context);

} // namespace plonkaro
