#pragma once
#include <string>

#include "app/options.h"

// Runs the game in a window (or renders frames to a screenshot); returns the
// process exit code.
int RunWindow(const AppOptions& options, const std::string& dataDir);
