/*
 * Places the two enlist controls on the board panel and exposes the enlist state to scripts.
 * Building makes each button from its template, pins it to the panel's bottom edge and gives the
 * enlist button's handle to the UI controller if there is one. The dumps are read-only and work at
 * any stage of startup: what they cannot find comes out as null or as an empty object instead of
 * failing.
 */
#include "lobby/enlist_scene.h"

#include <string>

#include "lobby/enlist_button.h"
#include "lobby/enlist_prefabs.h"
#include "model/game_data_manager.h"
#include "platform/automation/script_commands.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "services/admob_manager.h"
#include "shell/optional_manager.h"
#include "shell/sprite_manager.h"
#include "shell/ui_control_manager.h"

namespace {
// Between the sheet and the lobby's bottom bar, on the 1080 x 1920 layout.
constexpr float kControlsY = 310.0f;
// Horizontal offset from the panel's centre line; the enlist button itself sits at 0.
constexpr float kRemoveX = 330.0f;

// Both anchors meet at the middle of the parent's bottom edge, so the position counts from there
// and the button keeps its distance from the bottom when the panel's height changes.
void AnchorBottomCentre(GameObject& go, float x) {
    if (auto* rt = go.GetComponent<RectTransform>()) {
        rt->anchorMin = {0.5f, 0.0f};
        rt->anchorMax = {0.5f, 0.0f};
        rt->anchoredPosition = {x, kControlsY};
    }
}

// Gives the field name of the matching look, so a script can compare it without knowing the
// sprite's own name. A sprite outside the three looks is returned as it is, and null means there
// was no image or no SpriteManager.
nlohmann::json LookName(const Image* background) {
    const SpriteManager* sprites = OptionalManager<SpriteManager>();
    if (!background || !sprites) return nullptr;
    const std::pair<const std::string*, const char*> looks[] = {
        {&sprites->enlistGreenSpr, "enlistGreenSpr"},
        {&sprites->enlistRedSpr, "enlistRedSpr"},
        {&sprites->enlistBlueSpr, "enlistBlueSpr"}};
    for (auto [sprite, name] : looks) {
        if (background->sprite == *sprite) return name;
    }
    return background->sprite;
}
}  // namespace

void BuildEnlistControls(Scene& scene, GameObject& boardPanel) {
    ConstructionScope scope(scene);
    GameObject& enlist = BuildEnlistButton(scene, &boardPanel);
    AnchorBottomCentre(enlist, 0.0f);
    enlist.SetAsFirstSibling();
    GameObject& remove = BuildRemoveInsigniaButton(scene, &boardPanel);
    AnchorBottomCentre(remove, kRemoveX);
    // Moved to the front after the enlist button, so the order ends as removal button, enlist
    // button, then the children the panel already had.
    remove.SetAsFirstSibling();
    if (UIControlManager* ui = OptionalManager<UIControlManager>())
        ui->enlistButtonObj = enlist.handle();
}

nlohmann::json DumpEnlist() {
    // The two counts come from static player data and are present even without a button; the other
    // fields stay null until their part is found.
    nlohmann::json j = {{"count", GameDataManager::enlistCount},
                        {"max", GameDataManager::maxEnlistCount},
                        {"label", nullptr},
                        {"fill", nullptr},
                        {"look", nullptr}};
    // The engine is tested first because a dump may be asked for before one exists; `true` lets
    // the search find an inactive button too.
    const EnlistButton* button =
        Engine::HasCurrent() ? Engine::Current().scene().FindObjectOfType<EnlistButton>(true)
                             : nullptr;
    if (!button) return j;
    if (const Text* label = button->enlistText.Live()) j["label"] = label->text;
    if (const Image* ring = button->progress.Live()) j["fill"] = ring->fillAmount;
    j["look"] = LookName(button->backgroundImage.Live());
    return j;
}

nlohmann::json DumpTimers() {
    nlohmann::json j = nlohmann::json::object();
    const AdmobManager* timers = OptionalManager<AdmobManager>();
    if (!timers) return j;
    for (int i = 0; i < RewardTimerStore::kTimerCount; ++i) {
        // Relies on the TimeType values running from 0 to kTimerCount - 1 without gaps.
        const auto type = static_cast<TimeType>(i);
        const std::optional<double> stamp = timers->Stamp(type);
        // A timer without a stamp writes null, which keeps it distinct from a stamp of 0.
        j[std::string(ToString(type))] = {
            {"stamp", stamp ? nlohmann::json(*stamp) : nlohmann::json(nullptr)},
            {"gap", timers->GapSeconds(type)},
            {"remain", timers->GetRemainTimeSec(type)},
            {"remainFloat", timers->GetRemainTimeSecFloat(type)}};
    }
    return j;
}

void RegisterEnlistCommands(ScriptCommands& commands) {
    // The lambdas capture nothing, so each dump reads the state at the moment it is run.
    commands.AddDump("enlist", [] { return DumpEnlist(); });
    commands.AddDump("timers", [] { return DumpTimers(); });
}
