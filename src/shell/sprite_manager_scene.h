#pragma once
// The sprite registry's scene object: the manager with its art filled in and
// every sprite name of the game entered in the shared catalogue.

class GameObject;
class Scene;
class SpriteManager;

// Fills the scene-set fields with the game's art (sprite names and colours).
void ApplySpriteManagerArt(SpriteManager& manager);
// Enters every name the manager holds and the rules build into the catalogue.
void RegisterSpriteNames(const SpriteManager& manager);
// Builds the "SpriteManager" object. A list that the game indexes and that
// falls short stops the build with std::logic_error: such a scene cannot run.
SpriteManager& BuildSpriteManager(Scene& scene, GameObject* parent = nullptr);
