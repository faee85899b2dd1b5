#pragma once

// The display tree is no edge of app's row: views brings it within reach.
#include "platform/display/Node.h"
#include "views/View.h"
