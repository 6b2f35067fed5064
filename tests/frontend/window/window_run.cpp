/*
 * Runs the game as a child process and turns what it leaves behind into values a test can compare.
 * RunInWindow builds the command line and hands it to RunTo, which sends the output to a file;
 * Dumps picks the JSON lines out of that file, and Picture decodes the screenshot for sampling.
 * MeanInside joins the two by averaging the part of the picture that a dumped object covers. Check
 * loaded() before sampling, because the size and pixel readers use the surface without testing it.
 */
#include "window_run.h"

#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>

#include "support/spawn.h"

bool HaveDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

int RunTo(const std::vector<std::string>& args, const std::string& outPath) {
    return RunProgram(args, outPath);
}

int RunInWindow(const std::string& dataDir, const std::string& script, const std::string& png,
                const std::string& outPath) {
    return RunTo({TREVANTA_EXE, "--window", "540x960", "--data-dir", dataDir, "--script", script,
                  "--screenshot", png},
                 outPath);
}

Picture::Picture(const std::string& png) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    // A file that cannot be decoded leaves surface_ null, and loaded() reports that.
    if (!raw) return;
    surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
}

Picture::~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
}

// The point must lie inside the picture. Rows are pitch bytes apart, pixels four, and the alpha
// byte is left out.
std::array<int, 3> Picture::At(int x, int y) const {
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) +
                      static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch);
    const uint8_t* p = row + static_cast<size_t>(x) * 4;
    return {p[0], p[1], p[2]};
}

std::array<double, 3> Picture::Mean(int x0, int y0, int w, int h) const {
    std::array<double, 3> sum{};
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const auto c = At(x, y);
            for (int k = 0; k < 3; ++k) sum[k] += c[k];
            ++n;
        }
    }
    // An empty rectangle divides by one and comes back as black instead of as NaN.
    for (double& s : sum) s /= n > 0 ? n : 1;
    return sum;
}

// The step must be positive, or the loops do not advance.
size_t Picture::Colours(int step) const {
    std::set<std::array<int, 3>> seen;
    for (int y = 0; y < height(); y += step) {
        for (int x = 0; x < width(); x += step) seen.insert(At(x, y));
    }
    return seen.size();
}

// Both pictures must be at least 540x960. The grid has 68 columns and 120 rows, so samples ends at
// 8160.
Overlap Compare(const Picture& a, const Picture& b) {
    Overlap o;
    for (int y = 0; y < 960; y += 8) {
        for (int x = 0; x < 540; x += 8) {
            ++o.samples;
            if (a.At(x, y) == b.At(x, y)) ++o.same;
        }
    }
    return o;
}

// Sums the channel differences: {10, 20, 30} and {13, 20, 25} are 3 + 0 + 5 = 8 apart.
double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    double d = 0;
    for (int k = 0; k < 3; ++k) d += std::abs(a[k] - b[k]);
    return d;
}

std::vector<nlohmann::json> Dumps(const std::string& path, const std::string& kind) {
    std::ifstream in(path);
    std::vector<nlohmann::json> out;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains(kind)) out.push_back(j[kind]);
    }
    return out;
}

nlohmann::json LastDump(const std::string& path, const std::string& kind) {
    auto all = Dumps(path, kind);
    return all.empty() ? nlohmann::json() : all.back();
}

// The result points into scene, so it is valid only while that JSON lives unchanged.
const nlohmann::json* Object(const nlohmann::json& scene, const std::string& path) {
    for (const auto& o : scene["objects"]) {
        if (o["path"] == path) return &o;
    }
    return nullptr;
}

// The rect is x, y, width, height with y counted from the bottom, so the top edge is flipped. For
// {100, 200, 80, 40} on a height of 960, x is 120, top is 960 - 240 + 10 = 730, and the area
// averaged is 40 by 20.
std::array<double, 3> MeanInside(const Picture& picture, const nlohmann::json& object,
                                 int screenHeight) {
    const auto r = object["rect"].get<std::vector<double>>();
    const int x = static_cast<int>(r[0] + r[2] * 0.25);
    const int top = static_cast<int>(screenHeight - (r[1] + r[3]) + r[3] * 0.25);
    return picture.Mean(x, top, static_cast<int>(r[2] * 0.5), static_cast<int>(r[3] * 0.5));
}
