#include <iostream>

#include "app/window_main.h"

// Built without the front end (-DTREVANTA_FRONTEND=OFF): only the headless
// runner is there.
int RunWindow(const AppOptions&, const std::string&) {
    std::cerr << "trevanta: this build has no window; run it with --headless\n";
    return 2;
}
