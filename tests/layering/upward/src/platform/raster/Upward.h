#pragma once

// The rasterizer reaching up into the display tree: the layer check must
// refuse this tree.
#include "platform/display/Node.h"
