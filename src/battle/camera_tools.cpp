/*
 * Computes the world rectangle the battle field may use.
 */
#include "battle/camera_tools.h"

#include <algorithm>

#include "platform/ui/camera.h"

Rect CameraTools::GetScreenRect(float orthographicSize, float aspect, Vector2 center) {
    const float h = 2.0f * orthographicSize;
    // The uncapped width is kept first: size 5 at aspect 0.75 stores 7.5, while the returned
    // rectangle is 10 * 0.5625 = 5.625 wide.
    widthForException = h * aspect;
    const float w = h * std::min(0.5625f, aspect);
    return Rect{center.x - w * 0.5f, center.y - h * 0.5f, w, h};
}

Rect CameraTools::GetScreenRect() {
    Camera* camera = Camera::main();
    // Without a camera, a default 9:16 view at the origin is used.
    if (!camera) return GetScreenRect(Camera::kDefaultOrthographicSize, 0.5625f, {});
    const Vector3 p = camera->transform().position();
    return GetScreenRect(camera->usableOrthographicSize(), camera->aspect(), {p.x, p.y});
}
