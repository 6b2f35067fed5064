/*
 * Checks the include rules at three levels: LayerOf on sample paths, CheckLayers on a small
 * fixture tree with known crossings, and CheckLayers on the real src folder, where a crossing
 * becomes a test failure. Described turns the violations into text, so a whole report is compared
 * in one go.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "layers/layer_rules.h"

namespace {
// The repository root is taken as the parent of the data folder. The macro must not end in a
// slash, because parent_path would then strip just the slash and leave the data folder itself.
const std::filesystem::path kRepo = std::filesystem::path(TREVANTA_DATA_DIR).parent_path();

std::vector<std::string> Described(const std::vector<LayerViolation>& violations) {
    std::vector<std::string> out;
    for (const LayerViolation& v : violations) out.push_back(v.Describe());
    return out;
}
}  // namespace

TEST(LayersTest, FoldersMapToTheirLayers) {
    // platform/automation stays in "platform" although platform/testing is split off. The last two
    // have no layer for different reasons: an unknown folder, and no folder at all.
    const std::pair<const char*, const char*> cases[] = {
        {"platform/core/engine.h", "platform"},
        {"platform/testing/harness.h", "testing"},
        {"platform/automation/x.h", "platform"},
        {"model/enums.h", "model"},
        {"shell/sprite_manager.h", "game"},
        {"battle/game_manager.h", "game"},
        {"lobby/lobby_scene.cpp", "game"},
        {"services/admob_manager.h", "game"},
        {"frontend/art.h", "frontend"},
        {"app/game_app.h", "app"},
        {"tools/x.h", ""},
        {"loose.h", ""},
    };
    for (const auto& [path, layer] : cases) EXPECT_EQ(LayerOf(path), layer) << path;
}

// The checker on a small tree that crosses every wall once, and keeps to
// them elsewhere.
TEST(LayersTest, TheCheckerNamesEachCrossingIncludeWithFileAndLine) {
    const auto violations = CheckLayers(kRepo / "tests/layers/fixtures/src");
    // The order matters: files are sorted by path, then lines come as read, and the layers in a
    // message are alphabetical because they come from a std::set. A new fixture file needs its
    // line at the matching place.
    const std::vector<std::string> expected = {
        "app/uses_testing.h:4: #include \"platform/testing/harness.h\": app may include app, "
        "frontend, game, model, platform, not testing",
        "battle/uses_frontend.h:5: #include \"frontend/art.h\": game may include game, model, "
        "platform, not frontend",
        "frontend/uses_game.h:3: #include \"shell/sprite_manager.h\": frontend may include "
        "frontend, platform, not game",
        "model/uses_game.h:6: #include \"shell/sprite_manager.h\": model may include model, "
        "platform, not game",
        "platform/core/uses_model.h:3: #include \"model/enums.h\": platform may include platform, "
        "not model",
        "platform/core/uses_model.h:4: #include <SDL.h>: only the front end includes SDL",
        "platform/core/uses_model.h:5: #include \"engine.h\": includes name a path from src/ "
        "(folder/file.h)",
    };
    EXPECT_EQ(Described(violations), expected);
}

TEST(LayersTest, TheSourceTreeKeepsToTheWalls) {
    // ADD_FAILURE does not stop the loop, so one run lists all the crossings. If src does not
    // exist, the directory iterator throws and the test fails instead of passing on an empty list.
    for (const LayerViolation& v : CheckLayers(kRepo / "src")) ADD_FAILURE() << v.Describe();
}
