/*
 * Runs the start-up in stages and saves the player on pause and quit. Init begins the social SDK
 * and settles the rank style and the language; Start then sets the launch flag, loads the local
 * save, shows the title panel and schedules CheckUpdate. With a verified connection, CheckUpdate
 * may start the country lookup and requests the remote document, whose completion CallBack may
 * turn into the update popup. SDK and document completions reach the object through a Handle, so
 * one that arrives after its destruction does nothing.
 */
#include "shell/game_start.h"

#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/local_data_manager.h"
#include "model/localization_text.h"
#include "model/start_up_rules.h"
#include "platform/core/debug.h"
#include "platform/sdk/platform.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/input.h"
#include "services/admob_manager.h"
#include "services/fbdb_manager.h"
#include "services/game_service_manager.h"
#include "shell/effect_manager.h"
#include "shell/popup_manager.h"
#include "shell/sprite_manager.h"
#include "shell/start_up_calls.h"

namespace {
// The stored code, or the default when none is stored or it is no known code.
std::string StoredOr(std::string_view key, std::string_view fallback,
                     bool (*known)(std::string_view)) {
    if (!PlayerPrefs::HasKey(key)) return std::string(fallback);
    std::string stored = PlayerPrefs::GetString(key);
    if (known(stored)) return stored;
    // Only the returned code changes; the unknown one is not overwritten here.
    Debug::LogError("Stored " + std::string(key) + " \"" + stored + "\" is no known code; using " +
                    std::string(fallback));
    return std::string(fallback);
}

// The device's language, not the one chosen in the game: both the defaults and the country lookup
// go by it. Without a platform it is English.
SystemLanguage SystemLanguageNow() {
    return Platform::HasCurrent() ? Platform::Current().device().systemLanguage
                                  : SystemLanguage::English;
}
}  // namespace

// Restores the initial values declared in the header, through the registrar there. A new static
// needs its line here too, or its value outlives a reset.
void GameStart::ResetStatics() {
    isAppLaunchCompleted = false;
    keepLogOn = false;
}

void GameStart::Init() {
    Input::multiTouchEnabled = false;
    Debug::Log("FirstStart!!");
    MonoSingleton<GameStart>::Init();

    if (Platform::HasCurrent()) {
        SocialSdk& social = Platform::Current().social();
        if (social.IsInitialised()) {
            social.ActivateApp();
        } else {
            // The completion may come after this object is gone, hence the Handle instead of a
            // captured this. It carries no result, so InitCallback asks IsInitialised again.
            Handle<GameStart> self(this);
            social.Initialise([self] {
                if (GameStart* g = self.Live()) g->InitCallback();
            });
        }
    }

    const StartUpDefaults defaults = DefaultsForSystemLanguage(SystemLanguageNow());
    // The style goes first: the language's tables name the ranks in it.
    LocalizationText::SetInsigniaType(
        StoredOr("INSIGNIA_TYPE", defaults.insignia, LocalizationText::IsInsigniaCode));
    LocalizationText::SetLanguage(
        StoredOr("COUNTRY", defaults.language, LocalizationText::IsLanguageCode));
    if (SpriteManager* sprites = SpriteManager::Instance()) sprites->SetLanguageResources();

    // Comes last, so that errors about unknown stored codes are logged before the log goes off.
    if (!keepLogOn) Debug::SetLogEnabled(false);
}

void GameStart::InitCallback() {
    if (!Platform::HasCurrent()) return;
    SocialSdk& social = Platform::Current().social();
    if (social.IsInitialised())
        social.ActivateApp();
    else
        Debug::LogError("The social SDK failed to initialise");
}

void GameStart::Start() {
    if (Platform::HasCurrent()) {
        Platform& p = Platform::Current();
        p.attribution().Init(p.config().attributionDevKey, p.config().appStoreId);
        p.attribution().Start();
        p.mobileAnalytics().LogLogin();
    }
    // Must precede Init_USER_INFO, since the local save refuses to run while this is false.
    isAppLaunchCompleted = true;
    LocalDataManager::Init_USER_INFO();
    GameServiceManager::Init();
    StartUpCalls::TurnOnMainPanelImmediately();
    // The stamp is 32 bits of local seconds; no interstitial for 540 s.
    PlayerPrefs::SetInt(GameUtils::LAST_ADS_TICK,
                        static_cast<int32_t>(static_cast<uint32_t>(GameUtils::GetNowTick())));
    StartUpCalls::SendAppLaunchEvents();
    GameDataManager::InitGameStartData();
    // Set along with the timer, not when it fires, and not cleared afterwards, so it holds both
    // while the check is pending and once it is done.
    updateCheckScheduled_ = true;
    Invoke([this] { CheckUpdate(); }, 0.1f);
}

void GameStart::CheckUpdate() {
    const NetStatus status =
        Platform::HasCurrent() ? Platform::Current().reachability().status() : NetStatus::Offline;
    const bool verified = status == NetStatus::NetVerified;
    // The lookup runs beside the update check, which does not wait for it. A stored
    // COUNTRY_IP_CHECKED other than 0 keeps it from starting again.
    if (IpLookupApplies(SystemLanguageNow()) &&
        PlayerPrefs::GetInt(GameUtils::COUNTRY_IP_CHECKED, 0) == 0 && verified)
        StartRoutine(getGeoIP());
    // Without a verified connection there is no banner and no request, and this method does not
    // schedule another try.
    if (!verified) return;

    if (EffectManager* effects = EffectManager::Instance())
        effects->ShowTextEffect(LocalizationText::GetText("UPDATE_CHECK"), Color::green(), 0.7f);
    Handle<GameStart> self(this);
    FBDBManager::Init([self](bool loaded) {
        if (GameStart* g = self.Live()) g->CallBack(loaded);
    });
}

void GameStart::CallBack(bool loaded) {
    Debug::Log(std::string("CallBack : ") + (loaded ? "True" : "False"));
    // The order matters: NeedUpdate is asked only once the document has loaded.
    if (loaded && FBDBManager::NeedUpdate()) {
        if (PopupManager* popups = PopupManager::Instance())
            popups->ShowPopup(PopupType::UpdatePopup);
    }
}

// Polls the request every 0.1 s as a routine, so the game keeps running while the answer is on its
// way.
Routine GameStart::getGeoIP() {
    if (!Platform::HasCurrent()) co_return;
    const std::string url = Platform::Current().config().IpLookupUrl();
    if (url.empty()) co_return;  // no address: the lookup is off
    HttpRequestPtr request = Platform::Current().http().Get(url);
    while (!request->done()) co_await WaitSeconds(0.1f);

    const std::optional<std::string> country = CountryFromIpAnswer(request->body());
    if (!country) co_return;
    const std::optional<std::string_view> style = InsigniaForCountry(SystemLanguageNow(), *country);
    if (!style) co_return;
    nation = *country;
    Debug::Log(">>> nation / " + nation);
    // Reached only with a country that yields a style. Each earlier exit leaves the mark unset, so
    // a later CheckUpdate can try the lookup again.
    PlayerPrefs::SetInt(GameUtils::COUNTRY_IP_CHECKED, 1);
    LocalizationText::SetInsigniaType(*style);
    RefreshLocalizing();
}

void GameStart::RefreshLocalizing() {
    if (SpriteManager* sprites = SpriteManager::Instance()) sprites->SetLanguageResources();
    StartUpCalls::RefreshScreensLocalizing();
    StartUpCalls::RefreshItemSet();
}

void GameStart::OnApplicationPause(bool paused) {
    if (!paused) return;
    LocalDataManager::Save_USER_INFO();
    // With showInterstitial set, this pause leaves offers and pass counts as they are and only
    // uses up the flag below. The next pause finds it false, unless it was set again, then enables
    // the offers and zeroes the counts.
    if (!AdmobManager::showInterstitial) {
        using G = GameDataManager;
        G::enableAdDoubleGold = true;
        G::enableAdJewelReward = true;
        G::enableAdMobilizationReward = true;
        G::enableAdRemoveAdsReward = true;
        G::enablePackagePurchase = true;
        G::enableCrossPromotion = true;
        G::enableNCOAcademy = true;
        G::enableAdDoubleGoldPassCount = 0;
        G::enableAdJewelRewardPassCount = 0;
        G::enableAdMobilizationRewardPassCount = 0;
        G::enableAdRemoveAdsRewardPassCount = 0;
        G::enablePackagePurchasePassCount = 0;
    }
    AdmobManager::showInterstitial = false;
}

void GameStart::OnApplicationQuit() {
    LocalDataManager::Save_USER_INFO();
    MonoSingleton<GameStart>::OnApplicationQuit();
}
