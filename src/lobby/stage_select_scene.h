#pragma once
// The stage and boss lists' templates: the three popups, the episode cell
// and the boss cell, in the popup table's slots.

class GameObject;
class PopupList;
class Scene;
class UIControlManager;

// StageSelectPopup, MorePopup and BossSelectPopup into their slots.
void FillLobbyPopupSlots(PopupList& list);
GameObject& BuildStartStageButton(Scene& scene, GameObject* parent);
GameObject& BuildBossItem(Scene& scene, GameObject* parent);
GameObject& BuildStageSelectPopup(Scene& scene, GameObject* parent);
GameObject& BuildMorePopup(Scene& scene, GameObject* parent);
GameObject& BuildBossSelectPopup(Scene& scene, GameObject* parent);
