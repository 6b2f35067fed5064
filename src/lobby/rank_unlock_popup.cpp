/*
 * Fills the popup from the highest rank held when SetPopup runs, in an order that keeps partial
 * results: the text and insignia are set without a sprite manager, while the background and radial
 * tint need one. The OK handler closes first and then hands over to the popup manager.
 */
#include "lobby/rank_unlock_popup.h"

#include <string>

#include "model/game_utils.h"
#include "model/localization_text.h"
#include "platform/ui/graphic.h"
#include "shell/optional_manager.h"
#include "shell/popup_manager.h"
#include "shell/sprite_manager.h"

void RankUnlockPopup::SetPopup() {
    const int highest = GameUtils::GetHighestRank();
    if (Text* desc = rankDesc.Live()) desc->text = LocalizationText::GetRankText(highest);
    SpriteManager* sprites = OptionalManager<SpriteManager>();
    if (Image* image = rankImage.Live()) {
        const std::string name = GameUtils::GetRankImageNameByLang(highest);
        image->sprite = sprites ? sprites->CheckAndLoadSprite(name) : name;
    }
    if (!sprites) return;
    const int band = GameUtils::GetBgColorStep(highest);
    if (band < 0 || static_cast<size_t>(band) >= sprites->cellFullCommanderSprs.size()) return;
    const auto b = static_cast<size_t>(band);
    if (Image* bg = bgImage.Live()) bg->sprite = sprites->cellFullCommanderSprs[b];
    // Sprites and colours are bounds-checked apart, so a band with a sprite but no colour still
    // changes the background.
    if (b >= sprites->ridialCommanderColors.size()) return;
    for (const Handle<Image>& radial : radialImages) {
        if (Image* image = radial.Live()) image->color = sprites->ridialCommanderColors[b];
    }
}

void RankUnlockPopup::OnClickOK() {
    OnClickClose();
    if (PopupManager* popups = OptionalManager<PopupManager>()) popups->CheckAndShowRatingPopup();
}
