#pragma once
// Command-line options of the trevanta executable.

#include <optional>
#include <string>
#include <vector>

// How the window draws: by what the machine has, or as asked (--renderer).
enum class RendererChoice { Automatic, Software, Accelerated };

struct AppOptions {
    bool headless = false;
    std::string scriptPath;  // --script FILE (headless)
    std::string dataDir;     // --data-dir DIR; default $XDG_DATA_HOME/trevanta
    int windowWidth = 540;   // --window WxH
    int windowHeight = 960;
    std::string screenshotPath;  // --screenshot FILE
    int frames = 0;              // --frames N (with --screenshot)
    bool debug = false;          // --debug: the debug console
    std::string locale;          // --locale NAME: the system language (headless: en_US)
    bool utcGiven = false;       // --utc SECONDS: the headless clock's start
    double utc = 0;
    RendererChoice renderer = RendererChoice::Automatic;  // --renderer software|accelerated
    bool windowSizeGiven = false;  // --window given (headless: the screen size)
    int battleStage = 0;           // --battle STAGE[:OPERATION]: open into that battle
    std::string battleOperation;
    bool help = false;
};

// Parses argv; on a bad argument returns none and fills `error`.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();
// The player's data folder: --data-dir, else $XDG_DATA_HOME/trevanta, else
// ~/.local/share/trevanta. Created when missing.
std::string ResolveDataDir(const std::string& requested, std::string& error);
