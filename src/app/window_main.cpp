#include "app/window_main.h"

#include <fstream>
#include <iostream>

#include "app/game_app.h"
#include "app/script_runner.h"
#include "frontend/sdl_clipboard.h"
#include "frontend/sdl_frontend.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/sdk/platform.h"
#include "shell/sound_volume.h"

namespace {
// A script played in the window on the runner's frame schedule: the same
// frames as headless, drawn; dumps go to standard output; no desktop input.
int RunScriptInWindow(const AppOptions& options, const std::string& dataDir,
                      SdlFrontend& frontend) {
    std::ifstream file(options.scriptPath);
    if (!file) {
        std::cerr << "cannot read the script " << options.scriptPath << "\n";
        return 2;
    }
    ManualClock clock(SystemClock().UtcNow(), SystemClock().UtcOffsetSeconds());
    Clock::Install(&clock);
    int code = 0;
    {
        Engine engine;
        engine.AddHook(EnginePhase::Render, [&] {
            frontend.Render(engine.scene());
            frontend.Present();
        });
        GameApp app(engine, dataDir, options);
        app.Build();
        if (Platform::HasCurrent())
            Platform::Current().SetClipboard(std::make_unique<SdlClipboard>());
        ScriptRunner runner(engine, clock, std::cout);
        app.AddScriptCommands(runner);
        if (!runner.Run(file, std::cerr)) code = 1;
        if (code == 0 && !options.screenshotPath.empty()) {
            std::string error;
            if (!frontend.SaveScreenshot(options.screenshotPath, error)) {
                std::cerr << "trevanta: cannot write the screenshot: " << error << "\n";
                code = 1;
            }
        }
        // An abort ends as a crash: no quit, nothing more saved.
        if (runner.aborted())
            app.Abort();
        else
            engine.SendApplicationQuit();
    }
    Clock::Install(nullptr);
    return code;
}
}  // namespace

int RunWindow(const AppOptions& options, const std::string& dataDir) {
    const bool screenshot = !options.screenshotPath.empty();
    // The front end makes the sounds the catalogue names as it opens.
    RegisterSoundClips();
    SdlFrontend frontend;
    std::string error;
    const RendererKind kind = options.renderer == RendererChoice::Software ? RendererKind::Software
                              : options.renderer == RendererChoice::Accelerated
                                  ? RendererKind::Accelerated
                                  : RendererKind::Automatic;
    if (!frontend.Open(options.windowWidth, options.windowHeight, screenshot, error, kind)) {
        std::cerr << "trevanta: " << error << "\n";
        return 3;
    }
    if (!options.scriptPath.empty()) return RunScriptInWindow(options, dataDir, frontend);
    Engine engine;
    engine.AddHook(EnginePhase::Render, [&] { frontend.Render(engine.scene()); });
    GameApp app(engine, dataDir, options);
    app.Build();
    if (Platform::HasCurrent()) Platform::Current().SetClipboard(std::make_unique<SdlClipboard>());

    if (screenshot) {
        // Fixed 1/60 s frames, so a screenshot shows the same moment every time.
        const int frames = options.frames > 0 ? options.frames : 1;
        for (int i = 0; i < frames; ++i) {
            frontend.PollEvents(engine);
            engine.Step(1.0 / 60.0);
        }
        bool ok = frontend.SaveScreenshot(options.screenshotPath, error);
        engine.SendApplicationQuit();
        if (!ok) {
            std::cerr << "trevanta: cannot write the screenshot: " << error << "\n";
            return 1;
        }
        return 0;
    }

    frontend.FrameSeconds();
    // The window's close sends the quit itself; a quit the game asks for
    // (RequestQuit) is delivered here.
    while (!engine.quitRequested()) {
        if (!frontend.PollEvents(engine)) break;
        engine.Step(frontend.FrameSeconds());
        frontend.Present();
    }
    engine.SendApplicationQuit();
    return 0;
}
