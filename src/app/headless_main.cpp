#include "app/headless_main.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/game_app.h"
#include "app/script_runner.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"

int RunHeadless(const AppOptions& options, const std::string& dataDir, std::ostream& out,
                std::ostream& err) {
    // --utc: the clock starts there before anything is built, so the timers'
    // first-launch stamps are seeded from it.
    ManualClock clock(options.utcGiven ? options.utc : SystemClock().UtcNow(),
                      options.utcGiven ? 0 : SystemClock().UtcOffsetSeconds());
    Clock::Install(&clock);
    int code = 0;
    {
        Engine engine;
        GameApp app(engine, dataDir, options);
        app.Build();
        ScriptRunner runner(engine, clock, out);
        app.AddScriptCommands(runner);

        std::ifstream file;
        std::istringstream empty;
        std::istream* script = &empty;
        if (!options.scriptPath.empty()) {
            file.open(options.scriptPath);
            if (!file) {
                err << "cannot read the script " << options.scriptPath << "\n";
                Clock::Install(nullptr);
                return 2;
            }
            script = &file;
        }
        if (!runner.Run(*script, err)) code = 1;
        // An abort ends as a crash: no quit, nothing more saved.
        if (runner.aborted())
            app.Abort();
        else
            engine.SendApplicationQuit();  // once: a quit already delivered is not repeated
    }
    Clock::Install(nullptr);
    return code;
}
