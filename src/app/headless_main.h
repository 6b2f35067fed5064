#pragma once
#include <iosfwd>

#include "app/options.h"

// Runs the game without a window, driven by a script (or nothing); returns
// the process exit code.
int RunHeadless(const AppOptions& options, const std::string& dataDir, std::ostream& out,
                std::ostream& err);
