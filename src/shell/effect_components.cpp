/*
 * Runs the looks and lifetimes of effect objects. Banners and self-ending effects pair fade tweens
 * with a routine that waits a fixed time and destroys the object; the two are not linked, so their
 * durations must be changed together. The floating texts never destroy themselves, since they
 * belong to a pool: those whose look changes save the template's in Awake and restore it in
 * OnEnable, before their tweens start.
 */
#include "shell/effect_components.h"

#include <string>

#include "platform/core/scene.h"
#include "platform/tween/tween.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite_renderer.h"
#include "platform/ui/text_mesh.h"
#include "shell/effect_manager.h"

namespace {

constexpr float kBannerAlpha = 0.8f;
constexpr float kDriftUp = 0.02f;
constexpr float kDriftDelay = 0.5f;
constexpr float kDriftSeconds = 0.5f;

// The drift of the critical-hit and in-game texts.
void DriftUp(Transform& transform, float delay) {
    // A relative move lets the text rise from wherever it was spawned instead of to a fixed
    // height.
    Tween::LocalMoveY(transform, kDriftUp, kDriftSeconds).SetRelative().SetDelay(delay);
}

}  // namespace

// ------------------------------------------------------------ TextEffect

void TextEffect::SetText(std::string_view str, float duration) {
    this->duration = duration;
    if (Text* label = text.Live()) label->text.assign(str);
    if (auto* bg = GetComponent<Image>()) {
        // With a duration of 0.7 the background holds until 0.7 s and has faded at 1.4 s, the
        // moment the routine below removes the banner.
        Sequence::Create().AppendInterval(duration).Append(
            DoFade(*bg, 0.0f, duration).SetEase(Ease::OutQuad));
    }
    StartRoutine(processRemove(2.0f * duration));
}

void TextEffect::SetBgColor(Color color) {
    bgColor = color;
    if (auto* bg = GetComponent<Image>()) bg->color = color.WithAlpha(kBannerAlpha);
}

Routine TextEffect::processRemove(float seconds) {
    co_await WaitSeconds(seconds);
    gameObject().scene().Destroy(&gameObject());
}

// ------------------------------------------------------------ TextEffectWithBlocker

void TextEffectWithBlocker::SetText(std::string_view str) {
    if (Text* label = text.Live()) label->text.assign(str);
}

void TextEffectWithBlocker::SetBgColor(Color color) {
    if (Image* bg = image.Live()) bg->color = color.WithAlpha(kBannerAlpha);
}

void TextEffectWithBlocker::RemoveSelfSoft() {
    if (Text* label = text.Live()) DoFade(*label, 0.0f, 0.7f);
    if (Image* bg = image.Live()) DoFade(*bg, 0.0f, 0.7f);
    if (auto* blocker = GetComponent<Image>()) DoFade(*blocker, 0.0f, 0.8f);
    StartRoutine(processRemoveSoft());
}

Routine TextEffectWithBlocker::processRemoveSoft() {
    // Must not be shorter than the longest fade started in RemoveSelfSoft, the blocker's 0.8 s, or
    // that fade would be cut off.
    co_await WaitSeconds(0.8f);
    gameObject().scene().Destroy(&gameObject());
}

// ------------------------------------------------------------ floating texts

void CriticalEffect::OnEnable() {
    DriftUp(transform(), kDriftDelay);
}

void IngameTextEffect::Bind() {
    text = GetComponentInChildren<TextMesh>(true);
}

void IngameTextEffect::Awake() {
    Bind();
    if (TextMesh* mesh = text.Live()) {
        // Taken once, before a caller's text and colour are written over the mesh, so later spawns
        // can return to it.
        templateText_ = mesh->text;
        templateColor_ = mesh->color;
    }
}

void IngameTextEffect::OnEnable() {
    Bind();
    if (TextMesh* mesh = text.Live()) {
        mesh->text = templateText_;
        mesh->color = templateColor_;
    }
    DriftUp(transform(), kDriftDelay);
}

void GoldEffect::Bind() {
    text = GetComponentInChildren<TextMesh>(true);
    sprite = GetComponentInChildren<SpriteRenderer>(true);
}

void GoldEffect::Awake() {
    Bind();
    if (TextMesh* mesh = text.Live()) {
        templateText_ = mesh->text;
        templateColor_ = mesh->color;
    }
    if (SpriteRenderer* icon = sprite.Live()) templateSprite_ = icon->sprite;
}

void GoldEffect::OnEnable() {
    // A spawn from the pool starts from the template's state, so nothing of
    // an earlier reward (its number, icon, fade or size) shows again.
    Bind();
    transform().localScale = Vector3::zero();
    // Grown by 0.3 s, still until 1.0 s, then fading and rising until 1.5 s. The spawner must
    // leave the effect out at least that long.
    Tween::Scale(transform(), kShownScale, 0.3f);
    TextMesh* mesh = text.Live();
    SpriteRenderer* icon = sprite.Live();
    if (mesh) {
        mesh->text = templateText_;
        // Full alpha gives the fade below the same start whatever alpha the template has.
        mesh->color = templateColor_.WithAlpha(1.0f);
        DoFade(*mesh, 0.0f, 0.5f).SetDelay(1.0f);
    }
    if (icon) {
        icon->sprite = templateSprite_;
        icon->color = Color::white();
        DoFade(*icon, 0.0f, 0.5f).SetDelay(1.0f);
    }
    Tween::LocalMoveY(transform(), kDriftUp, 0.5f).SetRelative().SetDelay(1.0f);
}

// ------------------------------------------------------------ self-ending effects

void ExplosionEffect::Start() {
    StartRoutine(processDestroy());
}

Routine ExplosionEffect::processDestroy() {
    co_await WaitSeconds(kLifetime);
    gameObject().scene().Destroy(&gameObject());
}

void FastEffect::Start() {
    // InQuad keeps the sprites visible early on: halfway through the second only a quarter of the
    // fade is done.
    for (SpriteRenderer* sprite : gameObject().GetComponentsInChildren<SpriteRenderer>())
        DoFade(*sprite, 0.0f, kLifetime).SetEase(Ease::InQuad);
    StartRoutine(processRemove());
}

Routine FastEffect::processRemove() {
    co_await WaitSeconds(kLifetime);
    RemoveSelf();
}

void FastEffect::RemoveSelf() {
    if (EffectManager::HasInstance()) {
        EffectManager* manager = EffectManager::Instance();
        // The handle is cleared only if it still names this object, so a leftover effect cannot
        // drop the handle to a newer one.
        if (manager->fastEffect.Get() == &gameObject()) manager->fastEffect.Reset();
    }
    // RemoveSelf is public and also called by the routine, so the object may already be destroyed
    // here.
    if (!gameObject().destroyed()) gameObject().scene().Destroy(&gameObject());
}
