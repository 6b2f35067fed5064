#pragma once
// The engine: one scene, the frame loop, time and the phase hooks that the
// other engine parts (input, SDKs, tweens, renderer, preference store) plug
// into.
//
// Engine::Step(unscaledDt) runs one frame, in this order:
//   1. platform pump: input events of this frame, SDK and HTTP completions
//      (main thread, arrival order)                        [EnginePhase::Pump]
//   2. fixed steps: scaled time accumulates and FixedUpdate runs once per
//      0.02 s of it, at most 8 per frame (the excess is dropped)
//   3. Start of components created or first enabled before this frame began
//   4. Update of active components, in creation order
//   5. routines resumed: waiting one frame, a time that has elapsed, or a
//      condition that now holds
//   6. tweens advanced, completion callbacks run          [EnginePhase::Tweens]
//   7. LateUpdate                                     [then EnginePhase::Late]
//   8. render (front end only)                            [EnginePhase::Render]
//   9. routines waiting for the end of the frame
//  10. deferred destruction flushed
//  11. preference store committed, one transaction        [EnginePhase::Commit]
// Lists walked in a phase are the members present when the phase began: what
// is created during a phase first runs in the next frame.
//
// Engine time is kept in integer microseconds.

#include <cfloat>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"

enum class EnginePhase { Pump, Tweens, Late, Render, Commit, Quit };

class Engine {
  public:
    static constexpr int64_t kFixedStepMicros = 20000;
    static constexpr int kMaxFixedStepsPerFrame = 8;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the game runs on; there is one at a time.
    static Engine& Current();
    static bool HasCurrent();

    Scene& scene() { return *scene_; }
    RoutineScheduler& routines() { return *routines_; }

    void Step(double unscaledSeconds);
    void StepMicros(int64_t unscaledMicros);

    using HookId = uint64_t;
    // Hooks run in the order they were added. One added during a walk of its
    // phase first runs at the next walk; one removed during a walk does not
    // run after the removal (a running hook may remove itself).
    HookId AddHook(EnginePhase phase, std::function<void()> fn);
    void RemoveHook(HookId id);

    // Application events, delivered to every awake component of an active object.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    // Quit: OnApplicationQuit everywhere, then the Quit hooks (store commit);
    // delivered once, later calls do nothing.
    void SendApplicationQuit();
    bool quitDelivered() const { return quitDelivered_; }
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Time, in microseconds.
    int64_t timeMicros() const { return scaledTime_; }
    int64_t unscaledTimeMicros() const { return unscaledTime_; }
    int64_t deltaMicros() const { return scaledDelta_; }
    int64_t unscaledDeltaMicros() const { return unscaledDelta_; }
    int64_t fixedTimeMicros() const { return fixedTime_; }
    uint64_t frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    // Negative, NaN and infinite scales stop time (scaled deltas are whole
    // microseconds; those have none, and corrupted the clocks for good).
    void SetTimeScale(float scale) {
        timeScale_ = scale >= 0.0f && scale <= FLT_MAX ? scale : 0.0f;
    }
    bool inFixedStep() const { return inFixedStep_; }
    int fixedStepsLastFrame() const { return fixedStepsLastFrame_; }

  private:
    void RunHooks(EnginePhase phase);

    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<Scene> scene_;
    struct Hook {
        HookId id;
        EnginePhase phase;
        bool removed;
        std::function<void()> fn;
    };
    // Boxed, so a hook runs in place (no copy of its captures each frame)
    // while others are added and the list grows under it.
    std::vector<std::unique_ptr<Hook>> hooks_;
    HookId nextHook_ = 1;
    int hookDepth_ = 0;

    int64_t scaledTime_ = 0;
    int64_t unscaledTime_ = 0;
    int64_t scaledDelta_ = 0;
    int64_t unscaledDelta_ = 0;
    int64_t fixedTime_ = 0;
    int64_t fixedAccumulator_ = 0;
    uint64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
    bool inFixedStep_ = false;
    int fixedStepsLastFrame_ = 0;
    bool quitRequested_ = false;
    bool quitDelivered_ = false;
    Engine* previous_ = nullptr;
};

// The game's view of time, in seconds, from the current engine.
class Time {
  public:
    static float time();
    static float deltaTime();  // scaled; the fixed step inside FixedUpdate
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return 0.02f; }
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
    static float realtimeSinceStartup();
};
