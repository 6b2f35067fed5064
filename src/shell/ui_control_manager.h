#pragma once
// The screen controller, as far as the battle and the effects need it until
// the full screen controller lands: the current play panel, a change of
// panel that switches at once (no shutter, no music), and the top bar with
// the coin and jewel counters, their icons and the start point of reward
// flights.

#include <cstdint>
#include <functional>

#include "model/enums_shell.h"
#include "platform/core/handle.h"
#include "platform/core/process_state.h"
#include "platform/core/singleton.h"

class GameObject;
class Text;

class UIControlManager : public MonoSingleton<UIControlManager> {
  public:
    // ---- Scene-set
    Handle<GameObject> gameBoardPanel, battleBoardPanel;  // shown by panel when set
    Handle<GameObject> topUI;                             // the top bar, shown on both panels
    Handle<Text> coinText, jewelText;
    Handle<GameObject> coinIcon, jewelIcon;  // the counters' icons, where reward icons land
    Handle<GameObject> jewelCreatePoint;     // where grouped reward icons leave from
    Handle<GameObject> passButtonObj, refreshBallsButtonObj;  // set by the battle's scene

    // ---- State
    PanelType currentPanelType = PanelType::GAME;

    // ---- Statics: isMainPanelEffecting, isCapturing, and the seams the
    // battle fills in: the battle board's set-up when the battle panel is
    // entered (onInitForBattle) and the battle's start once it shows
    // (onFirstStartGame).
#define TREVANTA_UI_CONTROL_STATICS(X)                 \
    X(bool, isMainPanelEffecting, false)               \
    X(bool, isCapturing, false)                        \
    X(std::function<void()>, onInitForBattle, nullptr) \
    X(std::function<void()>, onFirstStartGame, nullptr)
#define TREVANTA_UI_STATIC_DECL_(type, name, start) static inline type name = start;
    TREVANTA_UI_CONTROL_STATICS(TREVANTA_UI_STATIC_DECL_)
#undef TREVANTA_UI_STATIC_DECL_

    // Shows the panel at once: the board of `panelType`, and for BATTLE the
    // battle's set-up and start.
    void ChangePanel(PanelType panelType);
    void TurnOnCurrentAndTurnOffOtherPanels();
    void InitForBattle();

    // The coin and jewel counters, "{0:#,##0}".
    void RefreshCoinText();
    void RefreshJewelText();
    void RefreshCoinTextAs(int64_t value);
    void RefreshJewelTextAs(int value);

    // The statics back to their start values.
    static void ResetStatics() {
#define TREVANTA_UI_STATIC_RESET_(type, name, start) name = start;
        TREVANTA_UI_CONTROL_STATICS(TREVANTA_UI_STATIC_RESET_)
#undef TREVANTA_UI_STATIC_RESET_
    }
};

// Registered from the header: the statics live here, so any program that
// uses them also resets them.
inline const ProcessState::Registrar kUIControlManagerReset("UIControlManager statics", [] {
    UIControlManager::ResetStatics();
});
