#include "shell/popup_manager.h"

#include "battle/game_manager.h"
#include "platform/core/scene.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

void Popup::TweenOpen() {
    transform().localScale = Vector3{0.0f, 0.0f, 0.0f};
    Handle<Popup> self(this);
    Tween::Scale(transform(), 1.0f, 0.1f).OnComplete([self] {
        if (Popup* p = self.Get()) p->DoAfterTweenOpen();
    });
}

void Popup::OnClickClose() {
    GameManager::isAfterButtonClicked = true;
    // The click sound comes with the button sounds.
    if (PopupManager* m = PopupManager::Instance()) m->HideCurrentPopup();
}

Popup* PopupManager::ShowPopup(PopupType type) {
    if (currentPopup) {
        TurnOffCurrentPopup();
        ShowLastReservedPopup();
    }
    if (GameObject* dim = background.Get()) {
        dim->SetActive(true);
        dim->SetAsLastSibling();
    }
    GameObject& go = BuildPlaceholderPopup(gameObject().scene(), popupRoot.Get(), type);
    go.transform().localScale = Vector3{1.0f, 1.0f, 1.0f};
    go.transform().localPosition = Vector3{};
    go.SetAsLastSibling();
    Popup* popup = go.GetComponent<Popup>();
    currentPopup = Handle<Popup>(popup);
    popup->popupType = type;
    popup->TweenOpen();
    reservedPopups.push_back(currentPopup);
    return popup;
}

void PopupManager::TurnOffCurrentPopup() {
    if (Popup* p = currentPopup.Get()) p->gameObject().SetActive(false);
    currentPopup.Reset();
}

void PopupManager::ShowLastReservedPopup() {
    std::erase_if(reservedPopups, [](const Handle<Popup>& h) { return !h.Get(); });
    if (reservedPopups.empty()) return;
    if (GameObject* dim = background.Get()) {
        dim->SetActive(true);
        dim->SetAsLastSibling();
    }
    currentPopup = reservedPopups.back();
    if (Popup* p = currentPopup.Get()) {
        p->gameObject().SetActive(true);
        p->gameObject().SetAsLastSibling();
    }
}

void PopupManager::HideCurrentPopup() {
    if (GameObject* dim = background.Get()) dim->SetActive(false);
    if (Popup* p = currentPopup.Get()) {
        std::erase(reservedPopups, currentPopup);
        gameObject().scene().Destroy(&p->gameObject());
    }
    currentPopup.Reset();
    ShowLastReservedPopup();
}

void PopupManager::HideAllPopups() {
    for (int guard = 0; guard < 64 && HasPopup(); ++guard) HideCurrentPopup();
}

bool PopupManager::HasPopup() const {
    return currentPopup.Get() != nullptr;
}

PopupType PopupManager::TopType() const {
    Popup* p = currentPopup.Get();
    return p ? p->popupType : PopupType::FailedPopup;
}

GameObject& PopupManager::BuildPlaceholderPopup(Scene& scene, GameObject* parent, PopupType type) {
    ConstructionScope scope(scene);
    GameObject& go = scene.CreateGameObject(std::string(ToString(type)), parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = {0.1f, 0.35f};
    rt.anchorMax = {0.9f, 0.65f};
    rt.sizeDelta = {0.0f, 0.0f};
    auto& img = go.AddComponent<Image>();
    img.color = Color(0.15f, 0.18f, 0.15f, 0.95f);
    go.AddComponent<Popup>();
    GameObject& label = scene.CreateGameObject("Name", &go);
    auto& lrt = label.AddComponent<RectTransform>();
    lrt.anchorMin = {0.0f, 0.0f};
    lrt.anchorMax = {1.0f, 1.0f};
    auto& text = label.AddComponent<Text>();
    text.text = std::string(ToString(type));
    text.fontSize = 64;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = Color::white();
    return go;
}

PopupManager& BuildPopupManager(Scene& scene, GameObject& canvas) {
    ConstructionScope scope(scene);
    GameObject& layer = scene.CreateGameObject("PopupLayer", &canvas);
    auto& lrt = layer.AddComponent<RectTransform>();
    lrt.anchorMin = {0.0f, 0.0f};
    lrt.anchorMax = {1.0f, 1.0f};
    GameObject& dim = scene.CreateGameObject("Dimmer", &layer, false);
    auto& drt = dim.AddComponent<RectTransform>();
    drt.anchorMin = {0.0f, 0.0f};
    drt.anchorMax = {1.0f, 1.0f};
    auto& dimg = dim.AddComponent<Image>();
    dimg.color = Color(0.0f, 0.0f, 0.0f, 0.6f);
    auto& manager = layer.AddComponent<PopupManager>();
    manager.popupRoot = layer.handle();
    manager.background = dim.handle();
    return manager;
}
