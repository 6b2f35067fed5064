#pragma once
// The battle field's visible rectangle, from the main camera. On screens wider
// than 9:16 the field keeps a 9:16 width; the full width is kept aside.

#include "platform/core/math.h"
#include "platform/core/process_state.h"

class Camera;

class CameraTools {
  public:
    // The full visible width of the camera, kept when the field's width is capped.
    static inline float widthForException = 0.0f;

    static Rect GetScreenRect();
    // The same from given values (what GetScreenRect reads from the camera).
    static Rect GetScreenRect(float orthographicSize, float aspect, Vector2 center);

    static void ResetStatics() { widthForException = 0.0f; }
};

inline const ProcessState::Registrar kCameraToolsReset("CameraTools",
                                                       [] { CameraTools::ResetStatics(); });
