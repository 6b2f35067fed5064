#pragma once
// The templates of the enlist button, the removal button and their two
// popups, and the lobby's popup slots they fill.

class GameObject;
class PopupList;
class Scene;

GameObject& BuildEnlistButton(Scene& scene, GameObject* parent);
GameObject& BuildRemoveInsigniaButton(Scene& scene, GameObject* parent);
GameObject& BuildRemoveInsigniaPopup(Scene& scene, GameObject* parent);
GameObject& BuildRankUnlockPopup(Scene& scene, GameObject* parent);

// The slots RemoveInsigniaPopup and RankUnlockPopup.
void FillEnlistPopupSlots(PopupList& list);
