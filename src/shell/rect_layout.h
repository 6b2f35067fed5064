#pragma once
// The rectangle every scene builder of the shell gives its objects.

#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

inline RectTransform& AddRect(GameObject& go, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                              Vector2 pos = {}, Vector2 pivot = {0.5f, 0.5f}) {
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.sizeDelta = size;
    rt.anchoredPosition = pos;
    return rt;
}
