/*
 * Shows how many entries of the item levels list are left: enabling finds the text and takes the
 * total, then Init shows it in full and Refresh subtracts the turn.
 */
#include "battle/insignia_count.h"

#include "model/game_data_manager.h"
#include "platform/ui/text_mesh.h"

std::string InsigniaCount::FormatCount(int left, int all) {
    return std::to_string(left) + " / " + std::to_string(all);
}

void InsigniaCount::Awake() {
    if (TextMesh* t = GetComponentInChildren<TextMesh>(true)) textMesh = Handle<TextMesh>(t);
}

void InsigniaCount::OnEnable() {
    // A pool's reuse gives the parts new handles: find the text again.
    Awake();
    maxCount = static_cast<int>(GameDataManager::GetItemLevelsList().size());
}

void InsigniaCount::Init() {
    SetText(maxCount);
}

void InsigniaCount::Refresh(int nTurn) {
    // With maxCount 20 and nTurn 3 the text becomes "17 / 20".
    SetText(maxCount - nTurn);
}

void InsigniaCount::SetText(int left) {
    if (TextMesh* t = textMesh.Get()) t->text = FormatCount(left, maxCount);
}

std::string InsigniaCount::text() const {
    TextMesh* t = textMesh.Get();
    return t ? t->text : std::string();
}
