#include "app/game_app.h"

#include "app/script_runner.h"
#include "model/player_state_json.h"
#include "platform/sdk/platform.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

GameApp::GameApp(Engine& engine, std::string dataDir, AppOptions options)
    : engine_(engine), dataDir_(std::move(dataDir)), options_(std::move(options)) {}

GameApp::~GameApp() {
    platform_.reset();  // the platform goes before its engine
    if (store_) {
        if (&PlayerPrefs::Current() == store_.get()) PlayerPrefs::Install(nullptr);
        store_.reset();
    }
}

namespace {
// Until the start-up's title panel exists, the canvas shows the title art.
void BuildTitleArt(Scene& scene) {
    ConstructionScope scope(scene);
    Canvas& canvas = Canvas::Create(scene, "Canvas");
    auto add = [&](const char* name, const char* sprite, Vector2 anchorMin, Vector2 anchorMax, Vector2 size) {
        GameObject& go = scene.CreateGameObject(name, &canvas.gameObject());
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.sizeDelta = size;
        auto& img = go.AddComponent<Image>();
        img.sprite = sprite;
        img.raycastTarget = false;
    };
    add("TitleIllust", "illust01_us", {0, 0}, {1, 1}, {0, 0});
    add("TitleLogo", "title_us", {0.5f, 0.68f}, {0.5f, 0.68f}, {900, 560});
    add("TitleStart", "start_us", {0.5f, 0.2f}, {0.5f, 0.2f}, {600, 140});
    EventSystem::Ensure(scene);
}
}  // namespace

void GameApp::Build() {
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
    BuildTitleArt(engine_.scene());
}

void GameApp::AddScriptCommands(ScriptRunner& runner) {
    runner.AddDump("state", [] { return DumpPlayerState(); });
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
            if (field.back() != ']' || !ScriptRunner::ParseInt(field.substr(open + 1, field.size() - open - 2), i) ||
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
