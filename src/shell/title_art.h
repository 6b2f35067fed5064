#pragma once
// The title's localised pictures, taken from the sprite registry when the
// component starts and when the screen controller refreshes the title after
// a change of language or insignia style. A component whose object has no
// interface image does nothing.

#include "platform/core/object.h"

class TitleImage : public Behaviour {
  public:
    void Start() override { Refresh(); }
    void Refresh();
};

class TitleStartImage : public Behaviour {
  public:
    void Start() override { Refresh(); }
    void Refresh();
};

class TitleIllustImage1 : public Behaviour {
  public:
    void Start() override { Refresh(); }
    void Refresh();
};

class TitleIllustImage2 : public Behaviour {
  public:
    void Start() override { Refresh(); }
    void Refresh();
};

// The edition word stands at a height that depends on the language's title.
class ZorliImage : public Behaviour {
  public:
    void Start() override { Refresh(); }
    void Refresh();
};
