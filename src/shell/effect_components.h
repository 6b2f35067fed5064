#pragma once
// The components on the effect templates: banner labels, the floating
// texts' drift and fade, and the self-ending battle effects.
//
// Pooled effects come back from the pool exactly as new: each floating text
// puts its scale, place and colours back when it is spawned again. A reused
// instance gets fresh handles, so the pooled ones find their parts again
// each time they are enabled.

#include <string>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class Image;
class Text;
class TextMesh;
class SpriteRenderer;

// A timed banner: its object carries the background image, `text` the label.
class TextEffect : public Behaviour {
  public:
    Handle<Text> text;
    // As asked for, for the dumps: the seconds it stays and its colour.
    float duration = 0.0f;
    Color bgColor{};

    // Shows `str`; the background stays `duration`, then fades out over the
    // same time while the label stays, and the banner is destroyed after
    // twice the duration.
    void SetText(std::string_view str, float duration);
    // The background takes the colour with its alpha replaced by 0.8.
    void SetBgColor(Color color);

  private:
    Routine processRemove(float seconds);
};

// The blocking banner: its object carries a full-screen image that takes
// the touches; `image` is the banner's background and `text` its label.
class TextEffectWithBlocker : public Behaviour {
  public:
    Handle<Text> text;
    Handle<Image> image;

    void SetText(std::string_view str);
    void SetBgColor(Color color);
    // Label and background fade out over 0.7 s, the blocker over 0.8 s, then
    // the banner is destroyed.
    void RemoveSelfSoft();

  private:
    Routine processRemoveSoft();
};

// The critical-hit text: after 0.5 s it drifts up by 0.02 over 0.5 s.
class CriticalEffect : public Behaviour {
  public:
    void OnEnable() override;
};

// A text of the caller's choice; moves as the critical-hit text does.
class IngameTextEffect : public Behaviour {
  public:
    Handle<TextMesh> text;

    void Awake() override;
    void OnEnable() override;

  private:
    void Bind();
    std::string templateText_;
    Color templateColor_{};
};

// The reward number of a destroyed block: grows from 0 to 0.12 over 0.3 s,
// then after 1 s fades and drifts up over 0.5 s.
class GoldEffect : public Behaviour {
  public:
    Handle<TextMesh> text;
    Handle<SpriteRenderer> sprite;

    static constexpr float kShownScale = 0.12f;

    void Awake() override;
    void OnEnable() override;

  private:
    void Bind();
    std::string templateText_, templateSprite_;
    Color templateColor_{};
};

// Destroys its own object 2 s after it starts. Only created (never pooled)
// effects carry it: destroying a pooled instance would take it from its pool.
class ExplosionEffect : public Behaviour {
  public:
    static constexpr float kLifetime = 2.0f;

    void Start() override;

  private:
    Routine processDestroy();
};

// The fast-forward effect: plays its animation once and removes itself.
class FastEffect : public Behaviour {
  public:
    static constexpr float kLifetime = 1.0f;

    void Start() override;
    // Clears the manager's fastEffect and destroys this effect.
    void RemoveSelf();

  private:
    Routine processRemove();
};
