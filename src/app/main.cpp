/*
 * Turns the command line into options and a data folder, then hands both to the window or headless
 * run, whose result becomes the exit code; bad arguments or an unusable folder give 2.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/headless_main.h"
#include "app/options.h"
#include "app/window_main.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseOptions(args, error);
    if (!options) {
        std::cerr << "trevanta: " << error << "\n" << UsageText();
        return 2;
    }
    // Answered before the data folder is resolved, so asking for help creates no folder.
    if (options->help) {
        std::cout << UsageText();
        return 0;
    }
    std::string dataDir = ResolveDataDir(options->dataDir, error);
    if (dataDir.empty()) {
        std::cerr << "trevanta: " << error << "\n";
        return 2;
    }
    if (!options->headless) return RunWindow(*options, dataDir);
    return RunHeadless(*options, dataDir, std::cout, std::cerr);
}
