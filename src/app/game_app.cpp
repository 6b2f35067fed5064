#include "app/game_app.h"

#include "app/battle_commands.h"
#include "app/script_runner.h"
#include "battle/battle_scene.h"
#include "battle/game_manager.h"
#include "frontend/art.h"
#include "model/admob_timers.h"
#include "model/game_data_manager.h"
#include "model/local_data_manager.h"
#include "model/localization_text.h"
#include "model/model_hooks.h"
#include "model/player_state_json.h"
#include "platform/core/debug.h"
#include "platform/core/resources.h"
#include "platform/sdk/platform.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/input_driver.h"
#include "platform/testing/scene_dump.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "shell/effect_manager.h"
#include "shell/effect_scene.h"
#include "shell/game_flow_manager.h"
#include "shell/popup_manager.h"
#include "shell/sprite_manager.h"
#include "shell/sprite_manager_scene.h"
#include "shell/tutorial_manager.h"
#include "shell/ui_control_manager.h"

GameApp::GameApp(Engine& engine, std::string dataDir, AppOptions options)
    : engine_(engine), dataDir_(std::move(dataDir)), options_(std::move(options)) {}

GameApp::~GameApp() {
    input_.reset();
    platform_.reset();  // the platform goes before its engine
    store_.reset();     // saves what is pending and leaves PlayerPrefs
}

namespace {
// Until the start-up's title panel exists, the canvas shows the title art of
// the current language and insignia style.
GameObject& BuildTitleArt(Scene& scene, const SpriteManager& sprites) {
    ConstructionScope scope(scene);
    Canvas& canvas = Canvas::Create(scene, "Canvas");
    auto add = [&](const char* name, const char* sprite, Vector2 anchorMin, Vector2 anchorMax,
                   Vector2 size) {
        GameObject& go = scene.CreateGameObject(name, &canvas.gameObject());
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.sizeDelta = size;
        auto& img = go.AddComponent<Image>();
        img.sprite = sprite;
        img.raycastTarget = false;
    };
    add("TitleIllust", sprites.localizedTitleIllustSpr1.c_str(), {0, 0}, {1, 1}, {0, 0});
    add("TitleLogo", sprites.localizedTitleSpr.c_str(), {0.5f, 0.68f}, {0.5f, 0.68f}, {900, 560});
    add("TitleStart", sprites.localizedTitleStartSpr.c_str(), {0.5f, 0.2f}, {0.5f, 0.2f},
        {600, 140});
    EventSystem::Ensure(scene);
    return canvas.gameObject();
}

template <class T>
T& BuildManager(Scene& scene, const char* name) {
    ConstructionScope scope(scene);
    return scene.CreateGameObject(name).AddComponent<T>();
}

// The managers the battle reads, the effect layer, the popup stack and the
// battle, wired to each other.
void BuildGame(Scene& scene, GameObject& title) {
    BuildManager<GameDataManager>(scene, "GameDataManager");
    BuildManager<AdmobManager>(scene, "AdmobManager");
    BuildManager<GameFlowManager>(scene, "GameFlowManager");
    BuildManager<TutorialManager>(scene, "TutorialManager");
    UIControlManager& ui = BuildUIControlManager(scene);
    BuildSoundEffectManager(scene);
    BuildEffectManager(scene, &ui);
    GameManager& battle = BuildBattleScene(scene);
    {
        ConstructionScope scope(scene);
        Canvas& popupCanvas = Canvas::Create(scene, "PopupCanvas");
        popupCanvas.sortingOrder = 20;
        BuildPopupManager(scene, popupCanvas.gameObject());
    }
    // Until the lobby exists, the title stands in for the GAME panel.
    ui.gameBoardPanel = title.handle();
    if (GameObject* hud = scene.Find("BattleCanvas")) ui.battleBoardPanel = hud->handle();
    ui.TurnOnCurrentAndTurnOffOtherPanels();
    Handle<GameManager> gm(&battle);
    UIControlManager::onInitForBattle = [gm] {
        if (GameManager* m = gm.Get()) {
            m->RefreshStageText();
            m->InitExtraLineText();
            m->InitBackgroundColor();
        }
    };
    UIControlManager::onFirstStartGame = [gm] {
        if (GameManager* m = gm.Get()) m->FirstStartGame();
    };
    ModelHooks::passTurnSpeed = []() -> std::optional<float> {
        if (GameManager::isPassTurn) return GameManager::passSpeed;
        return std::nullopt;
    };
    ModelHooks::remainTimeSec = [](TimeType type) {
        AdmobManager* admob = AdmobManager::HasInstance() ? AdmobManager::Instance() : nullptr;
        return admob ? admob->GetRemainTimeSec(type) : 0;
    };
}
}  // namespace

void GameApp::Build() {
    if (options_.headless && options_.windowSizeGiven)
        Screen::SetResolution(options_.windowWidth, options_.windowHeight);
    if (options_.headless) {
        platform_ = std::make_unique<HeadlessPlatform>(engine_, dataDir_);
    } else {
        DesktopPlatformOptions desktop;
        desktop.dataDir = dataDir_;
        desktop.debug = options_.debug;
        platform_ = std::make_unique<DesktopPlatform>(engine_, desktop);
    }
    store_ = std::make_unique<PreferenceStore>(dataDir_);
    store_->AttachTo(engine_);
    PlayerPrefs::Install(store_.get());
    // The start-up chooses from the system language later; English and the
    // US style until then, unless the player stored a choice.
    LocalizationText::ApplyStoredOrDefault("EN", "US");
    SpriteManager& sprites = BuildSpriteManager(engine_.scene());
    sprites.SetLanguageResources();
    // Native sizes come from the art, the same with and without a window.
    for (const std::string& name : ResourceCatalogue::sprites()) {
        int w = 0, h = 0;
        NativeSpriteSize(name, w, h);
        SpriteSizes::Set(name, {static_cast<float>(w), static_cast<float>(h)});
    }
    GameObject& title = BuildTitleArt(engine_.scene(), sprites);
    // Until the start-up exists: the local save is loaded here (a fresh
    // folder is a new player); nothing is saved yet.
    LocalDataManager::Init_USER_INFO();
    BuildGame(engine_.scene(), title);
    if (options_.battleStage > 0) {
        std::string error;
        if (!StartBattleFromScript(options_.battleStage, options_.battleOperation, error))
            Debug::LogError("--battle: " + error);
    }
}

void GameApp::AddScriptCommands(ScriptRunner& runner) {
    runner.AddDump("state", [] { return DumpPlayerState(); });
    runner.AddDump("scene", [this] { return DumpScene(engine_.scene()); });

    // Input: the same pointer and key events the window feeds.
    input_ = std::make_unique<InputDriver>(engine_,
                                           [&runner](int frames) { runner.StepFrames(frames); });
    AddBattleCommands(runner, *input_);
    auto point = [](const ScriptRunner::Args& a, float& x, float& y) {
        double dx = 0, dy = 0;
        if (a.size() != 2 || !ScriptRunner::ParseDouble(a[0], dx) ||
            !ScriptRunner::ParseDouble(a[1], dy))
            return false;
        x = static_cast<float>(dx);
        y = static_cast<float>(dy);
        return true;
    };
    runner.AddCommand("tap", [this](const ScriptRunner::Args& a, std::string& error) {
        if (a.size() != 1) return error = "tap takes a path", false;
        if (!input_->Tap(a[0])) return error = "nothing to tap at " + a[0], false;
        return true;
    });
    runner.AddCommand("drag", [this](const ScriptRunner::Args& a, std::string& error) {
        if (a.size() != 2) return error = "drag takes two paths", false;
        if (!input_->Drag(a[0], a[1]))
            return error = "cannot drag from " + a[0] + " to " + a[1], false;
        return true;
    });
    runner.AddCommand("swipe", [this](const ScriptRunner::Args& a, std::string& error) {
        double v[4];
        if (a.size() != 4) return error = "swipe takes X1 Y1 X2 Y2", false;
        for (int i = 0; i < 4; ++i) {
            if (!ScriptRunner::ParseDouble(a[static_cast<size_t>(i)], v[i]))
                return error = "swipe takes numbers", false;
        }
        input_->Swipe(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                      static_cast<float>(v[3]));
        return true;
    });
    runner.AddCommand("press", [this, point](const ScriptRunner::Args& a, std::string& error) {
        float x, y;
        if (!point(a, x, y)) return error = "press takes X Y (screen pixels)", false;
        input_->PressAt(x, y);
        return true;
    });
    runner.AddCommand("move", [this, point](const ScriptRunner::Args& a, std::string& error) {
        float x, y;
        if (!point(a, x, y)) return error = "move takes X Y (screen pixels)", false;
        input_->MoveTo(x, y);
        return true;
    });
    runner.AddCommand("release", [this, point](const ScriptRunner::Args& a, std::string& error) {
        float x, y;
        if (!point(a, x, y)) return error = "release takes X Y (screen pixels)", false;
        input_->ReleaseAt(x, y);
        return true;
    });
    runner.AddCommand("key", [this](const ScriptRunner::Args& a, std::string& error) {
        if (a.size() != 1 || a[0] != "back") return error = "key takes back", false;
        input_->KeyBack();
        return true;
    });
    // text KEY: what a player reads for a key in the current tables.
    runner.AddCommand("text", [&runner](const ScriptRunner::Args& a, std::string& error) {
        if (a.size() != 1) {
            error = "text takes one key";
            return false;
        }
        const bool insignia = a[0] == "INSIGNIA_NAME";
        std::string value =
            insignia ? LocalizationText::GetInsigniaText(a[0]) : LocalizationText::GetText(a[0]);
        if (!insignia && value.empty() && a[0].rfind("RANK_", 0) == 0) {
            long long rank = 0;
            if (ScriptRunner::ParseInt(a[0].substr(5), rank))
                value = LocalizationText::GetRankText(static_cast<int>(rank));
        }
        runner.Print(nlohmann::json{{"text",
                                     {{"key", a[0]},
                                      {"language", LocalizationText::GetLanguage()},
                                      {"insignia", LocalizationText::GetInsgniaType()},
                                      {"value", value}}}});
        return true;
    });
    runner.AddCommand("language", [](const ScriptRunner::Args& a, std::string& error) {
        if (a.size() != 1 || !LocalizationText::IsLanguageCode(a[0])) {
            error =
                "language takes a language code (EN, KR, JP, FR, DE, RU, CN, TW, HI, ES, NL, IT, "
                "PT)";
            return false;
        }
        LocalizationText::SetLanguage(a[0]);
        return true;
    });
    runner.AddCommand("insignia", [](const ScriptRunner::Args& a, std::string& error) {
        if (a.size() != 1 || !LocalizationText::IsInsigniaCode(a[0])) {
            error =
                "insignia takes a style code (US, USN, USMC, USAF, KR, KRN, JP, GB, FR, DE, AU, "
                "CA, RU, CN, TW, HI)";
            return false;
        }
        LocalizationText::SetInsigniaType(a[0]);
        return true;
    });
    // set FIELD VALUE | set FIELD[INDEX] VALUE
    runner.AddCommand("set", [](const ScriptRunner::Args& a, std::string& error) {
        if (a.size() != 2) {
            error = "set takes a field and a value";
            return false;
        }
        std::string field = a[0];
        std::optional<int> index;
        if (auto open = field.find('['); open != std::string::npos) {
            long long i = 0;
            if (field.back() != ']' ||
                !ScriptRunner::ParseInt(field.substr(open + 1, field.size() - open - 2), i) ||
                i < 0 || i > 1000000) {
                error = "bad index in " + field;
                return false;
            }
            index = static_cast<int>(i);
            field = field.substr(0, open);
        }
        return SetPlayerStateField(field, index, a[1], error);
    });
}
