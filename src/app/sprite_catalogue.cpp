#include "app/sprite_catalogue.h"

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "shell/sprite_manager_scene.h"

std::vector<std::string> AllSpriteNames() {
    if (ResourceCatalogue::sprites().empty()) {
        // The sprite registry enters every name the game draws when it is built.
        Engine engine;
        BuildSpriteManager(engine.scene());
    }
    return {ResourceCatalogue::sprites().begin(), ResourceCatalogue::sprites().end()};
}
