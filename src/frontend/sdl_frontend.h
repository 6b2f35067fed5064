#pragma once
// The game's window: SDL2 video, input and audio around the engine.
// The only code that includes SDL; the game builds and runs without it.

#include <memory>
#include <string>

#include "frontend/font_chain.h"
#include "frontend/letterbox.h"

class Engine;
class Scene;
class SceneRenderer;
class SdlAudioBackend;
struct SDL_Window;
struct SDL_Renderer;

// Which SDL renderer draws the window. Automatic takes the accelerated one
// when the machine has a GPU, else SDL's software renderer straight into the
// window (no software OpenGL between: it costs a quarter of each frame and
// most of the start-up and memory).
enum class RendererKind { Automatic, Software, Accelerated };

class SdlFrontend {
  public:
    SdlFrontend();
    ~SdlFrontend();
    SdlFrontend(const SdlFrontend&) = delete;
    SdlFrontend& operator=(const SdlFrontend&) = delete;

    // Opens a portrait window of the given size; `hidden` for screenshots.
    bool Open(int width, int height, bool hidden, std::string& error,
              RendererKind kind = RendererKind::Automatic);
    // A GPU this process can open (a DRM render node).
    static bool MachineHasGpu();
    bool software() const { return software_; }

    // Feeds this frame's window events to the engine's input queue and
    // application events; false once the window was closed.
    bool PollEvents(Engine& engine);
    void Render(Scene& scene);
    void Present();
    bool SaveScreenshot(const std::string& path, std::string& error);

    // Seconds since the previous call, capped so a stall is not a leap.
    double FrameSeconds();
    const Letterbox& letterbox() const { return letterbox_; }
    SceneRenderer& renderer() { return *sceneRenderer_; }

  private:
    void UpdateLetterbox();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FontChain> fonts_;
    std::unique_ptr<SceneRenderer> sceneRenderer_;
    std::unique_ptr<SdlAudioBackend> audio_;
    Letterbox letterbox_;
    long long firstFinger_ = -1;
    unsigned long long lastCounter_ = 0;
    bool ttf_ = false;
    bool software_ = false;
};
