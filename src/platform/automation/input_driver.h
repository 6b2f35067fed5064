#pragma once
// Pointer and key input for the headless runner and tests. Every action
// queues raw events as the front end would and runs the frames that take
// them, so the game sees exactly what a player's input would give it:
//   PressAt, MoveTo, ReleaseAt, LoseFocus  one frame each
//   Tap(path)     press and release at the centre of the object, two frames
//   Drag(a, b)    press on a, moveFrames moves to b, release on b
//   Swipe(...)    the same between screen points
//   KeyBack()     the back key: down in one frame, up in the next
// Points are screen pixels, origin bottom left. An object given by path is
// an interface element (the centre of its rect) or a world object (its
// position through the main camera). An event system is made when the
// scene has none.

#include <functional>
#include <optional>
#include <string_view>

#include "platform/core/engine.h"

class InputDriver {
  public:
    using StepFrames = std::function<void(int frames)>;

    InputDriver(Engine& engine, StepFrames step);

    int moveFrames = 5;

    // False (logged) when the object is missing or inactive, or when another
    // element covers its centre (the tap still happens: it lands on that one).
    bool Tap(std::string_view path);
    // False (logged) when either object is missing or inactive.
    bool Drag(std::string_view fromPath, std::string_view toPath);
    void Swipe(float x1, float y1, float x2, float y2);
    void PressAt(float x, float y);
    void MoveTo(float x, float y);
    void ReleaseAt(float x, float y);
    void KeyBack();
    void LoseFocus();

    // The screen point a tap on the object would use.
    std::optional<Vector2> ScreenPointOf(std::string_view path);
    // The topmost element a press at the point would hit.
    GameObject* ElementAt(float x, float y);

  private:
    void Push(void (*push)(float, float), float x, float y);
    void EnsureEventSystem();

    Engine& engine_;
    StepFrames step_;
};
