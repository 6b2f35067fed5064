#pragma once
// A decoration scattered on the battle background; picks its sprite by the
// stage when it starts.

#include "platform/core/handle.h"
#include "platform/core/object.h"

class SpriteRenderer;

class Deco : public Behaviour {
  public:
    Handle<SpriteRenderer> spriteRenderer;

    void Awake() override;
    void Start() override;
};
