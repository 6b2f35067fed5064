#pragma once
// The shell's scene: the sprite registry and the native sprite sizes.

class ScriptCommands;
class Scene;
class SpriteManager;

// Builds the sprite registry (with the current language's pictures) and
// enters every sprite's native size.
SpriteManager& BuildShellScene(Scene& scene);
// The script commands of the texts: text, language, insignia.
void RegisterShellCommands(ScriptCommands& commands);
