#pragma once
// Sound clips by resource name. The front end synthesises the sound for each
// name the catalogue knows; headless, a clip is only its name and length.

#include <memory>
#include <string>
#include <string_view>

class AudioClip {
  public:
    // Length of a clip whose length nobody gave.
    static constexpr float kDefaultLength = 1.0f;

    AudioClip(std::string name, float length);

    const std::string& name() const { return name_; }
    float length() const { return length_; }

    // The clip of a catalogued name, the same object on every call (the game
    // compares clips by identity). A name the catalogue does not know gives
    // none and logs once, like every missing resource.
    static std::shared_ptr<const AudioClip> Load(std::string_view name);
    // A clip outside the catalogue (tests, generated sounds). Playing it logs
    // once that the front end has no sound for it, and plays headless anyway.
    static std::shared_ptr<const AudioClip> Create(std::string name, float length = kDefaultLength);
    // The length Load gives a name; the front end sets it from what it made.
    static void SetLength(std::string name, float seconds);

    // Called by every play: a clip the catalogue does not know still plays
    // headless, and says so once per name.
    static void NotePlayed(const AudioClip& clip);

    static void ResetForTests();

  private:
    std::string name_;
    float length_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;
