/*
 * Holds raw input in two stages: a bounded queue of events, and the pointer and key state that
 * game code polls. The Push functions check an event and append it; a consumer reads it with Peek,
 * removes it with Pop and reports it through the Record functions, which update the state. Nothing
 * here moves events from the queue to the state by itself. Presses and releases are stored as
 * frame stamps, so they expire when the frame count advances and need no clearing step.
 */
#include "platform/ui/input.h"

#include <array>
#include <cmath>
#include <deque>
#include <string>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/process_state.h"

namespace {
// The static reference is bound on the first call, so the ProcessState lookup by name happens
// once.
std::deque<InputEvent>& Queue() {
    static auto& q = ProcessState::Hold<std::deque<InputEvent>>("Input queue");
    return q;
}
bool g_warnedFull = false;

// An edge belongs to the frame (of the engine) that took it.
struct Edge {
    const Engine* engine = nullptr;
    uint64_t frame = 0;
    // Marked at frame 41, this holds throughout frame 41 and fails from 42 on. The engine is
    // compared too, so an equal frame count in another engine does not match. An edge never marked
    // has a null engine and is false.
    bool Now() const {
        return engine && Engine::HasCurrent() && &Engine::Current() == engine &&
               Engine::Current().frameCount() == frame;
    }
    // Without a current engine there is no frame to stamp, so the edge stays as it was; the Record
    // functions still update the held flag.
    void Mark() {
        if (!Engine::HasCurrent()) return;
        engine = &Engine::Current();
        frame = engine->frameCount();
    }
};

struct PointerState {
    bool held = false;
    Edge down, up;
};
struct KeyState {
    bool held = false;
    Edge down, up;
};

PointerState g_pointer;
std::array<KeyState, static_cast<size_t>(KeyCode::Count)> g_keys;

// Guards the array index in Key(). None is refused as well, so slot 0 of g_keys stays unused.
bool ValidKey(KeyCode key) {
    return key > KeyCode::None && key < KeyCode::Count;
}
KeyState& Key(KeyCode key) {
    return g_keys[static_cast<size_t>(key)];
}
}  // namespace

void InputEvents::PushPointerDown(float x, float y) {
    Push({InputEventType::PointerDown, {x, y}, KeyCode::None});
}
void InputEvents::PushPointerMove(float x, float y) {
    Push({InputEventType::PointerMove, {x, y}, KeyCode::None});
}
void InputEvents::PushPointerUp(float x, float y) {
    Push({InputEventType::PointerUp, {x, y}, KeyCode::None});
}
void InputEvents::PushKeyDown(KeyCode key) {
    Push({InputEventType::KeyDown, {}, key});
}
void InputEvents::PushKeyUp(KeyCode key) {
    Push({InputEventType::KeyUp, {}, key});
}
void InputEvents::PushFocusLost() {
    Push({InputEventType::FocusLost, {}, KeyCode::None});
}

// Checks come before the queue is touched, so a refused event cannot push out a waiting one.
void InputEvents::Push(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::PointerDown:
        case InputEventType::PointerMove:
        case InputEventType::PointerUp:
            if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) {
                Debug::LogError("Pointer event with a position that is not a number dropped");
                return;
            }
            break;
        case InputEventType::KeyDown:
        case InputEventType::KeyUp:
            if (!ValidKey(event.key)) {
                Debug::LogError("Key event for unknown key " +
                                std::to_string(static_cast<int>(event.key)) + " dropped");
                return;
            }
            break;
        case InputEventType::FocusLost:
            break;
    }
    auto& q = Queue();
    if (q.size() >= kCapacity) {
        if (!g_warnedFull) {
            g_warnedFull = true;
            Debug::LogWarning(
                "Input queue full (no event system is taking events); dropping the oldest");
        }
        // Makes room before the append, so the size never goes above kCapacity. The front element
        // dies here, and with it a pointer obtained earlier from Peek().
        q.pop_front();
    }
    q.push_back(event);
}

size_t InputEvents::pending() {
    return Queue().size();
}
// The pointer refers to the element inside the queue: copy the event before calling Pop() or
// Clear().
const InputEvent* InputEvents::Peek() {
    return Queue().empty() ? nullptr : &Queue().front();
}
void InputEvents::Pop() {
    if (!Queue().empty()) Queue().pop_front();
}
// Also rearms the warning, so a queue that fills up again is logged again.
void InputEvents::Clear() {
    Queue().clear();
    g_warnedFull = false;
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && g_pointer.down.Now();
}
bool Input::GetMouseButton(int button) {
    return button == 0 && g_pointer.held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && g_pointer.up.Now();
}

bool Input::GetKeyDown(KeyCode key) {
    return ValidKey(key) && Key(key).down.Now();
}
bool Input::GetKey(KeyCode key) {
    return ValidKey(key) && Key(key).held;
}
bool Input::GetKeyUp(KeyCode key) {
    return ValidKey(key) && Key(key).up.Now();
}

// Resets the polled state only; events still waiting in the queue stay there until Clear() or
// Pop().
void Input::ResetForTests() {
    g_pointer = {};
    g_keys = {};
    mousePosition = {};
    multiTouchEnabled = true;
}

namespace {
const ProcessState::Registrar kReset("Input", [] {
    Input::ResetForTests();
    g_warnedFull = false;
});
}

bool Input::pointerHeld() {
    return g_pointer.held;
}

void Input::RecordPointerDown(Vector2 position) {
    mousePosition = Vector3(position.x, position.y, 0.0f);
    g_pointer.held = true;
    g_pointer.down.Mark();
}

void Input::RecordPointerMove(Vector2 position) {
    mousePosition = Vector3(position.x, position.y, 0.0f);
}

// The down edge is left in place, so a release recorded in the same frame as its press leaves both
// edges true for that frame.
void Input::RecordPointerUp(Vector2 position) {
    mousePosition = Vector3(position.x, position.y, 0.0f);
    g_pointer.held = false;
    g_pointer.up.Mark();
}

// A repeated key down without a key up between marks a fresh edge, since held is not checked here.
void Input::RecordKeyDown(KeyCode key) {
    if (!ValidKey(key)) return;
    Key(key).held = true;
    Key(key).down.Mark();
}

void Input::RecordKeyUp(KeyCode key) {
    if (!ValidKey(key)) return;
    Key(key).held = false;
    Key(key).up.Mark();
}
