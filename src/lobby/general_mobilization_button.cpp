#include "lobby/general_mobilization_button.h"

#include "model/game_data_manager.h"

void GeneralMobilizationButton::SetToggle(ShopToggleType toggleType) {
    type = toggleType;
    Refresh();
}
void GeneralMobilizationButton::Refresh() {}
void GeneralMobilizationButton::OnClick() {}
void GeneralMobilizationButton::Start() {
    ButtonBase::Start();
}
bool& GeneralMobilizationButton::Flag(ShopToggleType toggleType) {
    switch (toggleType) {
        case ShopToggleType::RemoveAd:
            return GameDataManager::removeAdOn;
        case ShopToggleType::SpecialPromotion:
            return GameDataManager::specialPromotionOn;
        case ShopToggleType::GeneralMobilization:
            break;
    }
    return GameDataManager::generalMobilizationOn;
}
