#pragma once
// GameStart: the start-up (languages, title art, the local save, the title
// panel), the update check with its IP-to-country lookup, and the app's
// pause and quit.

#include <string>

#include "platform/core/routine.h"
#include "platform/core/singleton.h"

class GameStart : public MonoSingleton<GameStart> {
  public:
    // The country code of the last usable IP answer; logged, read by nothing.
    std::string nation = "USA";
    // Set once by the start step; the local save refuses to run before.
    static inline bool isAppLaunchCompleted = false;
    // The headless runner and --debug keep the log on: it is how scripts and
    // tests see what went wrong. The window game switches it off at wake.
    static inline bool keepLogOn = false;

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Once, 0.1 s after the start step.
    void CheckUpdate();
    // The remote document's completion (true when it loaded).
    void CallBack(bool loaded);
    // The social SDK's initialisation completed.
    void InitCallback();
    Routine getGeoIP();
    // After a language or insignia style change: pictures, texts, the board.
    void RefreshLocalizing();

    // True once the start step ran and CheckUpdate is due or done.
    bool updateCheckScheduled() const { return updateCheckScheduled_; }

    static void ResetStatics();

  protected:
    void Init() override;

  private:
    bool updateCheckScheduled_ = false;
};

inline const ProcessState::Registrar kGameStartReset("GameStart",
                                                     [] { GameStart::ResetStatics(); });
