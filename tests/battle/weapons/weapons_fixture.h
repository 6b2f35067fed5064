#pragma once
// The whole game headless, with helpers for the battle's buttons.

#include <string>

#include "app/battle_test_support.h"
#include "battle/battle_controls.h"
#include "battle/battle_seams.h"
#include "battle/cell.h"
#include "battle/controls_commands.h"
#include "battle/lock_button.h"
#include "battle/special_weapon_button.h"
#include "model/enums_battle.h"
#include "shell/effect_dump.h"

class WeaponsTest : public BattleAppTest {
  protected:
    void SetUp() override {
        BattleAppTest::SetUp();
        BattleSeams::checkAndShowPackagePopupForIngame = [this] {
            ++packageOffers;
            return true;
        };
    }

    // Ready to shoot on that stage, with jewels to spend.
    void Enter(int stage, int jewel = 100000, const std::string& operation = "") {
        GameDataManager::jewel = jewel;
        RunOk("seed 7\nbattle " + std::to_string(stage) +
              (operation.empty() ? "" : " " + operation));
        ASSERT_TRUE(UntilReady());
    }

    void Tap(const std::string& cls) { RunOk("tap " + cls); }

    nlohmann::json Controls() {
        out.str("");
        EXPECT_TRUE(Run("dump controls")) << err.str();
        return nlohmann::json::parse(out.str())["controls"];
    }

    // The newest banner's text, or empty.
    static std::string LastBanner() {
        const nlohmann::json b = DumpBanners();
        return b.empty() ? std::string() : b.back()["text"].get<std::string>();
    }

    // Until no banner or flying icon shows and no strike runs.
    bool UntilQuiet() {
        return FramesUntil([] {
            return EffectManager::Instance()->GetEffectCount() == 0 &&
                   !GameManager::isDuringAirStrike;
        });
    }

    template <class T>
    T& Button(const char* cls) {
        return *BattleButtonByClass(cls)->GetComponent<T>();
    }

    // Every block's hit points high enough that no volley ends the stage.
    void Harden(int count = 1000000) {
        for (Cell* c : gm().LiveCells()) c->SetCount(count);
    }

    int packageOffers = 0;
};
