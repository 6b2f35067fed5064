// The start-up on the headless engine: languages from the system language,
// the IP-to-country answers, the update check, the start step and pause.

#include "shell/game_start.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/local_data_manager.h"
#include "model/localization_text.h"
#include "platform/sdk/headless_platform.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/harness.h"
#include "platform/ui/input.h"
#include "services/admob_manager.h"
#include "services/fbdb_manager.h"
#include "services/game_service_manager.h"
#include "shell/sprite_manager_scene.h"
#include "shell/start_up_calls.h"

namespace {

constexpr const char* kIpAddress = "http://ip.test";
// The look-up asks for the configured address with "/self" added. Replies are scripted under this
// exact string, and IpRequests counts by it.
constexpr const char* kIpUrl = "http://ip.test/self";

// Each test calls Make, then Launch, then steps the harness. Stored preferences and scripted
// replies have to be in place before Launch, because the wake already reads the preferences and
// the update check follows by itself once frames run.
class GameStartTest : public ::testing::Test {
  protected:
    // Builds the platform with this system language; the launch runs at Launch.
    void Make(SystemLanguage language, NetStatus net = NetStatus::NetVerified) {
        Config config;
        config.ipLookupAddress = kIpAddress;
        DeviceInfo device;
        device.systemLanguage = language;
        platform = std::make_unique<HeadlessPlatform>(h.engine(), h.dataDir(), config, device);
        platform->manualReachability().SetStatus(net);
        // The save code learns through this hook whether the start step has finished, so a save
        // can be held back until then.
        LocalDataManager::appLaunchCompleted = [] { return GameStart::isAppLaunchCompleted; };
        BuildSpriteManager(h.scene());
    }
    // Wake (part one), the start step (part two), and the 0.1 s to the update check.
    void Launch() {
        // Only the wake has run when Launch returns. The start step needs a first frame, and the
        // update check needs a further 0.1 s of frames, so a test picks its stage by how far it
        // steps.
        ConstructionScope scope(h.scene());
        start = &h.scene().CreateGameObject("GameStart").AddComponent<GameStart>();
    }
    // The platform was built on the harness's engine, so it is taken down while that engine still
    // exists.
    void TearDown() override { platform.reset(); }

    size_t IpRequests() const {
        size_t n = 0;
        // The comparison adds 1 for a match and 0 otherwise; requests to other addresses are not
        // counted.
        for (const std::string& url : platform->scriptedHttp().requests()) n += url == kIpUrl;
        return n;
    }

    Harness h;
    std::unique_ptr<HeadlessPlatform> platform;
    GameStart* start = nullptr;
};

// No frame is stepped here, so both codes are chosen and stored by the wake alone. Language and
// insignia are separate choices: Spanish gives the language ES but the insignia US.
TEST_F(GameStartTest, AFirstLaunchTakesTheSystemLanguagesDefaultsAndStoresThem) {
    Make(SystemLanguage::Spanish);
    Launch();
    EXPECT_EQ(LocalizationText::GetLanguage(), "ES");
    EXPECT_EQ(LocalizationText::GetInsgniaType(), "US");
    EXPECT_EQ(PlayerPrefs::GetString("COUNTRY"), "ES");
    EXPECT_EQ(PlayerPrefs::GetString("INSIGNIA_TYPE"), "US");
    EXPECT_FALSE(Input::multiTouchEnabled);
    EXPECT_FALSE(Debug::logEnabled()) << "every later line of the app is silent";
}

TEST_F(GameStartTest, AStoredCodeTheTablesDoNotKnowFallsBackToTheDefault) {
    // Both values are stored before the launch, one unknown and one empty. Neither is kept: the
    // Korean system language supplies KR for both, and the stored language is overwritten too.
    PlayerPrefs::SetString("COUNTRY", "XX");
    PlayerPrefs::SetString("INSIGNIA_TYPE", "");
    Make(SystemLanguage::Korean);
    Launch();
    EXPECT_EQ(LocalizationText::GetLanguage(), "KR");
    EXPECT_EQ(LocalizationText::GetInsgniaType(), "KR");
    EXPECT_EQ(PlayerPrefs::GetString("COUNTRY"), "KR");
    EXPECT_TRUE(h.LogContains("no known code"));
}

TEST_F(GameStartTest, AStoredLanguageWinsAndTheLookupStillFollowsTheSystemLanguage) {
    PlayerPrefs::SetString("COUNTRY", "JP");
    Make(SystemLanguage::English);
    // The reply is split at semicolons. The second field, GB, becomes the insignia and the third,
    // GBR, becomes the nation; the stored language JP is left alone.
    platform->scriptedHttp().Respond(kIpUrl, 200, "81.2.69.142;GB;GBR;United Kingdom");
    Launch();
    EXPECT_EQ(LocalizationText::GetLanguage(), "JP");
    // No insignia was stored, so until the reply arrives it follows the English system language
    // and not the stored JP.
    EXPECT_EQ(LocalizationText::GetInsgniaType(), "US");
    // Half a second covers the start step, the 0.1 s wait and the scripted reply.
    h.Advance(0.5);
    EXPECT_EQ(IpRequests(), 1u);
    EXPECT_EQ(LocalizationText::GetInsgniaType(), "GB");
    EXPECT_EQ(PlayerPrefs::GetString("INSIGNIA_TYPE"), "GB");
    EXPECT_EQ(PlayerPrefs::GetInt(GameUtils::COUNTRY_IP_CHECKED), 1);
    EXPECT_EQ(start->nation, "GBR");
    // Checked once: a later update check asks no more.
    start->CheckUpdate();
    // The stored check flag is now 1, so the same half second brings no second request.
    h.Advance(0.5);
    EXPECT_EQ(IpRequests(), 1u);
}

TEST_F(GameStartTest, AnAnswerTooShortChangesNothingAndTheNextLaunchAsksAgain) {
    for (const char* body : {"", "x", "81.2.69.142;GB"}) {
        SCOPED_TRACE(body);
        // Each body gets a launch of its own: the static state is reset first, then a new engine
        // and platform are built, so an earlier pass cannot hide a change.
        ProcessState::ResetAll();
        Harness fresh;
        Config config;
        config.ipLookupAddress = kIpAddress;
        HeadlessPlatform p(fresh.engine(), fresh.dataDir(), config, DeviceInfo{});
        p.scriptedHttp().Respond(kIpUrl, 200, body);
        BuildSpriteManager(fresh.scene());
        GameStart* g = nullptr;
        {
            ConstructionScope scope(fresh.scene());
            g = &fresh.scene().CreateGameObject("GameStart").AddComponent<GameStart>();
        }
        fresh.Advance(0.5);
        // The request did go out, so the unchanged values below come from rejecting the answer and
        // not from skipping the look-up.
        EXPECT_EQ(p.scriptedHttp().requests().size(), 1u);
        EXPECT_EQ(LocalizationText::GetInsgniaType(), "US");
        // The flag stays 0, which is what lets the next launch ask again.
        EXPECT_EQ(PlayerPrefs::GetInt(GameUtils::COUNTRY_IP_CHECKED), 0);
        EXPECT_EQ(g->nation, "USA");
    }
}

TEST_F(GameStartTest, TraditionalChineseInHongKongTakesTheChineseStyle) {
    Make(SystemLanguage::ChineseTraditional);
    // HK does not become the insignia as GB does in the test above: with a Traditional Chinese
    // system it is turned into CN, while the language stays TW.
    platform->scriptedHttp().Respond(kIpUrl, 200, "1.2.3.4;HK;HKG");
    Launch();
    EXPECT_EQ(LocalizationText::GetLanguage(), "TW");
    h.Advance(0.5);
    EXPECT_EQ(LocalizationText::GetInsgniaType(), "CN");
}

TEST_F(GameStartTest, AKoreanSystemNeverAsks) {
    Make(SystemLanguage::Korean);
    Launch();
    h.Advance(0.5);
    // The look-up alone is skipped for Korean; the rest of the update check goes on, as the init
    // count shows.
    EXPECT_EQ(IpRequests(), 0u);
    EXPECT_EQ(LocalizationText::GetInsgniaType(), "KR");
    EXPECT_EQ(FBDBManager::initCalls, 1) << "the remote document still loads";
}

TEST_F(GameStartTest, WithoutANetworkTheUpdateCheckStopsForTheLaunch) {
    // The four states other than NetVerified, which Make uses by default. None of them may reach
    // the look-up or the remote document.
    for (NetStatus net : {NetStatus::Offline, NetStatus::PendingVerification, NetStatus::Error,
                          NetStatus::Mismatch}) {
        ProcessState::ResetAll();
        Harness fresh;
        Config config;
        config.ipLookupAddress = kIpAddress;
        HeadlessPlatform p(fresh.engine(), fresh.dataDir(), config, DeviceInfo{});
        p.manualReachability().SetStatus(net);
        {
            ConstructionScope scope(fresh.scene());
            fresh.scene().CreateGameObject("GameStart").AddComponent<GameStart>();
        }
        // A full second is ten times the wait, so the empty request list means the check stopped,
        // not that it is still to come.
        fresh.Advance(1.0);
        EXPECT_TRUE(p.scriptedHttp().requests().empty());
        EXPECT_EQ(FBDBManager::initCalls, 0);
    }
}

TEST_F(GameStartTest, TheUpdateCheckWaitsATenthOfASecondAfterTheStartStep) {
    Make(SystemLanguage::English);
    // The look-up is held, yet it is counted below: a request is on record without having been
    // answered.
    platform->scriptedHttp().Hold(kIpUrl);
    Launch();
    h.Step(1);  // wake and start
    EXPECT_TRUE(GameStart::isAppLaunchCompleted);
    EXPECT_EQ(FBDBManager::initCalls, 0);
    // Measured from the start step, this reaches 0.05 s, short of the 0.1 s wait; the next advance
    // reaches 0.15 s and passes it.
    h.Advance(0.05);
    EXPECT_EQ(FBDBManager::initCalls, 0);
    h.Advance(0.1);
    EXPECT_EQ(FBDBManager::initCalls, 1);
    EXPECT_EQ(IpRequests(), 1u);
}

TEST_F(GameStartTest, TheStartStepLoadsTheSaveStampsTheAdTickAndSendsTheLaunch) {
    Make(SystemLanguage::English);
    Launch();
    h.Step(1);
    EXPECT_TRUE(LocalDataManager::loadCompleted());
    // With nothing stored, the load gives the starting amount of coins.
    EXPECT_EQ(GameDataManager::coin, LocalDataManager::initCoin);
    // The preference is a 32-bit int, so only the low 32 bits of the tick are kept and then read
    // as signed: 3000000000 would be stored as -1294967296. The clock is read again here, so it
    // has to show the same tick as at the start step.
    EXPECT_EQ(PlayerPrefs::GetInt(GameUtils::LAST_ADS_TICK),
              static_cast<int32_t>(static_cast<uint32_t>(GameUtils::GetNowTick())));
    EXPECT_EQ(StartUpCalls::launchEvents, (std::vector<std::string>{"APP_LAUNCH_v3", "USER_INFO"}));
    ASSERT_FALSE(GameServiceManager::calls.empty());
    EXPECT_EQ(GameServiceManager::calls.front(), "Init");
    EXPECT_TRUE(platform->attribution().started());
    // The login record may stand anywhere in the log, so the whole log is searched.
    bool login = false;
    for (const AnalyticsRecord& r : platform->analyticsLog().records())
        login = login || r.name == MobileAnalytics::kLogin;
    EXPECT_TRUE(login);
    EXPECT_GT(GameDataManager::enlistTickGap, 0.0f) << "the enlist interval comes from the tables";
}

// The seven offer switches and the five decline counts.
void SpendOffers() {
    using G = GameDataManager;
    // Everything is moved away from its armed value, the switches to false and the counts to 3, so
    // that a re-arm shows in each of them.
    G::enableAdDoubleGold = G::enableAdJewelReward = G::enableAdMobilizationReward = false;
    G::enableAdRemoveAdsReward = G::enablePackagePurchase = G::enableCrossPromotion = false;
    G::enableNCOAcademy = false;
    G::enableAdDoubleGoldPassCount = G::enableAdJewelRewardPassCount = 3;
    G::enableAdMobilizationRewardPassCount = G::enableAdRemoveAdsRewardPassCount = 3;
    G::enablePackagePurchasePassCount = 3;
}
// True only when all seven switches are on and all five counts are back to 0; a partial re-arm
// fails.
bool OffersArmed() {
    using G = GameDataManager;
    return G::enableAdDoubleGold && G::enableAdJewelReward && G::enableAdMobilizationReward &&
           G::enableAdRemoveAdsReward && G::enablePackagePurchase && G::enableCrossPromotion &&
           G::enableNCOAcademy && G::enableAdDoubleGoldPassCount == 0 &&
           G::enableAdJewelRewardPassCount == 0 && G::enableAdMobilizationRewardPassCount == 0 &&
           G::enableAdRemoveAdsRewardPassCount == 0 && G::enablePackagePurchasePassCount == 0;
}
// A sample of two switches and two counts. It is not the opposite of OffersArmed: in a half
// re-armed state both can be false.
bool OffersSpent() {
    using G = GameDataManager;
    return !G::enableAdDoubleGold && !G::enableNCOAcademy && G::enableAdDoubleGoldPassCount == 3 &&
           G::enablePackagePurchasePassCount == 3;
}

TEST_F(GameStartTest, APauseSavesAndReArmsTheOffersUnlessAnInterstitialCausedIt) {
    Make(SystemLanguage::English);
    Launch();
    h.Step(1);
    // Set after the start step, because the load in that step sets the coins itself.
    GameDataManager::coin = 4321;
    SpendOffers();
    // The flag excuses one pause only. The first pause saves, leaves the offers spent and clears
    // the flag, so the second pause counts as an ordinary one.
    AdmobManager::showInterstitial = true;
    h.engine().SendApplicationPause(true);
    EXPECT_TRUE(OffersSpent()) << "the interstitial's own pause";
    EXPECT_FALSE(AdmobManager::showInterstitial);
    EXPECT_EQ(PlayerPrefs::GetLong("REQjHLZgKELONG"), 4321) << "saved locally";
    h.engine().SendApplicationPause(false);
    EXPECT_TRUE(OffersSpent()) << "a resume does nothing";
    h.engine().SendApplicationPause(true);
    EXPECT_TRUE(OffersArmed()) << "a later ordinary pause re-arms them";
}

TEST_F(GameStartTest, APauseBeforeTheStartStepSavesNothing) {
    Make(SystemLanguage::English);
    Launch();  // woken, not started
    ASSERT_FALSE(GameStart::isAppLaunchCompleted);
    // The stored save is loaded only in the start step. Saving now would write this 999 over
    // values that have not been read yet, so the pause skips the save but still re-arms the
    // offers.
    GameDataManager::coin = 999;
    h.engine().SendApplicationPause(true);
    EXPECT_FALSE(PlayerPrefs::HasKey("REQjHLZgKELONG"));
    EXPECT_TRUE(OffersArmed());
}

TEST_F(GameStartTest, QuitSavesLocally) {
    Make(SystemLanguage::English);
    Launch();
    h.Step(1);
    // Changed after the load, so the 55 can reach the preferences only through the save made on
    // quitting.
    GameDataManager::jewel = 55;
    h.engine().SendApplicationQuit();
    EXPECT_EQ(PlayerPrefs::GetInt("mYnjDfzghS"), 55);
}

}  // namespace
