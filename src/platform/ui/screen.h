#pragma once
// The size of the game's view in pixels (the letterboxed area on the
// desktop). The front end sets it from the window; tests set it directly.

#include "platform/core/math.h"
#include "platform/core/process_state.h"

class Screen {
  public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    static inline int width = kDefaultWidth;
    static inline int height = kDefaultHeight;

    // Refuses a size that is not positive (logged) and keeps the current one.
    static bool SetResolution(int w, int h);
    // The size the engine computes with: a non-positive field written
    // directly is replaced by the default size (logged once).
    static Vector2 Size();
    static float Aspect();
    static void ResetForTests();
};

// Registered from the header, beside the fields it resets.
inline const ProcessState::Registrar kScreenReset("Screen", [] { Screen::ResetForTests(); });
