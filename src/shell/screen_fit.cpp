/*
 * Fits parts of the screen to its width ratio. The ScreenFit functions turn a ratio into scales
 * and sizes without keeping state; each scaler's Scale applies them to its own object. Apart from
 * TitleScaler, the scalers keep the first ratio they read.
 */
#include "shell/screen_fit.h"

#include <algorithm>

#include "model/game_utils.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/rect_transform.h"

float ScreenFit::CurrentRatio() {
    return GameUtils::GetScreenRatio();
}

// Only shrinks: 0.8 gives 0.8 and 1.2 gives 1. TitleScale is the reverse and only grows.
Vector3 ScreenFit::SwapBoardScale(float ratio) {
    const float r = std::min(1.0f, ratio);
    return {r, r, 1.0f};
}

Vector3 ScreenFit::TitleScale(float ratio) {
    const float r = std::max(1.0f, ratio);
    return {r, r, 1.0f};
}

float ScreenFit::TopLeftStandardWidth(float ratio, float standardWidth) {
    return ratio < 0.9f ? kNarrowStandardWidth : standardWidth;
}

// A standard width of 200 gives 160 at ratio 0.8 and stays 200 from ratio 1 up; the height is
// fixed.
Vector2 ScreenFit::TopLeftCellSize(float ratio, float standardWidth) {
    return {std::min(standardWidth, standardWidth * ratio), kTopLeftCellHeight};
}

float ScreenFit::TopLeftLabelWidth(float ratio) {
    return std::min(TopLeftGridScaler::standardTextWidth,
                    TopLeftGridScaler::standardTextWidth * ratio);
}

float RootScaler::ratioWidth() {
    // Read once on first use; a later change of the screen's ratio is not followed.
    if (!ratio_) ratio_ = ScreenFit::CurrentRatio();
    return *ratio_;
}

void RootScaler::Scale() {
    transform().localScale = ScreenFit::RootScale(ratioWidth());
}

float SwapBoardScaler::ratioWidth() {
    if (!ratio_) ratio_ = std::min(1.0f, ScreenFit::CurrentRatio());
    return *ratio_;
}

void SwapBoardScaler::Scale() {
    transform().localScale = ScreenFit::SwapBoardScale(ratioWidth());
}

void TitleScaler::Scale() {
    // Read anew on each call, so calling Scale again picks up a changed ratio.
    ratioWidth = std::max(1.0f, ScreenFit::CurrentRatio());
    transform().localScale = ScreenFit::TitleScale(ratioWidth);
}

float TopLeftGridScaler::ratioWidth() {
    if (!ratio_) ratio_ = ScreenFit::CurrentRatio();
    return *ratio_;
}

void TopLeftGridScaler::Scale() {
    const float ratio = ratioWidth();
    // Must come before the cell size, which uses it. Overwriting the field is harmless on a second
    // call: the ratio is kept, so the same width comes out.
    standardWidth = ScreenFit::TopLeftStandardWidth(ratio, standardWidth);
    if (auto* grid = GetComponent<GridLayoutGroup>())
        grid->cellSize = ScreenFit::TopLeftCellSize(ratio, standardWidth);
    const float labelWidth = ScreenFit::TopLeftLabelWidth(ratio);
    // Labels of active objects only, as the hierarchy query gives them.
    for (Text* label : gameObject().GetComponentsInChildren<Text>()) {
        if (auto* rect = label->GetComponent<RectTransform>()) {
            rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, labelWidth);
        }
    }
}
