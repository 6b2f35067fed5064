#pragma once
// The rank animation a buy confirmation plays.

#include "model/enum_names.h"

// clang-format off
#define TREVANTA_GIF_TYPES(X) X(None) X(NCO) X(Officer) X(General)
// clang-format on
TREVANTA_ENUM(GifType, TREVANTA_GIF_TYPES)
