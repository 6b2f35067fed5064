#pragma once
// Seams to the subsystems above the model. The model sits at the bottom of
// the layering, yet a few of its rules ask about things that belong higher
// up: the reward timers (AdmobManager), the battle's pass turn (GameManager),
// the pieces on the lobby board (DragAndDropCell / DragAndDropItem), the
// remote document's seasonal record (FBDBManager), the HUD counters
// (UIControlManager) and the ball colours of the sprite registry
// (SpriteManager). Each is a hook that the owning subsystem's object answers,
// installed in one place when the app is assembled (app/model_hooks_install); until then the model
// answers on its own, as described at each hook, and never calls into an empty hook.

#include <functional>
#include <optional>
#include <string>

#include "model/enums.h"
#include "platform/core/math.h"
#include "platform/core/process_state.h"
#include "platform/core/signal.h"

class GameObject;

// The fields of the remote document's seasonal-event record that the shop
// rules read (members as in the JSON document).
struct SeasonEventRecord {
    int EnableSeasonalPack = 0;  // 1 = the seasonal pack is on
    int EndDay = 0;
    int EndMonth = 0;
    int EndYear = 0;               // counted from 2000
    std::string Name_KR;           // the seasonal pack's shop title in Korean
    std::string Name_EN;           // ... and in every other language
    std::string SeasonalPackTerm;  // the offer's term as the shop shows it
};

class ModelHooks {
  public:
    // Reward-timer store: whole seconds left on a timer (AdmobManager::GetRemainTimeSec).
    // Unset: 0, the timer counts as ready.
    static inline std::function<int(TimeType)> remainTimeSec;

    // Reward-timer store: take the mobilization-order duration from the
    // balance tables again (AdmobManager::SetMobilizationOrderActiveGapTime).
    // Unset: nothing to refresh.
    static inline std::function<void()> setMobilizationOrderActiveGapTime;

    // Battle: the pass speed while a pass turn runs, none otherwise
    // (GameManager::isPassTurn / passSpeed). Unset: no pass turn.
    static inline std::function<std::optional<float>()> passTurnSpeed;

    // Remote document: the seasonal-event record, none when the document has
    // none (FBDBManager's EventData). Unset: no record, the seasonal pack is off.
    static inline std::function<std::optional<SeasonEventRecord>()> seasonEvent;

    // Lobby board: the rank of the piece found in a board cell or its
    // children, none when the cell holds no piece. Unset: the scene board is
    // not read and the rules work on itemLevels alone.
    static inline std::function<std::optional<int>(const GameObject& cell)> pieceRankInCell;

    // Sprite registry: the ball colour of a rank band, 1 to 7
    // (SpriteManager's ballColorCustom1 to 7). Unset: white.
    static inline std::function<Color(int band)> powerBandColor;

    // Screen controller: the board's piece count changed; the capacity counter
    // ("capacity / maximum") should be refreshed.
    static inline Signal<> capacityRefreshRequested;

    static void ResetForTests();
};

// Registered from the header: the fields above live here, so any program that
// uses them also resets them.
inline const ProcessState::Registrar kModelHooksReset("ModelHooks",
                                                      [] { ModelHooks::ResetForTests(); });
