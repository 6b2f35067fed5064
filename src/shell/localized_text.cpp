#include "shell/localized_text.h"

#include "model/localization_text.h"
#include "platform/sdk/platform.h"
#include "platform/ui/graphic.h"

void LocalizedText::Refresh() {
    auto* label = GetComponent<Text>();
    if (!label) return;
    std::string text = LocalizationText::GetText(localizedText);
    if (!text.empty()) label->text = std::move(text);
    // The interface font is the registry's localizedFont; labels carry no
    // font of their own yet, so the front end draws every label with it.
}

void AppVersionText::Start() {
    auto* label = GetComponent<Text>();
    if (!label) return;
    const std::string version =
        Platform::HasCurrent() ? Platform::Current().device().appVersion : std::string();
    label->text = "ver." + version;
}

void CommonDebugText::Start() {
    (void)GetComponent<Text>();
}
