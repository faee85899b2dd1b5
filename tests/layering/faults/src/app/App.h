#pragma once

#include "views/View.h"
