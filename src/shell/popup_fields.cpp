/*
 * Turns the open popups into JSON for a script dump. DumpPopup lists the types of the live stack
 * entries, then has DumpPopupFields build the object of the current popup, to which that popup's
 * own DumpFields adds its parts. The functions in popup_fields give single values their form; they
 * read through live handles and change nothing. Colours and sprites take their names from
 * SpriteManager if it exists; without it a colour has just the plain names to match and a sprite
 * keeps its own.
 */
#include "shell/popup_fields.h"

#include <cstdio>
#include <utility>

#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "shell/popup.h"
#include "shell/popup_manager.h"
#include "shell/sprite_manager.h"

using nlohmann::json;

namespace popup_fields {

namespace {
// Exact on all four channels: a colour that differs only in alpha, or by a rounding step, does not
// match.
bool SameColor(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
}  // namespace

json ColorField(const Color& c) {
    const std::pair<const char*, Color> basics[] = {
        {"white", Color::white()},   {"black", Color::black()}, {"clear", Color::clear()},
        {"red", Color::red()},       {"green", Color::green()}, {"blue", Color::blue()},
        {"yellow", Color::yellow()}, {"gray", Color::gray()},
    };
    if (SpriteManager::HasInstance()) {
        const SpriteManager& s = *SpriteManager::Instance();
        const std::pair<const char*, const Color*> named[] = {
            {"lockColor", &s.lockColor},
            {"unlockColor", &s.unlockColor},
            {"lockColorDark", &s.lockColorDark},
            {"unlockColorDark", &s.unlockColorDark},
            {"enlistGreenColor", &s.enlistGreenColor},
            {"enlistRedColor", &s.enlistRedColor},
            {"hpColorGreen", &s.hpColorGreen},
            {"darkGrayColor", &s.darkGrayColor},
            {"darkRedColor", &s.darkRedColor},
            {"orangeColor", &s.orangeColor},
            {"countryNormalColor", &s.countryNormalColor},
            {"countrySelectColor", &s.countrySelectColor},
            {"ftxButtonGrayColor", &s.ftxButtonGrayColor},
            {"ftxButtonGreenColor", &s.ftxButtonGreenColor},
            {"jewelDungeonButtonSkyColor", &s.jewelDungeonButtonSkyColor},
            {"deepDarkGrayColor", &s.deepDarkGrayColor},
            {"ridialGreenColor", &s.ridialGreenColor},
            {"tutorialGreenColor", &s.tutorialGreenColor},
        };
        // The plain colours first: white stays "white" even if an entry is white too.
        for (const auto& [name, value] : basics)
            if (SameColor(c, value)) return name;
        // The first match wins, so two entries with equal colours both read as the one listed
        // earlier.
        for (const auto& [name, value] : named)
            if (SameColor(c, *value)) return name;
    } else {
        for (const auto& [name, value] : basics)
            if (SameColor(c, value)) return name;
    }
    // Room for "#", eight hex digits and the closing zero, ten characters in all.
    char buf[16];
    auto byte = [](float v) {
        // Clamped first, since a channel above 1 would need more than two hex digits. Then rounded
        // to nearest: 0.5 gives 127.5 + 0.5 = 128, printed as 80.
        const float clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
        return static_cast<unsigned>(clamped * 255.0f + 0.5f);
    };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return std::string(buf);
}

json SpriteField(const std::string& sprite) {
    if (sprite.empty()) return nullptr;
    if (SpriteManager::HasInstance()) {
        const SpriteManager& s = *SpriteManager::Instance();
        const std::pair<const char*, const std::string*> named[] = {
            {"buttonColorWhite", &s.buttonColorWhite},
            {"buttonColorBlue", &s.buttonColorBlue},
            {"buttonColorGray", &s.buttonColorGray},
            {"buttonColorGreen", &s.buttonColorGreen},
            {"buttonColorYellow", &s.buttonColorYellow},
            {"shopBgGray", &s.shopBgGray},
            {"shopBgWhite", &s.shopBgWhite},
            {"shopBgPurple", &s.shopBgPurple},
            {"lockWhiteSpr", &s.lockWhiteSpr},
            {"unlockWhiteSpr", &s.unlockWhiteSpr},
            {"goldSpr", &s.goldSpr},
            {"jewelSpr", &s.jewelSpr},
            {"reputationSpr", &s.reputationSpr},
            {"itemBgSpr", &s.itemBgSpr},
        };
        // Entries that hold the same sprite read as the earlier one in the table.
        for (const auto& [name, value] : named)
            if (!value->empty() && *value == sprite) return name;
    }
    return sprite;
}

json TextField(const Handle<Text>& h) {
    const Text* t = h.Live();
    // Only the label's own object is asked, not its parents: activeSelf is the object's own
    // switch.
    if (!t || !t->gameObject().activeSelf()) return nullptr;
    return json{{"text", t->text}, {"color", ColorField(t->color)}};
}

// An object that is gone reads as false, not null, so the dump does not tell it from a hidden one.
json ShownField(const Handle<GameObject>& h) {
    const GameObject* go = h.Live();
    return go && go->activeSelf();
}

json ImageField(const Handle<Image>& h) {
    const Image* i = h.Live();
    // Three ways to read as null: the image is gone, the component is off, or its own object is
    // hidden.
    if (!i || !i->enabled() || !i->gameObject().activeSelf()) return nullptr;
    return json{{"sprite", SpriteField(i->sprite)}, {"color", ColorField(i->color)}};
}

}  // namespace popup_fields

json DumpPopupFields(const Popup& popup) {
    json fields = json::object();
    fields["type"] = std::string(ToString(popup.popupType));
    // The popup adds to the object that already holds "type", so its own keys need other names.
    popup.DumpFields(fields);
    return fields;
}

json DumpPopup() {
    PopupManager* popups = PopupManager::HasInstance() ? PopupManager::Instance() : nullptr;
    // Made an array at once, so that an empty stack prints as [] and not as null.
    json stack = json::array();
    json top = json{{"type", nullptr}};
    if (popups) {
        for (const Handle<Popup>& h : popups->reservedPopups)
            if (const Popup* p = h.Live()) stack.push_back(std::string(ToString(p->popupType)));
        // The top comes from currentPopup, not from the end of the list; with none live, "type"
        // stays null.
        if (const Popup* p = popups->currentPopup.Live()) top = DumpPopupFields(*p);
    }
    // Set last: a popup field named "stack" would be replaced here.
    top["stack"] = std::move(stack);
    return top;
}
