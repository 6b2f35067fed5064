#include "lobby/enlist_prefabs.h"

#include "platform/core/scene.h"
#include "shell/popup_list.h"

GameObject& BuildEnlistButton(Scene& scene, GameObject* parent) {
    return scene.CreateGameObject("EnlistButton", parent);
}
GameObject& BuildRemoveInsigniaButton(Scene& scene, GameObject* parent) {
    return scene.CreateGameObject("RemoveInsigniaButton", parent);
}
GameObject& BuildRemoveInsigniaPopup(Scene& scene, GameObject* parent) {
    return scene.CreateGameObject("RemoveInsigniaPopup", parent);
}
GameObject& BuildRankUnlockPopup(Scene& scene, GameObject* parent) {
    return scene.CreateGameObject("RankUnlockPopup", parent);
}
void FillEnlistPopupSlots(PopupList&) {}
