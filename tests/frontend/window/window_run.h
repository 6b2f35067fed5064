#pragma once
// Running the game in the real window (under Xvfb) and reading what it left:
// the screenshot's pixels and the JSON dumps on its standard output.
#include <SDL.h>

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

inline constexpr const char* kNoDisplay = "no X display (./test.sh runs the tests under Xvfb)";

bool HaveDisplay();

// Runs the program with its standard output in `outPath`; its exit code, or
// -1 when it could not start or did not exit.
int RunTo(const std::vector<std::string>& args, const std::string& outPath);

// Plays `script` in a 540x960 window with its save in `dataDir` and writes
// the last frame to `png`.
int RunInWindow(const std::string& dataDir, const std::string& script, const std::string& png,
                const std::string& outPath);

// A screenshot as RGBA pixels.
class Picture {
  public:
    explicit Picture(const std::string& png);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    std::array<int, 3> At(int x, int y) const;
    // The mean colour of a rectangle given in top-down pixels.
    std::array<double, 3> Mean(int x0, int y0, int w, int h) const;
    // Distinct colours on a grid of every `step` pixels: a blank picture has one.
    size_t Colours(int step) const;

  private:
    SDL_Surface* surface_ = nullptr;
};

// The points of an 8-pixel grid over the 540x960 window where two pictures have the same colour.
struct Overlap {
    int same = 0, samples = 0;
};
Overlap Compare(const Picture& a, const Picture& b);

double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b);

// Every `kind` dump in the output, in order, and the last one (null if none).
std::vector<nlohmann::json> Dumps(const std::string& path, const std::string& kind);
nlohmann::json LastDump(const std::string& path, const std::string& kind);

const nlohmann::json* Object(const nlohmann::json& scene, const std::string& path);

// The middle half of an object's rect (bottom-up screen pixels in the dump),
// as the picture's mean colour there.
std::array<double, 3> MeanInside(const Picture& picture, const nlohmann::json& object,
                                 int screenHeight);
