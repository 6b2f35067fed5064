/*
 * Sets up the shell's sprites and lets scripts inspect and change the language of its texts.
 * BuildShellScene creates the sprite registry, loads the language's resources into it and then
 * registers the native sizes. The script commands work on the shared state of LocalizationText, so
 * a language or insignia set by one command affects what the text command prints afterwards.
 */
#include "shell/shell_scene.h"

#include <string>

#include "model/localization_text.h"
#include "platform/automation/script_commands.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "shell/native_sprite_size.h"
#include "shell/popup_scene.h"
#include "shell/sprite_manager.h"
#include "shell/sprite_manager_scene.h"

SpriteManager& BuildShellScene(Scene& scene) {
    SpriteManager& sprites = BuildSpriteManager(scene);
    // Needs the registry from the line above, so it cannot move before it.
    sprites.SetLanguageResources();
    // Native sizes come from the art's rules, the same with and without a window.
    RegisterNativeSpriteSizes();
    return sprites;
}

void RegisterShellCommands(ScriptCommands& commands) {
    using Args = ScriptCommands::Args;
    RegisterPopupCommands(commands);
    // text KEY: what a player reads for a key in the current tables.
    commands.Add("text", "one key", 1, [&commands](const Args& a, std::string&) {
        // This one key goes through a separate lookup and is excluded from the rank fallback
        // below.
        const bool insignia = a[0] == "INSIGNIA_NAME";
        std::string value =
            insignia ? LocalizationText::GetInsigniaText(a[0]) : LocalizationText::GetText(a[0]);
        // Rank names are tried only when the plain lookup came back empty. "RANK_12" has its first
        // five characters cut off, and 12 goes to GetRankText. A tail that does not parse as a
        // number, as in "RANK_X", leaves the value empty, and the command still prints it and
        // succeeds.
        if (!insignia && value.empty() && a[0].rfind("RANK_", 0) == 0) {
            long long rank = 0;
            if (ScriptCommands::ParseInt(a[0].substr(5), rank))
                value = LocalizationText::GetRankText(static_cast<int>(rank));
        }
        commands.Print(nlohmann::json{{"text",
                                       {{"key", a[0]},
                                        {"language", LocalizationText::GetLanguage()},
                                        {"insignia", LocalizationText::GetInsgniaType()},
                                        {"value", value}}}});
        return true;
    });
    commands.Add("language", "a language code (EN, KR, JP, FR, DE, RU, CN, TW, HI, ES, NL, IT, PT)",
                 1, [](const Args& a, std::string&) {
                     // The code is checked before anything is set, so a rejected one fails the
                     // command and keeps the current language.
                     if (!LocalizationText::IsLanguageCode(a[0])) return false;
                     LocalizationText::SetLanguage(a[0]);
                     return true;
                 });
    commands.Add(
        "insignia",
        "a style code (US, USN, USMC, USAF, KR, KRN, JP, GB, FR, DE, AU, CA, RU, CN, TW, HI)", 1,
        [](const Args& a, std::string&) {
            // Same rule as for the language: an unknown style code fails without touching the
            // current one.
            if (!LocalizationText::IsInsigniaCode(a[0])) return false;
            LocalizationText::SetInsigniaType(a[0]);
            return true;
        });
}
