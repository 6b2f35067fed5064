/*
 * Lets scripts choose how store purchases end and whether the network counts as reachable. Both
 * commands check their word first, then fetch the headless platform and change its scripted store
 * or reachability; on another platform they fail with an error text.
 */
#include "lobby/purchase_commands.h"

#include <string>

#include "platform/automation/script_commands.h"
#include "platform/sdk/headless_platform.h"
#include "platform/sdk/platform.h"
#include "platform/sdk/store.h"

namespace {

HeadlessPlatform* Headless(const char* command, std::string& error) {
    auto* headless =
        Platform::HasCurrent() ? dynamic_cast<HeadlessPlatform*>(&Platform::Current()) : nullptr;
    // Also reached when there is no current platform at all, since the lookup then yields null.
    if (!headless) error = std::string(command) + ": a stand-in of the headless run only";
    return headless;
}

bool RunStore(const ScriptCommands::Args& a, std::string& error) {
    PurchaseScript outcome;
    if (a[0] == "complete") {
        outcome = PurchaseScript::Complete;
    } else if (a[0] == "cancel") {
        outcome = PurchaseScript::Cancel;
    } else if (a[0] == "hold") {
        outcome = PurchaseScript::Hold;
    } else {
        return false;
    }
    HeadlessPlatform* headless = Headless("store", error);
    if (!headless) return false;
    ScriptedStore& store = headless->scriptedStore();
    // Earlier scripted outcomes are replaced with an empty list before the new default is set.
    store.ScriptPurchases({});
    store.SetDefaultPurchase(outcome);
    // A purchase held until now ends the way the next ones will.
    if (outcome != PurchaseScript::Hold) store.ReleaseHeld(outcome);
    return true;
}

bool RunNet(const ScriptCommands::Args& a, std::string& error) {
    if (a[0] != "online" && a[0] != "offline") return false;
    HeadlessPlatform* headless = Headless("net", error);
    if (!headless) return false;
    headless->manualReachability().SetStatus(a[0] == "online" ? NetStatus::NetVerified
                                                              : NetStatus::Offline);
    return true;
}

}  // namespace

void RegisterPurchaseCommands(ScriptCommands& commands) {
    // Both handlers read a[0] without checking the size and rely on the argument count of 1 given
    // here.
    commands.Add("store", "complete|cancel|hold", 1, RunStore);
    commands.Add("net", "online|offline", 1, RunNet);
}
