// The enemy block templates, built by code: one per enemy kind.
//
//   Block_<Kind>   Cell, BoxCollider2D tagged "Hitable" (0.9 cells, a boss 2.7)
//     Body         the visual part (the underlings grow and shrink it)
//       Image      the picture, tinted by the hit points; the hit pulse scales it
//       TraitIcon  normal blocks; hidden while the trait is None
//       Number     normal blocks: the hit points
//       GageText   bosses: the hit points with separators
//       HpBarBack  hidden until the block is first hurt
//         HpBarFront

#include <string>

#include "battle/block_image_scaler.h"
#include "battle/cell.h"
#include "battle/constants.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/physics/collider_2d.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/text_mesh.h"

namespace {

constexpr float kBlockSize = 0.9f;
constexpr float kBossSize = 2.7f;
constexpr float kBossPictureScale = 0.8f;  // what the boss picture's scaler gives
// The bar's parts are a plain white rounded sprite, tinted.
constexpr const char* kBarSprite = "button_white";

SpriteRenderer& AddPicture(Scene& scene, GameObject& parent, const char* name, std::string sprite,
                           int sortingOrder) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    auto& r = go.AddComponent<SpriteRenderer>();
    r.sprite = std::move(sprite);
    r.sortingOrder = sortingOrder;
    return r;
}

TextMesh& AddNumber(Scene& scene, GameObject& parent, const char* name, float characterSize) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    auto& mesh = go.AddComponent<TextMesh>();
    mesh.fontSize = 32;
    mesh.characterSize = characterSize;
    mesh.anchor = TextAnchor::MiddleCenter;
    mesh.alignment = TextAlignment::Center;
    mesh.color = Color::white();
    mesh.sortingOrder = 14;
    return mesh;
}

}  // namespace

std::string BlockTemplateName(EnemyType type) {
    return "Block_" + std::string(ToString(type));
}

std::string BlockSpriteName(EnemyType type) {
    return "enemy_" + std::string(ToString(type));
}

GameObject& BuildBlock(Scene& scene, GameObject* parent, EnemyType type) {
    const bool boss = type >= EnemyType::Boss1;
    const float size = boss ? kBossSize : kBlockSize;
    ConstructionScope building(scene);

    GameObject& root = scene.CreateGameObject(BlockTemplateName(type), parent);
    root.tag = std::string(Constants::Hitable);
    auto& box = root.AddComponent<BoxCollider2D>();
    box.size = {size, size};

    GameObject& body = scene.CreateGameObject("Body", &root);
    SpriteRenderer& picture = AddPicture(scene, body, "Image", BlockSpriteName(type), 10);
    if (boss) {
        // The picture's scaler gives it 0.8; the body brings it to the box.
        const float pictureWorld = kBossPictureScale * picture.LocalSize().x;
        const float fit = pictureWorld > 0.0f ? kBossSize / pictureWorld : 1.0f;
        body.transform().localScale = {fit, fit, 1.0f};
        picture.transform().localScale = {kBossPictureScale, kBossPictureScale, 1.0f};
        picture.gameObject().AddComponent<BossBlockImageScaler>();
    } else {
        const float s = BlockImageScale(SpriteSizes::Get(picture.sprite).x);
        picture.transform().localScale = {s, s, 1.0f};
        picture.gameObject().AddComponent<BlockImageScaler>();
    }

    auto& cell = root.AddComponent<Cell>();
    cell.enemyType = type;
    cell.blockType = boss ? BlockType::Boss : BlockType::Normal;
    cell.hitBox = &box;
    cell.body = &body;
    cell.spriteRenderer = &picture;

    // Bar and texts keep a normal block's proportions: a boss body is scaled
    // up, so its parts take the inverse scale.
    const float unit = 1.0f / body.transform().localScale.x;
    const float barWidth = boss ? 1.8f : 0.9f;
    const float barY = boss ? -1.2f * unit : -0.36f;
    // The front is a child of the background, so it hides with it.
    SpriteRenderer& back = AddPicture(scene, body, "HpBarBack", kBarSprite, 12);
    SpriteRenderer& front = AddPicture(scene, back.gameObject(), "HpBarFront", kBarSprite, 13);
    back.transform().localPosition = {0.0f, barY, 0.0f};
    back.transform().localScale = {unit, unit, 1.0f};
    for (SpriteRenderer* bar : {&back, &front}) {
        bar->drawMode = SpriteRenderer::DrawMode::Sliced;
        bar->size = {barWidth, 0.06f};
    }
    back.color = Color(0.1f, 0.1f, 0.1f, 0.8f);
    cell.hpBarBackObj = &back.gameObject();
    cell.hpBarFront = &front;
    if (boss) {
        cell.gageText = &AddNumber(scene, body, "GageText", 1.6f * unit);
    } else {
        SpriteRenderer& icon = AddPicture(scene, body, "TraitIcon", "", 11);
        icon.transform().localPosition = {0.3f, 0.3f, 0.0f};
        icon.transform().localScale = {0.22f, 0.22f, 1.0f};
        icon.gameObject().SetActive(false);
        cell.traitIcon = &icon;
        cell.number = &AddNumber(scene, body, "Number", 1.0f);
    }
    return root;
}

void RegisterBlockTemplates(Scene& scene) {
    ResourceCatalogue::AddSprite(kBarSprite);
    for (int i = 0; i < EnumInfo<EnemyType>::count; ++i) {
        const auto type = static_cast<EnemyType>(i);
        ResourceCatalogue::AddSprite(BlockSpriteName(type));
        scene.RegisterTemplate(BlockTemplateName(type),
                               [type](Scene& s, GameObject* parent) -> GameObject& {
                                   return BuildBlock(s, parent, type);
                               });
    }
}
