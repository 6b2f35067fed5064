/*
 * Takes the game from the title or a running battle to a newly started one, running frames until
 * each change has ended. EnterBattle and the wrapped `battle` command follow one path:
 * LeaveForLobby, a reading of the start count, the stage start, then AwaitStart. CountBattleStart
 * has to be called when a battle starts, or AwaitStart runs out of frames and reports a failure.
 */
#include "app/flow_commands.h"

#include "battle/battle_commands.h"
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
bool FramesWhile(const std::function<void(int)>& step, Pred busy) {
    // The test comes before each step, so no frame runs when nothing is busy, and it is made once
    // more after the last of the 600 steps.
    for (int i = 0; i < kMostFrames; ++i) {
        if (!busy()) return true;
        step(1);
    }
    return !busy();
}

uint64_t& BattleStarts() {
    static uint64_t& starts = ProcessState::Hold<uint64_t>("flow commands battle starts");
    return starts;
}

// A second change is refused while one runs, so each step waits for the
// shutter before the next.
bool LeaveForLobby(const std::function<void(int)>& step, std::string& error) {
    if (!FramesWhile(step, StartUpCalls::ChangeRunning)) {
        error = "battle: a change of panel did not end";
        return false;
    }
    if (StartUpCalls::OnTitle()) {
        StartUpCalls::LeaveTitleNow();
        if (!FramesWhile(step, StartUpCalls::ChangeRunning)) {
            error = "battle: the title did not leave";
            return false;
        }
    }
    if (StartUpCalls::InBattle()) {
        // Leave the running battle as the confirmed quit does.
        GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
        // The abort event goes out before the panel changes. A battle that has already failed gets
        // neither this event nor the GameOver call below.
        if (gm && !gm->failed) AppEventManager::SendAppEventStageEnd("abort");
        if (GameFlowManager* flow = GameFlowManager::Instance()) flow->StartGamePanel();
        if (gm && !gm->failed) gm->GameOver(true);
        if (!FramesWhile(step, StartUpCalls::ChangeRunning)) {
            error = "battle: the way back to the lobby did not end";
            return false;
        }
    }
    return true;
}

bool AwaitStart(uint64_t before, const std::function<void(int)>& step, std::string& error) {
    // Waits for the count to move off the caller's earlier reading: with before = 2, the next
    // start makes it 3 and ends the wait.
    if (!FramesWhile(step, [before] { return BattleStarts() == before; })) {
        error = "battle: the battle did not start";
        return false;
    }
    return true;
}
}  // namespace

void CountBattleStart() {
    ++BattleStarts();
}

uint64_t BattleStartCount() {
    return BattleStarts();
}

bool EnterBattle(int stage, std::string_view operation, const std::function<void(int)>& stepFrames,
                 std::string& error) {
    if (!LeaveForLobby(stepFrames, error)) return false;
    // Read before the start is asked for: a start counted during that call would otherwise be
    // missed, and the wait would run out.
    const uint64_t before = BattleStarts();
    if (!StartBattleFromScript(stage, operation, error)) return false;
    return AwaitStart(before, stepFrames, error);
}

void AddFlowCommands(ScriptCommands& commands) {
    const ScriptCommands::Command* row = commands.Find("battle");
    if (!row) return;
    // A copy, since row points into the table that Add is about to change. The new handler calls
    // the copy's handler for the stage start itself.
    ScriptCommands::Command previous = *row;
    ScriptCommands* table = &commands;
    commands.Add(previous.name, previous.usage, previous.argCount,
                 [previous, table](const ScriptCommands::Args& a, std::string& error) {
                     const std::function<void(int)> step = [table](int frames) {
                         table->StepFrames(frames);
                     };
                     if (!LeaveForLobby(step, error)) return false;
                     const uint64_t before = BattleStarts();
                     if (!previous.handler(a, error)) return false;
                     return AwaitStart(before, step, error);
                 });
}
