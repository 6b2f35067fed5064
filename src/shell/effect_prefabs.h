#pragma once
// The effect templates: pooled world effects and floating texts, flying
// reward icons, banners and the single-instance battle effects.

class Scene;

// Template names, short enough to need no heap storage when the pool notes
// what it spawned.
namespace EffectTemplates {
inline constexpr const char* kPortalBlue = "FxPortalBlue";
inline constexpr const char* kMuzzleSpikyPurple = "FxMuzzleSpiky";
inline constexpr const char* kMuzzleRoundPurple = "FxMuzzleRound";
inline constexpr const char* kSwirlyAuraBlue = "FxSwirlyAura";
inline constexpr const char* kSparkleGreen = "FxSparkleGreen";
inline constexpr const char* kCircle = "FxCircle";
inline constexpr const char* kCritical = "FxCritical";
inline constexpr const char* kIngameText = "FxIngameText";
inline constexpr const char* kGoldText = "FxGoldText";
inline constexpr const char* kDiamondFly = "FxDiamondFly";
inline constexpr const char* kGoldFly = "FxGoldFly";
inline constexpr const char* kFast = "FxFast";
inline constexpr const char* kRefreshBalls = "FxRefreshBalls";
inline constexpr const char* kNovaRed = "FxNovaRed";
inline constexpr const char* kClusterRocketRed = "FxClusterRocket";
inline constexpr const char* kExplosion = "FxExplosion";
inline constexpr const char* kTextBanner = "FxTextBanner";
inline constexpr const char* kTextBannerWithBlocker = "FxTextBlocker";
}  // namespace EffectTemplates

// Registers every effect template in the scene (again is harmless).
void RegisterEffectTemplates(Scene& scene);
