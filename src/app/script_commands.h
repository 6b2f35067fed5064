#pragma once
// The rows of the headless runner's command table. The README's command
// table lists every name registered here and by the subsystems
// (tests/app checks it).

class InputDriver;
class Scene;
class ScriptCommands;
class ScriptRunner;

// frames, wait, utc, seed, pause, focus, quit, dump, and dump engine.
void AddRunnerCommands(ScriptRunner& runner);
// tap, drag, swipe, press, move, release, key; dump scene.
void AddInputCommands(ScriptCommands& commands, InputDriver& input, Scene& scene);
// set, and dump state.
void AddPlayerStateCommands(ScriptCommands& commands);
