#pragma once
// Raw input: the queue the front end and the harness feed, and the per-frame
// pointer and key state the game polls.
//
// One pointer: the first finger or the left mouse button. Positions are
// screen pixels with the origin at the bottom left. Events wait in the queue
// until the next frame's pump, where the event system takes them in order.
// A frame takes at most one press or release of the pointer and one edge per
// key; a later edge waits for the next frame, so a press and a release queued
// together still give one frame with "pressed this frame" and a later one
// with "released this frame".

#include <cstddef>
#include <cstdint>

#include "platform/core/math.h"

enum class KeyCode {
    None,
    Escape,  // the back key
    Return,
    Space,
    Backspace,
    Tab,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    BackQuote,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class InputEventType { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, FocusLost };

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    Vector2 position{};           // pointer events
    KeyCode key = KeyCode::None;  // key events
};

// The queue of raw events. Main thread only.
class InputEvents {
  public:
    // Beyond this many waiting events the oldest is dropped (logged once):
    // nothing is draining the queue.
    static constexpr size_t kCapacity = 4096;

    static void PushPointerDown(float x, float y);
    static void PushPointerMove(float x, float y);
    static void PushPointerUp(float x, float y);
    static void PushKeyDown(KeyCode key);
    static void PushKeyUp(KeyCode key);
    // The window lost focus: a press in progress is cancelled.
    static void PushFocusLost();
    // Refuses (logged) pointer positions that are not finite and keys out of range.
    static void Push(const InputEvent& event);

    static size_t pending();
    static const InputEvent* Peek();
    static void Pop();
    static void Clear();
};

// The state of this frame, as the pump left it.
class Input {
  public:
    // Only button 0 (the one pointer) exists; other buttons are never pressed.
    static bool GetMouseButtonDown(int button);  // pressed in this frame
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonUp(int button);    // released in this frame
    // Screen pixels, origin bottom left; z is 0.
    static inline Vector3 mousePosition{};
    // The game takes one touch at a time when off; the one pointer is the
    // first finger either way.
    static inline bool multiTouchEnabled = true;

    static bool GetKeyDown(KeyCode key);  // true in the one frame that took the press
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    static void ResetForTests();

    // Written by the event system's pump.
    static bool pointerHeld();
    static void RecordPointerDown(Vector2 position);
    static void RecordPointerMove(Vector2 position);
    static void RecordPointerUp(Vector2 position);
    static void RecordKeyDown(KeyCode key);
    static void RecordKeyUp(KeyCode key);
};
