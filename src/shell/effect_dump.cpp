/*
 * Turns the state of the effect layer into JSON without changing it. DumpBanners walks the
 * children of the effect root and keeps those with a banner component; DumpEffects sets that list
 * beside counts read from the manager. Without a manager both still return a usable value, so
 * callers need no check of their own.
 */
#include "shell/effect_dump.h"

#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "shell/effect_components.h"
#include "shell/effect_manager.h"

namespace {
nlohmann::json ColorJson(Color c) {
    return nlohmann::json::array({c.r, c.g, c.b, c.a});
}
}  // namespace

nlohmann::json DumpBanners() {
    nlohmann::json banners = nlohmann::json::array();
    if (!EffectManager::HasInstance()) return banners;
    const GameObject* root = EffectManager::Instance()->effectRoot.Live();
    if (!root) return banners;
    // Flying reward icons hang under the same root and match neither branch, so this list can be
    // shorter than the "effects" count.
    for (const auto& child : root->children()) {
        if (const auto* timed = child->GetComponent<TextEffect>()) {
            const Text* label = timed->text.Live();
            const Image* bg = child->GetComponent<Image>();
            banners.push_back({{"text", label ? label->text : ""},
                               {"color", ColorJson(bg ? bg->color : Color::clear())},
                               {"blocking", false}});
        } else if (const auto* blocking = child->GetComponent<TextEffectWithBlocker>()) {
            const Text* label = blocking->text.Live();
            // The background comes from the handle here, because the Image on a blocking banner's
            // own object is the touch blocker.
            const Image* bg = blocking->image.Live();
            banners.push_back({{"text", label ? label->text : ""},
                               {"color", ColorJson(bg ? bg->color : Color::clear())},
                               {"blocking", true}});
        }
    }
    return banners;
}

nlohmann::json DumpEffects() {
    if (!EffectManager::HasInstance()) {
        // Keeps the same eight keys as the full dump below; a key added there belongs here too.
        return {{"effects", 0},      {"banners", nlohmann::json::array()},
                {"blocking", false}, {"jewelFlights", 0},
                {"coinFlights", 0},  {"jewelForShow", 0},
                {"goldForShow", 0},  {"pooled", 0}};
    }
    const EffectManager& m = *EffectManager::Instance();
    return {{"effects", m.GetEffectCount()},
            {"banners", DumpBanners()},
            {"blocking", m.IsEffectWithBlocker()},
            {"jewelFlights", m.rewardQueue.size()},
            {"coinFlights", m.goldRewardQueue.size()},
            {"jewelForShow", m.jewelForShow},
            {"goldForShow", m.goldForShow},
            {"pooled", m.GetPooledEffectCount()}};
}
