#pragma once
// The scene objects of the effect layer and of the shell pieces it needs:
// the effect manager with its layers and pool, the screen controller's top
// bar, and the sound effect manager. The templates are in effect_prefabs.h.
//
// Build order: BuildUIControlManager, then BuildEffectManager (which lands
// its reward icons on the top bar's counter icons).

class GameObject;
class Scene;
class EffectManager;
class SoundEffectManager;
class UIControlManager;

// The "UIControlManager" object and the "HudCanvas" with the top bar.
UIControlManager& BuildUIControlManager(Scene& scene);
// The "SoundEffectManager" object.
SoundEffectManager& BuildSoundEffectManager(Scene& scene);
// The "EffectManager" object, the "EffectCanvas" with its effect root, and
// the "EffectWorld" with the world layer, the circle's parent and the pool
// "Effect". With `hud`, reward icons fly to its counter icons.
EffectManager& BuildEffectManager(Scene& scene, UIControlManager* hud);
