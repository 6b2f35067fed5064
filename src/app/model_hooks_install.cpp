#include "app/model_hooks_install.h"

#include "battle/game_manager.h"
#include "lobby/drag_and_drop_cell.h"
#include "model/local_data_manager.h"
#include "model/model_hooks.h"
#include "services/admob_manager.h"
#include "shell/game_start.h"
#include "shell/sprite_manager.h"

// A hook whose owner is not in the scene answers as the model does unset.
// The battle's pass turn, the lobby board's pieces, the remote document's
// seasonal record and the HUD's capacity counter are connected here as
// their owners are built.
void InstallModelHooks() {
    // The local save runs only once the start step has set the launch flag.
    LocalDataManager::appLaunchCompleted = [] { return GameStart::isAppLaunchCompleted; };
    ModelHooks::remainTimeSec = [](TimeType type) {
        return AdmobManager::HasInstance() ? AdmobManager::Instance()->GetRemainTimeSec(type) : 0;
    };
    ModelHooks::setMobilizationOrderActiveGapTime = [] {
        if (AdmobManager::HasInstance())
            AdmobManager::Instance()->SetMobilizationOrderActiveGapTime();
    };
    ModelHooks::passTurnSpeed = []() -> std::optional<float> {
        if (GameManager::isPassTurn) return GameManager::passSpeed;
        return std::nullopt;
    };
    ModelHooks::pieceRankInCell = PieceRankInCell;
    ModelHooks::powerBandColor = [](int band) {
        return SpriteManager::HasInstance() ? SpriteManager::Instance()->GetPowerBandColor(band)
                                            : Color::white();
    };
}
