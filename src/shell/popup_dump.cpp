#include "shell/popup_dump.h"

#include "platform/automation/script_commands.h"

nlohmann::json DumpPopups() {
    return nlohmann::json::array();
}

nlohmann::json DumpBannerList() {
    return nlohmann::json::array();
}

void RegisterPopupDumps(ScriptCommands& commands) {
    commands.AddDump("popups", [] { return DumpPopups(); });
    commands.AddDump("banners", [] { return DumpBannerList(); });
}
