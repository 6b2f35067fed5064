#pragma once
// The walls between the libraries, read from the includes of a source tree:
//   platform           includes only platform
//   platform/testing   platform and itself; included by tests and tools only
//   model              platform, model
//   game (shell, battle, lobby, services)  platform, model, game
//   frontend           platform, frontend; the only folder that includes SDL
//   app                everything but platform/testing (it ships without it)

#include <filesystem>
#include <string>
#include <vector>

struct LayerViolation {
    std::string file;  // relative to the tree's root
    int line = 0;
    std::string include;
    std::string why;

    std::string Describe() const;
};

// The layer a path under src/ belongs to ("platform", "testing", "model",
// "game", "frontend", "app"), empty when it is in none of them.
std::string LayerOf(const std::string& relativePath);
// Every #include of the .h and .cpp files under `root` that crosses a wall.
std::vector<LayerViolation> CheckLayers(const std::filesystem::path& root);
