// The lobby lists in the real window under Xvfb: a new player's upgrade
// list and the shop in Korean, each written as a screenshot 30 frames after
// the tab's tap. The rows show their pictures, texts and buttons: the free
// ad row's yellow button, its price label drawn over it, the currency icons.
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
#include <tuple>
#include <vector>

#include "platform/testing/temp_dir.h"

// The child process inherits this environment, DISPLAY included.
extern char** environ;

namespace {

// Blocks until the program has ended, so its output file and screenshot can be read as soon as
// this returns. The result is the exit code, or -1 if it did not start or did not exit normally.
int RunTo(const std::vector<std::string>& args, const std::string& outPath) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is opened on the file inside the child, so the test's own standard output is
    // left alone.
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
    // Keeps the converted surface and frees the decoded one. After a failed load the surface stays
    // null, and loaded() must be asked before any size or pixel, as those read through the
    // pointer.
    explicit Picture(const std::string& png) {
        SDL_Surface* raw = IMG_Load(png.c_str());
        if (!raw) return;
        surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    // The surface has one owner; a copy would free it a second time.
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    std::array<int, 3> At(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) +
                          static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch);
        // Four bytes a pixel in the fixed RGBA order; the alpha byte is left out of the result.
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
        // An empty rectangle divides by 1 and gives black instead of dividing by zero.
        for (double& s : sum) s /= n > 0 ? n : 1;
        return sum;
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

// The sum of the three channels' differences, from 0 for equal colours to 765 for black against
// white. For example, (200, 160, 40) and (180, 160, 60) are 40 apart.
double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    double d = 0;
    for (int k = 0; k < 3; ++k) d += std::abs(a[k] - b[k]);
    return d;
}

// Keeps the last scene dump in the output, or a null value when there is none.
nlohmann::json LastScene(const std::string& path) {
    std::ifstream in(path);
    nlohmann::json last;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.contains("scene")) last = j["scene"];
    }
    return last;
}

// Finds an object by its full path, or gives null when it is not in the dump. The pointer leads
// into `scene`, so the scene must outlive it and stay unchanged.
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
    // The rect is x, y, width, height with y at the bottom edge. Its top edge in picture rows is
    // the screen height less y + height; a quarter of the height further down starts the middle
    // half. With y 100 and height 40 on a 960 screen, that is 960 - 140 + 10 = 830, and 20 rows
    // are read.
    const auto r = object["rect"].get<std::vector<double>>();
    const int x = static_cast<int>(r[0] + r[2] * 0.25);
    const int top = static_cast<int>(screenHeight - (r[1] + r[3]) + r[3] * 0.25);
    return picture.Mean(x, top, static_cast<int>(r[2] * 0.5), static_cast<int>(r[3] * 0.5));
}

// The rect's pixels that differ clearly from the rect's own mean colour: a
// label or an icon drawn on a plain background.
int Marks(const Picture& picture, const nlohmann::json& object, int screenHeight) {
    const auto r = object["rect"].get<std::vector<double>>();
    const int x0 = static_cast<int>(r[0]), w = static_cast<int>(r[2]);
    const int y0 = static_cast<int>(screenHeight - (r[1] + r[3])), h = static_cast<int>(r[3]);
    // The mean stands in for the background colour, which holds while the label or icon covers a
    // small part of the rect.
    const auto mean = picture.Mean(x0, y0, w, h);
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const auto c = picture.At(x, y);
            const std::array<double, 3> d{double(c[0]), double(c[1]), double(c[2])};
            // The high limit leaves out soft shading and the faint edges of letters, so only
            // strong contrast counts.
            if (Distance(d, mean) > 150.0) ++n;
        }
    }
    return n;
}

struct Shot {
    std::string png, dump;
};

// Leaves the title for the lobby, runs the given lines, then waits 30 frames before the scene is
// dumped. `name` makes the script, picture, output and data directory, so two captures in one
// directory need different names.
Shot Capture(TempDir& dir, const std::string& name, const std::string& lines) {
    const std::string script = dir.File(name + ".script");
    std::ofstream(script) << "frames 10\ntap Canvas/MainPanel/StartButton\nwait 1\n"
                          << lines << "frames 30\ndump scene\n";
    Shot shot{dir.File(name + ".png"), dir.File(name + ".txt")};
    // A fatal assertion can't be used in a function that returns a value; a failed run is recorded
    // and the picture checks that follow stop the test.
    EXPECT_EQ(RunTo({TREVANTA_EXE, "--window", "540x960", "--data-dir", dir.File(name), "--script",
                     script, "--screenshot", shot.png},
                    shot.dump),
              0);
    return shot;
}

// The part of the path that both lists share; the test adds the list and the row to it.
const std::string kContent = "Canvas/GameBoardPanel/ScrollPanelRoot/";

}  // namespace

TEST(ListWindowTest, ANewPlayersUpgradeListAndTheShopInKorean) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display (./test.sh runs the tests under Xvfb)";
    TempDir dir;
    const Shot upgrade = Capture(dir, "upgrade", "tap */UpgradeButton\n");
    const Shot shop = Capture(dir, "shop", "language KR\ntap */ShopButton\n");
    // Both lists build their rows with the same object names, so one body checks both. The last
    // value tells whether the row's button has a currency icon to look for.
    for (const auto& [shot, list, row, icon] :
         {std::tuple{upgrade, "UpgradeScrollPanel", "Row_0", true},
          std::tuple{shop, "ShopScrollPanel", "Row_2", false}}) {
        SCOPED_TRACE(list);
        const Picture picture(shot.png);
        ASSERT_TRUE(picture.loaded());
        ASSERT_EQ(picture.height(), 960);
        const nlohmann::json scene = LastScene(shot.dump);
        const std::string base =
            kContent + list + "/ScrollItemSetter/Viewport/Content/" + row + "/";
        const nlohmann::json* button = Object(scene, base + "BuyButton");
        const nlohmann::json* price = Object(scene, base + "BuyButton/TextPrice");
        const nlohmann::json* picture0 = Object(scene, base + "ImageBg/Image");
        const nlohmann::json* title = Object(scene, base + "TextRoot/Title");
        // The lookups give null for an object that is not in the dump, so they are checked
        // together before any is used.
        ASSERT_TRUE(button && price && picture0 && title) << "the first rows are on screen";
        // A yellow button (the free ad, the pack's price).
        const auto yellow = MeanInside(picture, *button, 960);
        // Yellow is high red and green with low blue. The limits are loose because the label drawn
        // on the button shifts the mean.
        EXPECT_GT(yellow[0], 170.0);
        EXPECT_GT(yellow[1], 140.0);
        EXPECT_LT(yellow[2], 110.0);
        // The price, the title and the picture are drawn, not left blank.
        EXPECT_GT(Marks(picture, *price, 960), 20) << "price text";
        // Twenty clearly different pixels are enough to show that glyphs were drawn, without tying
        // the test to a font or wording.
        EXPECT_GT(Marks(picture, *title, 960), 20) << "title text";
        const auto band = MeanInside(picture, *Object(scene, base + "ImageBg"), 960);
        // A picture that failed to draw would leave the background's colour in its place and a
        // distance near 0.
        EXPECT_GT(Distance(MeanInside(picture, *picture0, 960), band), 20.0) << "picture";
        if (icon) {
            const nlohmann::json* coin = Object(scene, base + "BuyButton/BuyImg");
            ASSERT_TRUE(coin);
            // The icon lies on the button, so it is compared with the button's own mean colour.
            EXPECT_GT(Distance(MeanInside(picture, *coin, 960), yellow), 60.0) << "icon";
        }
    }
}
