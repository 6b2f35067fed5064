#pragma once
// The battle's buttons in the HUD's battle groups: the five weapons, the lock
// and the VIP offer at the lower right, pass, recall and the aiming toggle at
// the lower left (all below the floor line, where a press aims down and is
// cancelled), the quit button at the upper right above the field; the corner
// scalers on the four lower groups.

class GameManager;
class Scene;
class UIControlManager;

void BuildBattleControls(Scene& scene, GameManager& gm, UIControlManager& ui);
