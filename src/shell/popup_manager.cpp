#include "shell/popup_manager.h"

#include <algorithm>
#include <string>

#include "battle/failed_popup.h"
#include "platform/core/debug.h"
#include "platform/core/scene.h"
#include "platform/tween/tween.h"
#include "shell/popup_list.h"

Popup* PopupManager::ShowPopup(PopupType type) {
    const int t = static_cast<int>(type);
    PopupList* list = popupList.Live();
    if (!list || !list->Has(t)) {
        Debug::LogError("ShowPopup: no popup of type " + std::to_string(t));
        return nullptr;
    }
    if (currentPopup.Live()) {
        TurnOffCurrentPopup();
        ShowLastReservedPopup();
    }
    if (GameObject* dim = background.Live()) {
        dim->SetActive(true);
        dim->SetAsLastSibling();
    }
    Scene& scene = gameObject().scene();
    Handle<GameObject>& spare = spares_[static_cast<size_t>(t)];
    GameObject* kept = spare.Live();
    spare.Reset();
    if (kept) {
        // Joins the stack as a new one would: last, and woken there (only
        // the enable handlers run: it woke when it was made).
        kept->SetParent(popupRoot.Live());
    }
    GameObject& go =
        kept ? *kept
             : scene.Instantiate(list->popupPrefabs[static_cast<size_t>(t)], popupRoot.Live());
    Popup* popup = go.GetComponent<Popup>();
    if (!popup) {
        Debug::LogError("ShowPopup: the template of type " + std::to_string(t) + " is no popup");
        scene.Destroy(&go);
        ShowLastReservedPopup();
        return nullptr;
    }
    currentPopup = Handle<Popup>(popup);
    go.transform().localScale = Vector3{1.0f, 1.0f, 1.0f};
    go.transform().localPosition = Vector3{};
    go.SetAsLastSibling();
    popup->popupType = type;
    popup->TweenOpen();
    reservedPopups.push_back(currentPopup);
    if (type == PopupType::FailedPopup) {
        if (auto* failed = dynamic_cast<FailedPopup*>(popup)) failed->SetResultText();
    }
    return popup;
}

bool PopupManager::HasSpare(PopupType type) const {
    const int t = static_cast<int>(type);
    return t >= 0 && t < PopupList::kSlots && spares_[static_cast<size_t>(t)].Live();
}

GameObject* PopupManager::SpareHolder() {
    if (GameObject* holder = spareHolder_.Live()) return holder;
    GameObject& holder = gameObject().scene().CreateGameObject("PopupSpares", nullptr, false);
    spareHolder_ = holder.handle();
    return &holder;
}

bool PopupManager::KeepSpare(PopupType type) {
    const int t = static_cast<int>(type);
    PopupList* list = popupList.Live();
    GameObject* root = popupRoot.Live();
    if (!list || !list->Has(t) || !root) {
        Debug::LogError("KeepSpare: no popup of type " + std::to_string(t));
        return false;
    }
    Handle<GameObject>& spare = spares_[static_cast<size_t>(t)];
    if (spare.Live()) return true;
    GameObject* holder = SpareHolder();
    Scene& scene = gameObject().scene();
    GameObject& go = scene.Instantiate(list->popupPrefabs[static_cast<size_t>(t)], holder);
    Popup* popup = go.GetComponent<Popup>();
    if (!popup) {
        Debug::LogError("KeepSpare: the template of type " + std::to_string(t) + " is no popup");
        scene.Destroy(&go);
        return false;
    }
    // Woken once under the root and put back to sleep, with the popup's own
    // handlers off: its parts connect themselves now, and the popup's enable
    // and disable (which set battle flags) run only when it is shown.
    popup->SetEnabled(false);
    go.SetParent(root);
    go.SetParent(holder);
    popup->SetEnabled(true);
    // The stack and the root get their room now too.
    if (reservedPopups.capacity() < reservedPopups.size() + 4)
        reservedPopups.reserve(reservedPopups.size() + 8);
    root->ReserveChildren(root->childCount() + 4);
    spare = go.handle();
    return true;
}

void PopupManager::HideCurrentPopup() {
    if (GameObject* dim = background.Live()) dim->SetActive(false);
    if (Popup* p = currentPopup.Live()) {
        std::erase(reservedPopups, currentPopup);
        // Its scale-in ends with it: a late DoAfterTweenOpen would act on a
        // popup that is gone.
        Tween::KillTarget(p->gameObject());
        gameObject().scene().Destroy(&p->gameObject());
    }
    currentPopup.Reset();
    ShowLastReservedPopup();
}

void PopupManager::TurnOffCurrentPopup() {
    if (Popup* p = currentPopup.Live()) p->gameObject().SetActive(false);
    currentPopup.Reset();
}

void PopupManager::ShowLastReservedPopup() {
    // A popup destroyed by other means leaves the list with it.
    std::erase_if(reservedPopups, [](const Handle<Popup>& h) { return !h.Live(); });
    if (reservedPopups.empty()) return;
    if (GameObject* dim = background.Live()) {
        dim->SetActive(true);
        dim->SetAsLastSibling();
    }
    currentPopup = reservedPopups.back();
    if (Popup* p = currentPopup.Live()) {
        p->gameObject().SetActive(true);
        p->gameObject().SetAsLastSibling();
    }
}

void PopupManager::HideAllPopups() {
    while (currentPopup.Live()) HideCurrentPopup();
}

bool PopupManager::HasPopup() const {
    return currentPopup.Live() != nullptr;
}

PopupType PopupManager::TopType() const {
    Popup* p = currentPopup.Live();
    return p ? p->popupType : PopupType::FailedPopup;
}
