#pragma once

#include "platform/display/Node.h"
