#pragma once

#include "platform/raster/Canvas.h"
