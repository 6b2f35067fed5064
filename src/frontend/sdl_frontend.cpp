/*
 * Owns the window, renderer, fonts, scene drawing and audio, and links them to the engine. Open
 * builds them in dependency order and must succeed before the per-frame calls are made. PollEvents
 * turns SDL events into game input and application notices, Render draws the scene without showing
 * it, and Present puts it on the window. The letterbox is shared by both directions: it places the
 * drawing in the window and maps pointer positions back to game coordinates, so it is refreshed
 * when the window size changes.
 */
#include "frontend/sdl_frontend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "frontend/scene_renderer.h"
#include "frontend/sdl_audio.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"

SdlFrontend::SdlFrontend() = default;

// Takes things down in reverse order of use: the scene renderer refers to the fonts and the SDL
// renderer, so it goes first, and fonts close before TTF_Quit. The audio backend is uninstalled
// before it is destroyed, so the engine is not left with a dangling pointer. The checks also cover
// an Open that failed part way.
SdlFrontend::~SdlFrontend() {
    sceneRenderer_.reset();
    fonts_.reset();
    if (audio_) {
        AudioBackend::Install(nullptr);
        audio_.reset();
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (ttf_) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

// Looks for a render node, such as renderD128, that this process may both read and write; a card0
// entry alone does not count. If the directory is missing, the error code makes the loop empty and
// the answer is false.
bool SdlFrontend::MachineHasGpu() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 && access(entry.path().c_str(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
}

// Returns false with a message when video, window or renderer cannot be had, leaving what was
// already made to the destructor. Missing fonts or audio do not stop it.
bool SdlFrontend::Open(int width, int height, bool hidden, std::string& error, RendererKind kind) {
    // Touch mirrored as mouse (and the reverse) would feed the one pointer twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Makes Android deliver its back button as a key, which PollEvents passes on as Escape.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    const bool software =
        kind == RendererKind::Software || (kind == RendererKind::Automatic && !MachineHasGpu());
    // The software renderer draws into the window's own pixels, presented
    // with a plain X image, not through an OpenGL texture.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL asks the session bus for an input method; without a bus address
    // libdbus would try to launch one, a process start the game never uses.
    // An address that cannot connect makes it give up at once.
    const bool noBus = !std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (noBus) setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/trevanta-no-bus", 1);
    const int init = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (noBus) unsetenv("DBUS_SESSION_BUS_ADDRESS");  // links opened later see the real state
    if (init != 0) {
        error = std::string("cannot start the video: ") + SDL_GetError();
        return false;
    }
    // The game takes no typed text: no input method.
    SDL_StopTextInput();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow("Trevanta", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, flags);
    if (!window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    if (!software) {
        // A hidden window is not tied to the display's refresh, so its frames are not held back by
        // vsync.
        renderer_ = SDL_CreateRenderer(
            window_, -1, SDL_RENDERER_ACCELERATED | (hidden ? 0 : SDL_RENDERER_PRESENTVSYNC));
        if (!renderer_)
            Debug::LogWarning(std::string("no accelerated renderer, drawing in software: ") +
                              SDL_GetError());
    }
    // Reached both when software was chosen and when the accelerated renderer failed, so the hint
    // is set here for the second case too.
    if (!renderer_) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        software_ = renderer_ != nullptr;
    }
    if (!renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    ttf_ = TTF_Init() == 0;
    // The chain is created even when the font library failed to start, because the scene renderer
    // holds a reference to it.
    fonts_ = std::make_unique<FontChain>();
    if (ttf_) fonts_->OpenOnFirstUse();
    sceneRenderer_ = std::make_unique<SceneRenderer>(renderer_, *fonts_);
    audio_ = std::make_unique<SdlAudioBackend>();
    AudioBackend::Install(audio_.get());

    // The game's resolution stays at the size asked for here; later window resizes change only the
    // window half of the letterbox.
    letterbox_.screenWidth = width;
    letterbox_.screenHeight = height;
    Screen::SetResolution(width, height);
    // Needs the renderer and the scene renderer, so it comes after both are made.
    UpdateLetterbox();
    // Started last, so the time spent opening, including clip synthesis, is not counted in the
    // first frame.
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

void SdlFrontend::UpdateLetterbox() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // A failed query or an empty window leaves 0, which is raised to 1 so that the letterbox never
    // gets a zero size.
    letterbox_.windowWidth = std::max(1, w);
    letterbox_.windowHeight = std::max(1, h);
    sceneRenderer_->SetLetterbox(letterbox_);
}

// Time since the previous call, or since Open for the first. After a 2 second stall it reports
// 0.1, and the rest is dropped rather than carried over, because the counter has already moved on.
double SdlFrontend::FrameSeconds() {
    unsigned long long now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - lastCounter_) /
                static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    return std::clamp(dt, 0.0, 0.1);
}

// Drains the whole queue even after a quit event, then returns false if one was seen.
bool SdlFrontend::PollEvents(Engine& engine) {
    bool open = true;
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // Mouse events use window units, while the letterbox works in output pixels, which are finer
    // on high-density displays. With a window 800 wide and an output of 1600, sx is 2 and a mouse
    // x of 100 becomes 200.
    const float sx = static_cast<float>(ow) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(oh) / static_cast<float>(std::max(1, wh));
    auto toScreen = [&](float wx, float wy) {
        Vector2 s;
        letterbox_.WindowToScreen({wx * sx, wy * sy}, s);
        return s;
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                engine.SendApplicationQuit();
                open = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        engine.SendApplicationFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        InputEvents::PushFocusLost();
                        engine.SendApplicationFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        engine.SendApplicationPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        engine.SendApplicationPause(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateLetterbox();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                // Key repeats are dropped, so holding the key gives a single press.
                if (!e.key.repeat &&
                    (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) {
                    InputEvents::PushKeyDown(KeyCode::Escape);
                }
                break;
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    InputEvents::PushKeyUp(KeyCode::Escape);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                // Mouse events that SDL made from touches are skipped, since the finger cases
                // below already report them. The id is read from the motion or the button part of
                // the event, according to its type.
                if (e.type == SDL_MOUSEMOTION ? e.motion.which == SDL_TOUCH_MOUSEID
                                              : e.button.which == SDL_TOUCH_MOUSEID)
                    break;
                // Other buttons are ignored, but motion passes whether or not a button is held.
                if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
                Vector2 p =
                    e.type == SDL_MOUSEMOTION
                        ? toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))
                        : toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    InputEvents::PushPointerDown(p.x, p.y);
                else if (e.type == SDL_MOUSEBUTTONUP)
                    InputEvents::PushPointerUp(p.x, p.y);
                else
                    InputEvents::PushPointerMove(p.x, p.y);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only the first finger is the pointer.
                if (e.type == SDL_FINGERDOWN && firstFinger_ < 0)
                    firstFinger_ = static_cast<long long>(e.tfinger.fingerId);
                // With finger 7 down first, finger 9 is ignored here. When 7 lifts, 9 still does
                // not take over; the next finger to touch down does.
                if (static_cast<long long>(e.tfinger.fingerId) != firstFinger_) break;
                // Finger positions run from 0 to 1 across the window, so they are scaled to window
                // units first, as toScreen expects.
                Vector2 p = toScreen(e.tfinger.x * static_cast<float>(ww),
                                     e.tfinger.y * static_cast<float>(wh));
                if (e.type == SDL_FINGERDOWN)
                    InputEvents::PushPointerDown(p.x, p.y);
                else if (e.type == SDL_FINGERMOTION)
                    InputEvents::PushPointerMove(p.x, p.y);
                else {
                    InputEvents::PushPointerUp(p.x, p.y);
                    firstFinger_ = -1;
                }
                break;
            }
            default:
                break;
        }
    }
    return open;
}

void SdlFrontend::Render(Scene& scene) {
    // The whole output is cleared to black first, which gives the bars their colour. The clip then
    // keeps the background and the scene inside the viewport, and is lifted at the end so it does
    // not affect later drawing.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    Rect v = letterbox_.Viewport();
    SDL_Rect clip{static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width),
                  static_cast<int>(v.height)};
    SDL_RenderSetClipRect(renderer_, &clip);
    SDL_SetRenderDrawColor(renderer_, 24, 28, 22, 255);
    SDL_RenderFillRect(renderer_, &clip);
    sceneRenderer_->Render(scene);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlFrontend::Present() {
    SDL_RenderPresent(renderer_);
}

// Reads the frame as drawn so far, so call it after Render and before Present, since the back
// buffer's contents are not dependable once presented.
bool SdlFrontend::SaveScreenshot(const std::string& path, std::string& error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    // The file is written only if the pixels were read. The error text is taken before the surface
    // is freed, so that a later SDL call cannot replace it.
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels,
                                   s->pitch) == 0 &&
              IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) error = SDL_GetError();
    SDL_FreeSurface(s);
    return ok;
}
