#pragma once
// Label components that take their text from the text tables.

#include <string>

#include "platform/core/object.h"

// A label showing the text of one key in the current language. A key with
// no text leaves the label as it is.
class LocalizedText : public Behaviour {
  public:
    std::string localizedText;  // the key

    void Start() override { Refresh(); }
    // Again after a change of language (settings, choosers, the lobby's refresh).
    void Refresh();
};

// "ver." and the app's version.
class AppVersionText : public Behaviour {
  public:
    void Start() override;
};

// Looks up its label when it starts and shows nothing of its own.
class CommonDebugText : public Behaviour {
  public:
    void Start() override;
};
