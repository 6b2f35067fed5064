#pragma once
// Fitting the interface, laid out for a 1080 x 1920 portrait basis, to the
// screen's aspect ratio. R = 1920 x screen width / screen height / 1080: 1 on
// a 9:16 screen, below 1 on taller screens, above 1 on wider ones. No notch
// or safe-area offset is applied anywhere.

#include <optional>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"

class ScreenFit {
  public:
    ScreenFit() = delete;

    static constexpr float basisWidth = 1080.0f;
    static constexpr float basisHeight = 1920.0f;

    // The ratio of the current screen (GameUtils::GetScreenRatio).
    static float CurrentRatio();

    static Vector3 RootScale(float ratio) { return {ratio, 1.0f, 1.0f}; }
    // The swap board shrinks on taller screens and never grows.
    static Vector3 SwapBoardScale(float ratio);
    // The title grows on wider screens and never shrinks.
    static Vector3 TitleScale(float ratio);
    // The top-left grid: a narrower standard cell below R 0.9.
    static float TopLeftStandardWidth(float ratio, float standardWidth);
    static Vector2 TopLeftCellSize(float ratio, float standardWidth);
    static float TopLeftLabelWidth(float ratio);

    static constexpr float kNarrowStandardWidth = 196.0f;
    static constexpr float kTopLeftCellHeight = 140.0f;
};

// The interface root: scaled (R, 1, 1) when it wakes.
class RootScaler : public Behaviour {
  public:
    static constexpr float basisWidth = ScreenFit::basisWidth;
    static constexpr float basisHeight = ScreenFit::basisHeight;
    // Computed at the first use of the class; a later change of the screen is not followed.
    static float ratioWidth();

    void Awake() override { Scale(); }
    void Scale();
    static void ResetForTests() { ratio_.reset(); }

  private:
    static inline std::optional<float> ratio_;
};

// The lobby's swap board: scaled (r, r, 1), r = min(1, R).
class SwapBoardScaler : public Behaviour {
  public:
    static constexpr float basisWidth = ScreenFit::basisWidth;
    static constexpr float basisHeight = ScreenFit::basisHeight;
    static float ratioWidth();  // R, at most 1; computed at the first use

    void Awake() override { Scale(); }
    void Scale();
    static void ResetForTests() { ratio_.reset(); }

  private:
    static inline std::optional<float> ratio_;
};

// The title: scaled (r, r, 1), r = max(1, R), computed at every wake.
class TitleScaler : public Behaviour {
  public:
    static constexpr float basisWidth = ScreenFit::basisWidth;
    static constexpr float basisHeight = ScreenFit::basisHeight;
    static inline float ratioWidth = 1.0f;

    void Awake() override { Scale(); }
    void Scale();
};

// The top-left counter grid: narrower cells and labels on tall screens.
class TopLeftGridScaler : public Behaviour {
  public:
    static constexpr float basisWidth = ScreenFit::basisWidth;
    static constexpr float basisHeight = ScreenFit::basisHeight;
    static constexpr float standardTextWidth = 300.0f;
    static float ratioWidth();  // computed at the first use

    float standardWidth = 220.0f;

    void Awake() override { Scale(); }
    void Scale();
    static void ResetForTests() { ratio_.reset(); }

  private:
    static inline std::optional<float> ratio_;
};

// The ratios are taken at first use, so a new process measures its screen
// again. Registered from the header, beside the fields it resets.
inline const ProcessState::Registrar kScreenFitReset("Screen fit ratios", [] {
    RootScaler::ResetForTests();
    SwapBoardScaler::ResetForTests();
    TopLeftGridScaler::ResetForTests();
    TitleScaler::ratioWidth = 1.0f;
});
