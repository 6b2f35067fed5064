#include "app/flow_commands.h"

#include <string>

#include "battle/game_manager.h"
#include "platform/automation/script_commands.h"
#include "platform/core/process_state.h"
#include "shell/app_event_manager.h"
#include "shell/game_flow_manager.h"
#include "shell/start_up_calls.h"
#include "shell/ui_control_manager.h"

namespace {
// Ten seconds of frames: a change takes one.
constexpr int kMostFrames = 600;

// Runs frames while `busy` holds; false when it still holds after kMostFrames.
template <class Pred>
bool FramesWhile(const ScriptCommands& commands, Pred busy) {
    for (int i = 0; i < kMostFrames; ++i) {
        if (!busy()) return true;
        commands.StepFrames(1);
    }
    return !busy();
}

// FirstStartGame runs, for the wait below.
uint64_t& BattleStarts() {
    static uint64_t& starts = ProcessState::Hold<uint64_t>("flow commands battle starts");
    return starts;
}
}  // namespace

void AddFlowCommands(ScriptCommands& commands) {
    const ScriptCommands::Command* row = commands.Find("battle");
    if (!row) return;
    ScriptCommands::Command previous = *row;
    // Counts the battle's starts; the battle's own start runs as before.
    auto started = UIControlManager::onFirstStartGame;
    UIControlManager::onFirstStartGame = [started] {
        ++BattleStarts();
        if (started) started();
    };
    ScriptCommands* table = &commands;
    commands.Add(previous.name, previous.usage, previous.argCount,
                 [previous, table](const ScriptCommands::Args& a, std::string& error) {
                     if (!FramesWhile(*table, StartUpCalls::ChangeRunning)) {
                         error = "battle: a change of panel did not end";
                         return false;
                     }
                     if (StartUpCalls::OnTitle()) {
                         StartUpCalls::LeaveTitleNow();
                         if (!FramesWhile(*table, StartUpCalls::ChangeRunning)) {
                             error = "battle: the title did not leave";
                             return false;
                         }
                     }
                     if (StartUpCalls::InBattle()) {
                         // Leave the running battle as the confirmed quit does, then
                         // let the shutter finish before the next start.
                         GameManager* gm =
                             GameManager::HasInstance() ? GameManager::Instance() : nullptr;
                         if (gm && !gm->failed) AppEventManager::SendAppEventStageEnd("abort");
                         if (GameFlowManager* flow = GameFlowManager::Instance())
                             flow->StartGamePanel();
                         if (gm && !gm->failed) gm->GameOver(true);
                         if (!FramesWhile(*table, StartUpCalls::ChangeRunning)) {
                             error = "battle: the way back to the lobby did not end";
                             return false;
                         }
                     }
                     const uint64_t before = BattleStarts();
                     if (!previous.handler(a, error)) return false;
                     if (!FramesWhile(*table, [before] { return BattleStarts() == before; })) {
                         error = "battle: the battle did not start";
                         return false;
                     }
                     return true;
                 });
}
