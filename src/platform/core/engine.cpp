/*
 * Owns the scene and the routine scheduler and drives them one frame at a time. StepMicros
 * advances the clocks and then runs the phases in a fixed order, calling the hooks registered for
 * a phase at its place among the scene's own callbacks. Time is kept in whole microseconds, so
 * sums do not drift, and is turned into float seconds at the edge by the Time functions. Those
 * read the current engine, the one most recently constructed until its destructor restores its
 * predecessor.
 */
#include "platform/core/engine.h"

#include <cassert>
#include <cmath>

#include "platform/core/debug.h"

namespace {
Engine* g_engine = nullptr;
}

Engine::Engine() : previous_(g_engine) {
    routines_ = std::make_unique<RoutineScheduler>();
    scene_ = std::make_unique<Scene>(*this);
    // Set last, so while the scene is being constructed Current still refers to the previous
    // engine, if there is one.
    g_engine = this;
}

Engine::~Engine() {
    // Routines go first: their frames may hold pointers into scene objects,
    // and their locals may still reach the scheduler as they go.
    routines_->StopAll();
    routines_.reset();
    scene_.reset();
    if (g_engine == this) g_engine = previous_;
}

Engine& Engine::Current() {
    assert(g_engine && "no engine");
    return *g_engine;
}

bool Engine::HasCurrent() {
    return g_engine != nullptr;
}

Engine::HookId Engine::AddHook(EnginePhase phase, std::function<void()> fn) {
    HookId id = nextHook_++;
    // The emptiness test comes before the move because a braced list is evaluated left to right;
    // an empty function is thus marked removed from the start. Holding hooks by pointer keeps a
    // running one in place when it adds another and the vector grows.
    hooks_.push_back(std::make_unique<Hook>(Hook{id, phase, !fn, std::move(fn)}));
    return id;
}

void Engine::RemoveHook(HookId id) {
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i]->id != id) continue;
        if (hookDepth_ == 0) {
            hooks_.erase(hooks_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // Kept until the walk ends: the hook may be the one running.
            hooks_[i]->removed = true;
        }
        return;
    }
}

void Engine::RunHooks(EnginePhase phase) {
    // The count is fixed up front, so a hook added during the walk first runs in a later one.
    // Indexes stay valid because nothing is erased while hookDepth_ is above zero.
    const size_t n = hooks_.size();
    ++hookDepth_;
    for (size_t i = 0; i < n; ++i) {
        Hook& h = *hooks_[i];
        if (h.phase != phase || h.removed) continue;
        h.fn();
    }
    // Only the outermost walk compacts: a hook may run others (a pause sent
    // from the pump runs the commit hooks).
    if (--hookDepth_ == 0)
        std::erase_if(hooks_, [](const std::unique_ptr<Hook>& h) { return h->removed; });
}

void Engine::Step(double unscaledSeconds) {
    StepMicros(static_cast<int64_t>(std::llround(unscaledSeconds * 1e6)));
}

void Engine::StepMicros(int64_t unscaledMicros) {
    // A negative step counts as zero: the frame still runs, but time does not go back.
    if (unscaledMicros < 0) unscaledMicros = 0;
    ++frameCount_;
    unscaledDelta_ = unscaledMicros;
    // Rounded to whole microseconds: 16667 at a time scale of 0.5 gives 8334. At scale 0 the
    // scaled clock stands still while the unscaled one goes on.
    scaledDelta_ =
        static_cast<int64_t>(std::llround(static_cast<double>(unscaledMicros) * timeScale_));
    unscaledTime_ += unscaledDelta_;
    scaledTime_ += scaledDelta_;

    RoutineScheduler& r = *routines_;
    // The scheduler gets the new times before any callback of this frame runs.
    r.frame = frameCount_;
    r.scaledTime = scaledTime_;
    r.realTime = unscaledTime_;

    // 1. platform pump
    scene_->BeginFrame();
    RunHooks(EnginePhase::Pump);

    // 2. fixed steps on scaled time
    fixedAccumulator_ += scaledDelta_;
    int steps = 0;
    // What is left over carries to the next frame: if the step were 20000, an accumulated 50000
    // would run two steps and leave 10000.
    while (fixedAccumulator_ >= kFixedStepMicros && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= kFixedStepMicros;
        fixedTime_ += kFixedStepMicros;
        // While this is set, Time::time and Time::deltaTime report the fixed clock instead of the
        // frame's.
        inFixedStep_ = true;
        scene_->RunFixedUpdates();
        inFixedStep_ = false;
        ++steps;
    }
    // Reached when the cap stopped the loop. Whole steps still owed are dropped and the part step
    // is kept, so one long frame does not burden those after it.
    if (fixedAccumulator_ >= kFixedStepMicros) fixedAccumulator_ %= kFixedStepMicros;
    fixedStepsLastFrame_ = steps;

    // 3. Start, 4. Update, 5. routines
    scene_->RunStarts();
    scene_->RunUpdates();
    r.ResumeFrame();

    // 6. tweens
    RunHooks(EnginePhase::Tweens);

    // 7. LateUpdate
    scene_->RunLateUpdates();
    RunHooks(EnginePhase::Late);

    // 8. render
    RunHooks(EnginePhase::Render);

    // 9. end of frame, 10. destruction
    r.ResumeEndOfFrame();
    scene_->FlushDestroyed();

    // 11. preference store
    RunHooks(EnginePhase::Commit);
}

void Engine::SendApplicationPause(bool paused) {
    scene_->BroadcastPause(paused);
    // The commit hooks run at once on a pause, without waiting for the end of a frame; resuming
    // does not run them.
    if (paused) RunHooks(EnginePhase::Commit);
}

void Engine::SendApplicationFocus(bool focused) {
    scene_->BroadcastFocus(focused);
}

void Engine::SendApplicationQuit() {
    // The game hears of its quit once, whoever asks (window, script, game).
    if (quitDelivered_) return;
    // Set before the broadcast, so a handler that asks to quit again returns at once instead of
    // recursing.
    quitDelivered_ = true;
    quitRequested_ = true;
    scene_->BroadcastQuit();
    RunHooks(EnginePhase::Quit);
    // Commit comes after the quit hooks, so that it takes in what they and the quit handlers
    // changed.
    RunHooks(EnginePhase::Commit);
}

// ---------------------------------------------------------------- Time

namespace {
float Seconds(int64_t micros) {
    // The division is done in double, since a float holds whole numbers exactly only up to about
    // 16.7 million, under 17 seconds in microseconds.
    return static_cast<float>(static_cast<double>(micros) / 1e6);
}
}  // namespace

float Time::time() {
    Engine& e = Engine::Current();
    return Seconds(e.inFixedStep() ? e.fixedTimeMicros() : e.timeMicros());
}
float Time::deltaTime() {
    Engine& e = Engine::Current();
    return e.inFixedStep() ? fixedDeltaTime() : Seconds(e.deltaMicros());
}
float Time::unscaledTime() {
    return Seconds(Engine::Current().unscaledTimeMicros());
}
float Time::unscaledDeltaTime() {
    return Seconds(Engine::Current().unscaledDeltaMicros());
}
float Time::timeScale() {
    return Engine::Current().timeScale();
}
void Time::SetTimeScale(float scale) {
    Engine::Current().SetTimeScale(scale);
}
uint64_t Time::frameCount() {
    return Engine::Current().frameCount();
}
// Same value as unscaledTime: it moves once per frame and stays constant within it, so it cannot
// measure how long code takes.
float Time::realtimeSinceStartup() {
    return Seconds(Engine::Current().unscaledTimeMicros());
}
