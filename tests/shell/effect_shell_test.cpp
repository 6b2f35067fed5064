// The screen controller and sound stand-ins the effects work with, and the
// effect layer's dump.

#include <functional>
#include <string>
#include <vector>

#include "effect_test_support.h"
#include "shell/effect_dump.h"

// Checks what surrounds the effects: switching panels, the counters, the record of played sounds
// and the dump of the effect layer. The panel hooks, flags and balances are static members, so
// tests set the ones they rely on before acting. Most cases follow the same path: set a value that
// differs from the expected result, make one call, then read the result from the controller, the
// record or the JSON.
TEST_F(EffectTest, BattlePanelRunsTheBattleSetUpThenItsStart) {
    GameObject& game = h.scene().CreateGameObject("GameBoard");
    GameObject& battle = h.scene().CreateGameObject("BattleBoard", nullptr, false);
    ui->gameBoardPanel = game.handle();
    ui->battleBoardPanel = battle.handle();
    std::vector<std::string> calls;
    UIControlManager::onInitForBattle = [&] { calls.push_back("init"); };
    UIControlManager::onFirstStartGame = [&] {
        // Notes the panel type at the moment of the call, so \"start:BATTLE\" also proves that the
        // type was switched before the start hook ran.
        calls.push_back("start:" + std::string(ToString(ui->currentPanelType)));
    };
    // Starts from a nonzero value so that the zero below can only come from the panel change.
    GameDataManager::currentCombatPower = 1234;

    ui->ChangePanel(PanelType::BATTLE);
    EXPECT_EQ(ui->currentPanelType, PanelType::BATTLE);
    EXPECT_EQ(calls, (std::vector<std::string>{"init", "start:BATTLE"}));
    EXPECT_TRUE(battle.activeSelf());
    EXPECT_FALSE(game.activeSelf());
    EXPECT_EQ(GameDataManager::currentCombatPower, 0);

    // Emptied so that the check after the change to GAME shows that neither hook runs on the way
    // back.
    calls.clear();
    ui->ChangePanel(PanelType::GAME);
    EXPECT_EQ(ui->currentPanelType, PanelType::GAME);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(game.activeSelf());
    EXPECT_FALSE(battle.activeSelf());
    EXPECT_TRUE(ui->topUI.Get()->activeSelf());
}

// Sets no boards and no hooks. Calling an empty std::function throws, so ChangePanel has to test
// the hooks before using them and still switch the type.
TEST_F(EffectTest, PanelChangeWorksWithoutBoardsOrSeams) {
    ui->ChangePanel(PanelType::BATTLE);
    EXPECT_EQ(ui->currentPanelType, PanelType::BATTLE);
    ui->ChangePanel(PanelType::GAME);
    EXPECT_EQ(ui->currentPanelType, PanelType::GAME);
}

TEST_F(EffectTest, CountersShowThousandsSeparators) {
    GameDataManager::coin = 1234567;
    GameDataManager::jewel = 0;
    ui->RefreshCoinText();
    ui->RefreshJewelText();
    EXPECT_EQ(CoinCounter(), "1,234,567");
    EXPECT_EQ(JewelCounter(), "0");
    // These show a given value in place of the stored one, as a counter does while icons are in
    // flight. The coin amount is beyond 32 bits.
    ui->RefreshCoinTextAs(9'876'543'210LL);
    ui->RefreshJewelTextAs(1000);
    EXPECT_EQ(CoinCounter(), "9,876,543,210");
    EXPECT_EQ(JewelCounter(), "1,000");
    EXPECT_EQ(GameDataManager::coin, 1234567);  // showing a value writes nothing
}

TEST_F(EffectTest, ProcessResetClearsTheSeamsAndFlags) {
    // An empty lambda still makes the std::function count as set, so the checks after the reset
    // fail unless the hook itself is cleared.
    UIControlManager::onInitForBattle = [] {};
    UIControlManager::onFirstStartGame = [] {};
    UIControlManager::isMainPanelEffecting = true;
    UIControlManager::isCapturing = true;
    ProcessState::ResetAll();
    EXPECT_FALSE(UIControlManager::onInitForBattle);
    EXPECT_FALSE(UIControlManager::onFirstStartGame);
    EXPECT_FALSE(UIControlManager::isMainPanelEffecting);
    EXPECT_FALSE(UIControlManager::isCapturing);
}

TEST_F(EffectTest, SoundsAreRecordedByClipNameAndTime) {
    struct Play {
        std::function<void(SoundEffectManager&)> play;
        const char* clip;
    };
    const std::vector<Play> plays = {
        {[](SoundEffectManager& s) { s.PlayGetJewel(); }, "get_jewel"},
        {[](SoundEffectManager& s) { s.PlayHitBrick(); }, "hit_brick"},
        {[](SoundEffectManager& s) { s.PlayCriticalClip(); }, "critical"},
        {[](SoundEffectManager& s) { s.PlayHeal(); }, "heal"},
        {[](SoundEffectManager& s) { s.PlayShield(); }, "shield"},
        {[](SoundEffectManager& s) { s.PlayTraitExplosion(); }, "trait_explosion"},
        {[](SoundEffectManager& s) { s.PlayExplosion(); }, "explosion"},
        {[](SoundEffectManager& s) { s.PlayExplosionBullet(); }, "explosion_bullet"},
        {[](SoundEffectManager& s) { s.PlayStrengthenBullet(); }, "strengthen_bullet"},
        {[](SoundEffectManager& s) { s.PlayMaelstorm(); }, "maelstorm"},
        {[](SoundEffectManager& s) { s.PlayReload(); }, "reload"},
        {[](SoundEffectManager& s) { s.PlayOutOfAmmo(); }, "out_of_ammo"},
        {[](SoundEffectManager& s) { s.PlayMissionComplete(); }, "mission_complete"},
    };
    // Moves the clock away from zero, so a play recorded without its time would not match by
    // chance.
    Frames(30);
    for (const Play& p : plays) p.play(*sound);
    const std::vector<SoundPlay> played = sound->played();
    // Stops on a wrong count, since the loop below indexes both lists with the same i.
    ASSERT_EQ(played.size(), plays.size());
    for (size_t i = 0; i < plays.size(); ++i) {
        EXPECT_EQ(played[i].clip, plays[i].clip);
        // No frame runs between the plays, so they share one time and only their order tells them
        // apart.
        EXPECT_EQ(played[i].timeMicros, h.engine().timeMicros());
    }
    EXPECT_EQ(sound->playCount(), plays.size());
}

// A long battle plays thousands of hits: the record keeps the latest ones in
// a fixed ring and goes on counting.
TEST_F(EffectTest, SoundRecordKeepsTheLatestPlays) {
    // With capacity n there are n + 5 hits and one reload, n + 6 plays in total. The six oldest
    // hits drop out, which leaves n - 1 hits and the reload as the newest entry.
    const size_t n = SoundEffectManager::kRecordCapacity;
    for (size_t i = 0; i < n + 5; ++i) sound->PlayHitBrick();
    sound->PlayReload();
    const std::vector<SoundPlay> played = sound->played();
    ASSERT_EQ(played.size(), n);
    EXPECT_EQ(played.back().clip, "reload");
    EXPECT_EQ(sound->CountOf("hit_brick"), static_cast<int>(n - 1));
    // The total goes on past the capacity, unlike CountOf, which sees only the plays still in the
    // record.
    EXPECT_EQ(sound->playCount(), n + 6);
    sound->ClearRecord();
    EXPECT_TRUE(sound->played().empty());
    EXPECT_EQ(sound->CountOf("reload"), 0);
}

TEST_F(EffectTest, DumpShowsBannersFlightsAndPooledEffects) {
    nlohmann::json empty = DumpEffects();
    EXPECT_EQ(empty["effects"], 0);
    EXPECT_TRUE(empty["banners"].empty());

    effects->ShowTextEffect("Timed", Color::red(), 1.0f);
    effects->ShowTextEffectWithBlocker("Blocking", Color::blue());
    effects->ShowDiamondEffect({}, DestTarget::JewelImage, 2);
    // World effects are counted apart: the two banners and the jewel icon make 3 effects, and this
    // one appears only under pooled.
    effects->ShowNovaRedEffect({});
    const nlohmann::json d = DumpEffects();
    EXPECT_EQ(d["effects"], 3);
    // One blocking banner is enough to set this, although the other banner does not block.
    EXPECT_EQ(d["blocking"], true);
    EXPECT_EQ(d["jewelFlights"], 1);
    EXPECT_EQ(d["coinFlights"], 0);
    EXPECT_EQ(d["pooled"], 1);
    ASSERT_EQ(d["banners"].size(), 2u);
    EXPECT_EQ(d["banners"][0]["text"], "Timed");
    EXPECT_EQ(d["banners"][0]["blocking"], false);
    // Index 3 is alpha; the banner is shown at 0.8.
    EXPECT_FLOAT_EQ(d["banners"][0]["color"][3].get<float>(), 0.8f);
    EXPECT_EQ(d["banners"][1]["text"], "Blocking");
    EXPECT_EQ(d["banners"][1]["blocking"], true);
    EXPECT_EQ(DumpBanners(), d["banners"]);
}

// Uses a bare harness instead of the fixture, so no effect manager is set up and the dump must
// give zero and an empty list rather than fail.
TEST(EffectDumpWithoutManager, GivesEmptyParts) {
    Harness h;
    const nlohmann::json d = DumpEffects();
    EXPECT_EQ(d["effects"], 0);
    EXPECT_TRUE(DumpBanners().empty());
}
