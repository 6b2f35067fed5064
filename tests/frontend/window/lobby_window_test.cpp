// The lobby in the real window under Xvfb: a script leaves the title, waits
// a second and the last frame is written as a screenshot. The pieces of a
// new player's board (cells 2 and 4) show, unlike an empty cell, and nothing
// of the title is left on the picture.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/testing/temp_dir.h"

extern char** environ;

namespace {

int RunTo(const std::vector<std::string>& args, const std::string& outPath) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A screenshot as RGBA pixels.
class Picture {
  public:
    explicit Picture(const std::string& png) {
        SDL_Surface* raw = IMG_Load(png.c_str());
        if (!raw) return;
        surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    std::array<int, 3> At(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) +
                          static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch);
        const uint8_t* p = row + static_cast<size_t>(x) * 4;
        return {p[0], p[1], p[2]};
    }
    // The mean colour of a rectangle given in top-down pixels.
    std::array<double, 3> Mean(int x0, int y0, int w, int h) const {
        std::array<double, 3> sum{};
        int n = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                const auto c = At(x, y);
                for (int k = 0; k < 3; ++k) sum[k] += c[k];
                ++n;
            }
        }
        for (double& s : sum) s /= n > 0 ? n : 1;
        return sum;
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    double d = 0;
    for (int k = 0; k < 3; ++k) d += std::abs(a[k] - b[k]);
    return d;
}

nlohmann::json LastScene(const std::string& path) {
    std::ifstream in(path);
    nlohmann::json last;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains("scene")) last = j["scene"];
    }
    return last;
}

const nlohmann::json* Object(const nlohmann::json& scene, const std::string& path) {
    for (const auto& o : scene["objects"]) {
        if (o["path"] == path) return &o;
    }
    return nullptr;
}

// The middle half of an object's rect (bottom-up screen pixels in the dump),
// as the picture's mean colour there.
std::array<double, 3> MeanInside(const Picture& picture, const nlohmann::json& object,
                                 int screenHeight) {
    const auto r = object["rect"].get<std::vector<double>>();
    const int x = static_cast<int>(r[0] + r[2] * 0.25);
    const int top = static_cast<int>(screenHeight - (r[1] + r[3]) + r[3] * 0.25);
    return picture.Mean(x, top, static_cast<int>(r[2] * 0.5), static_cast<int>(r[3] * 0.5));
}

}  // namespace

TEST(LobbyWindowTest, TheLobbyShowsThePiecesAndNoTitleArt) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display (./test.sh runs the tests under Xvfb)";
    TempDir dir;
    const std::string titleScript = dir.File("title.script");
    std::ofstream(titleScript) << "frames 10\n";
    const std::string lobbyScript = dir.File("lobby.script");
    std::ofstream(lobbyScript) << "frames 10\ntap Canvas/MainPanel/StartButton\nwait 1\n"
                                  "dump scene\n";
    const std::string titlePng = dir.File("title.png");
    const std::string lobbyPng = dir.File("lobby.png");
    ASSERT_EQ(RunTo({TREVANTA_EXE, "--window", "540x960", "--data-dir", dir.File("t"), "--script",
                     titleScript, "--screenshot", titlePng},
                    dir.File("title.txt")),
              0);
    ASSERT_EQ(RunTo({TREVANTA_EXE, "--window", "540x960", "--data-dir", dir.File("l"), "--script",
                     lobbyScript, "--screenshot", lobbyPng},
                    dir.File("lobby.txt")),
              0);
    const Picture title(titlePng);
    const Picture lobby(lobbyPng);
    ASSERT_TRUE(title.loaded());
    ASSERT_TRUE(lobby.loaded());
    ASSERT_EQ(lobby.width(), 540);
    ASSERT_EQ(lobby.height(), 960);

    const nlohmann::json scene = LastScene(dir.File("lobby.txt"));
    const std::string sheet = "Canvas/GameBoardPanel/Sheet/";
    const nlohmann::json* cell2 = Object(scene, sheet + "Cell2");
    const nlohmann::json* cell3 = Object(scene, sheet + "Cell3");
    const nlohmann::json* cell4 = Object(scene, sheet + "Cell4");
    ASSERT_TRUE(cell2 && cell3 && cell4) << "the board is on screen";
    const auto empty = MeanInside(lobby, *cell3, 960);
    const auto piece2 = MeanInside(lobby, *cell2, 960);
    const auto piece4 = MeanInside(lobby, *cell4, 960);
    EXPECT_GT(Distance(piece2, empty), 60.0) << "cell 2 shows its piece";
    EXPECT_GT(Distance(piece4, empty), 60.0) << "cell 4 shows its piece";
    EXPECT_LT(Distance(piece2, piece4), 10.0) << "two pieces of one rank look alike";

    // Nothing of the title is drawn: no shutter or title picture enabled, no
    // start button, and the picture is not the title's.
    for (const auto& o : scene["objects"]) {
        const std::string path = o["path"];
        if (path.rfind("Canvas/Shutter/", 0) == 0 || path.rfind("Canvas/MainPanel/", 0) == 0) {
            EXPECT_FALSE(o.contains("sprite")) << path;
        }
        EXPECT_NE(path, "Canvas/MainPanel/StartButton");
    }
    int same = 0, samples = 0;
    for (int y = 0; y < 960; y += 8) {
        for (int x = 0; x < 540; x += 8) {
            ++samples;
            if (title.At(x, y) == lobby.At(x, y)) ++same;
        }
    }
    EXPECT_LT(same, samples / 4) << "the lobby's picture is mostly unlike the title's";
}
