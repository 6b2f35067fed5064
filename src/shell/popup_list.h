#pragma once
// The popup templates by PopupType value. Each folder fills the slots of its
// own popups from its builder; an empty slot opens nothing.

#include <array>
#include <functional>

#include "model/enums_popup.h"
#include "platform/core/object.h"

class GameObject;
class Scene;

class PopupList : public Behaviour {
  public:
    static constexpr int kSlots = 33;
    // Builds one popup of the slot's type under the parent.
    using Builder = std::function<GameObject&(Scene& scene, GameObject* parent)>;
    std::array<Builder, kSlots> popupPrefabs{};

    bool Has(int type) const;
};
