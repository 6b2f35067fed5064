#pragma once
// The shell's scene: the sprite registry, the native sprite sizes and, until
// the start-up's title panel exists, the title art on the canvas.

class ScriptCommands;
class Scene;
class SpriteManager;

// Builds the sprite registry (with the current language's pictures) and
// enters every sprite's native size.
SpriteManager& BuildShellScene(Scene& scene);
// The title art of the current language and insignia style on a canvas.
void BuildTitleArt(Scene& scene, const SpriteManager& sprites);
// The script commands of the texts: text, language, insignia.
void RegisterShellCommands(ScriptCommands& commands);
