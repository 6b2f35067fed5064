// `dump shell`.

#include <string>

#include "platform/automation/script_commands.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "shell/main_panel.h"
#include "shell/popup_manager.h"
#include "shell/screens_scene.h"
#include "shell/ui_control_manager.h"

using nlohmann::json;

namespace {

// Reads the object's own active flag, not whether its parents are active too. A dead handle counts
// as not shown.
bool Shown(const Handle<GameObject>& h) {
    const GameObject* go = h.Live();
    return go && go->activeSelf();
}

// A dead label gives null, so it can be told apart from a live label whose text is empty, which
// gives "".
json TextOf(const Handle<Text>& h) {
    const Text* t = h.Live();
    return t ? json(t->text) : json(nullptr);
}

json PopupName(const Handle<Popup>& h) {
    const Popup* p = h.Live();
    return p ? json(std::string(ToString(p->popupType))) : json(nullptr);
}

}  // namespace

json DumpShell() {
    json j;
    UIControlManager* ui = UIControlManager::HasInstance() ? UIControlManager::Instance() : nullptr;
    // Everything below reads through the manager, so without one the reply is a single error entry
    // and no partial state.
    if (!ui) return json{{"error", "the shell is not built"}};
    j["currentPanelType"] = std::string(ToString(ui->currentPanelType));
    j["panels"] = {{"main", Shown(ui->mainPanel)},
                   {"gameBoard", Shown(ui->gameBoardPanel)},
                   {"battleBoard", Shown(ui->battleBoardPanel)},
                   {"gameUI", Shown(ui->gameUIPanel)}};
    // The title flag is tested first, so while it is set the answer is "title" even if
    // IsChanging() is also true.
    j["transition"] = UIControlManager::isMainPanelEffecting ? "title"
                      : ui->IsChanging()                     ? "change"
                                                             : "none";
    json shutter = json::array();
    json images = json::array();
    // The two arrays keep the order of the manager's area: entries 0 and 2 are the left pieces, 1
    // and 3 the right ones. A lost piece still pushes null and false, so the later indices do not
    // shift.
    for (const auto& piece : ui->area) {
        GameObject* go = piece.Live();
        shutter.push_back(go ? json(static_cast<double>(go->transform().localPosition.x))
                             : json(nullptr));
        // A piece has no Image of its own; BuildShutter puts it on a child, hence the search below
        // the piece. A missing image and a disabled one both read false.
        const Image* image = go ? go->GetComponentInChildren<Image>(true) : nullptr;
        images.push_back(image && image->enabled());
    }
    j["shutter"] = shutter;
    j["shutterImages"] = images;
    json groups = json::array();
    const std::pair<const char*, const Handle<GameObject>*> fields[] = {
        {"bottomUI", &ui->bottomUI},
        {"topUI", &ui->topUI},
        {"topLeftUI", &ui->topLeftUI},
        {"topRightBattleUI", &ui->topRightBattleUI},
        {"bottomRightBattleUI", &ui->bottomRightBattleUI},
        {"bottomLeftBattleUI", &ui->bottomLeftBattleUI},
        {"topRightGameUI", &ui->topRightGameUI},
        {"bottomLeftUI", &ui->bottomLeftUI},
        {"bottomRightUI", &ui->bottomRightUI},
    };
    // A group is listed by its own flag. With gameUIPanel off, groups left active inside it are
    // still named here, so read this list together with panels.gameUI.
    for (const auto& [name, group] : fields) {
        if (Shown(*group)) groups.push_back(name);
    }
    j["groups"] = groups;
    json popups = json::array();
    json current = nullptr;
    bool dimmer = false;
    // Without a popup manager the defaults above stand: an empty stack, no current popup and no
    // dimmer.
    if (PopupManager* p = PopupManager::HasInstance() ? PopupManager::Instance() : nullptr) {
        for (const auto& h : p->reservedPopups) {
            // Dead entries are left out, so the list can be shorter than reservedPopups.
            if (h.Live()) popups.push_back(PopupName(h));
        }
        current = PopupName(p->currentPopup);
        dimmer = Shown(p->background);
    }
    j["popups"] = popups;
    j["currentPopup"] = current;
    j["dimmer"] = dimmer;
    j["counters"] = {{"coin", TextOf(ui->coinText)},
                     {"jewel", TextOf(ui->jewelText)},
                     {"supply", TextOf(ui->supplyText)}};
    j["marks"] = {{"training", Shown(ui->trainingExclamation)},
                  {"quest", Shown(ui->questExclamation)},
                  {"shop", Shown(ui->shopExclamation)}};
    j["buttons"] = {{"start", Shown(ui->startButtonObj)},
                    {"battle", Shown(ui->battleButton)},
                    {"boss", Shown(ui->bossButton)},
                    {"closePopup", Shown(ui->closePopupButton)}};
    const GameObject* title = ui->mainPanel.Live();
    const MainPanel* menu = title ? title->GetComponent<MainPanel>() : nullptr;
    // False when the panel object, its MainPanel component or its finished set-up is lacking; the
    // three cases look the same in the dump.
    j["startAccepted"] = menu && menu->initComplete;
    j["music"] = ui->DumpMusic();
    return j;
}

void RegisterScreensCommands(ScriptCommands& commands) {
    commands.AddDump("shell", [] { return DumpShell(); });
}
