/*
 * Turns the open popups and the banners on screen into JSON for scripts. Both dumps find their
 * manager through OptionalManager, so a scene without one gives an empty array and no
 * missing-instance error. They read the live objects at each call and keep nothing, which means a
 * dump shows the labels as they stand at that moment.
 */
#include "shell/popup_dump.h"

#include <cmath>
#include <string>

#include "model/enum_names.h"
#include "platform/automation/script_commands.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "shell/effect_components.h"
#include "shell/effect_manager.h"
#include "shell/optional_manager.h"
#include "shell/popup_manager.h"

namespace {
// Goes depth first and keys each label by the object names below the popup, such as "Box/Title".
// Siblings of the same name share a path, and the later one's text replaces the earlier one's.
void CollectTexts(const GameObject& go, const std::string& path, nlohmann::json& out) {
    for (const auto& child : go.children()) {
        // Skipping an inactive child skips its whole subtree, so hidden labels are left out even
        // if active themselves.
        if (!child->activeSelf() || child->destroyed()) continue;
        const std::string childPath = path.empty() ? child->name() : path + "/" + child->name();
        if (const Text* label = child->GetComponent<Text>()) out[childPath] = label->text;
        CollectTexts(*child, childPath, out);
    }
}

// A float's seconds as the decimal they were written as (0.7, not 0.69999999).
double Seconds(float s) {
    // 0.7f widens to about 0.699999988; times 1e6 that is 699999.988, which rounds to 700000 and
    // divides back to 0.7.
    return std::round(static_cast<double>(s) * 1e6) / 1e6;
}

nlohmann::json ColorJson(Color c) {
    const std::pair<Color, const char*> named[] = {{Color::red(), "red"},
                                                   {Color::green(), "green"},
                                                   {Color::blue(), "blue"},
                                                   {Color::yellow(), "yellow"}};
    for (auto [color, name] : named) {
        // Alpha is left out of the comparison, so a half-transparent red is still "red". The match
        // is exact: a slightly different shade comes out as an array of its four channels.
        if (color.r == c.r && color.g == c.g && color.b == c.b) return name;
    }
    return nlohmann::json::array({c.r, c.g, c.b, c.a});
}
}  // namespace

nlohmann::json DumpPopups() {
    nlohmann::json stack = nlohmann::json::array();
    const PopupManager* popups = OptionalManager<PopupManager>();
    if (!popups) return stack;
    for (const Handle<Popup>& handle : popups->reservedPopups) {
        const Popup* popup = handle.Live();
        // The list may still hold handles of destroyed popups; these are passed over and the
        // others keep their order.
        if (!popup) continue;
        nlohmann::json texts = nlohmann::json::object();
        CollectTexts(popup->gameObject(), "", texts);
        const std::string_view name = ToString(popup->popupType);
        // A type without a name is written as its number, so the entry can still be told apart.
        stack.push_back({{"type", name.empty() ? nlohmann::json(static_cast<int>(popup->popupType))
                                               : nlohmann::json(std::string(name))},
                         {"texts", texts}});
    }
    return stack;
}

nlohmann::json DumpBannerList() {
    nlohmann::json banners = nlohmann::json::array();
    const EffectManager* effects = OptionalManager<EffectManager>();
    const GameObject* root = effects ? effects->effectRoot.Live() : nullptr;
    if (!root) return banners;
    // Later children are drawn on top: the newest comes last.
    for (const auto& child : root->children()) {
        if (child->destroyed()) continue;
        if (const auto* timed = child->GetComponent<TextEffect>()) {
            const Text* label = timed->text.Live();
            banners.push_back({{"text", label ? label->text : ""},
                               {"color", ColorJson(timed->bgColor)},
                               {"duration", Seconds(timed->duration)},
                               {"blocking", false}});
        } else if (const auto* blocking = child->GetComponent<TextEffectWithBlocker>()) {
            const Text* label = blocking->text.Live();
            // A blocking banner's colour is read from its image. If that is gone, the clear colour
            // matches no name and is written as four zeros.
            const Image* bg = blocking->image.Live();
            banners.push_back({{"text", label ? label->text : ""},
                               {"color", ColorJson(bg ? bg->color : Color::clear())},
                               {"duration", nullptr},
                               {"blocking", true}});
        }
    }
    return banners;
}

// The lambdas capture nothing and look the managers up at each dump, so registering before the
// managers exist is fine.
void RegisterPopupDumps(ScriptCommands& commands) {
    commands.AddDump("popups", [] { return nlohmann::json{{"stack", DumpPopups()}}; });
    commands.AddDump("banners", [] { return DumpBannerList(); });
}
