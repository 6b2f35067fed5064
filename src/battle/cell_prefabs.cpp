// The enemy block templates, built by code: one per enemy kind.

#include <string>

#include "battle/cell.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/text_mesh.h"

std::string BlockTemplateName(EnemyType type) {
    return "Block_" + std::string(ToString(type));
}

std::string BlockSpriteName(EnemyType type) {
    return "enemy_" + std::string(ToString(type));
}

GameObject& BuildBlock(Scene& scene, GameObject* parent, EnemyType type) {
    GameObject& root = scene.CreateGameObject(BlockTemplateName(type), parent);
    (void)root;
    return root;
}

void RegisterBlockTemplates(Scene& scene) {
    for (int i = 0; i < EnumInfo<EnemyType>::count; ++i) {
        const auto type = static_cast<EnemyType>(i);
        ResourceCatalogue::AddSprite(BlockSpriteName(type));
        scene.RegisterTemplate(BlockTemplateName(type),
                               [type](Scene& s, GameObject* parent) -> GameObject& {
                                   return BuildBlock(s, parent, type);
                               });
    }
}
