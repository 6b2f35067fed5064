#pragma once
// The base of the scene managers: one instance per type, found by type.
//
// Instance(): the stored instance, or else the first object of type T in the
// scene (then its Init runs); with none, logs "No instance of <T>" and gives
// null, and the next call looks again. The wake step registers the object
// unless another already holds the place (the newcomer is ignored: neither
// registered, destroyed nor initialised). Init runs exactly once per
// instance. At quit the instance is forgotten (a manager that declares its
// own quit handler replaces this).

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/process_state.h"
#include "platform/core/type_name.h"

template <class T>
class MonoSingleton : public Behaviour {
  public:
    static T* Instance() {
        if (T* t = m_Instance.Get()) return t;
        m_Instance.Reset();
        T* found = Engine::HasCurrent() ? Engine::Current().scene().template FindObjectOfType<T>()
                                        : nullptr;
        if (!found) {
            Debug::LogError("No instance of " + TypeName<T>());
            return nullptr;
        }
        Remember(found);
        found->RunInitOnce();
        return found;
    }

    static bool HasInstance() { return m_Instance.Get() != nullptr; }
    static void ResetForTests() { m_Instance.Reset(); }

    void Awake() override {
        if (m_Instance.Get()) return;
        Remember(static_cast<T*>(this));
        RunInitOnce();
    }

    void OnApplicationQuit() override { m_Instance.Reset(); }

  protected:
    virtual void Init() {}

  private:
    // The stored instance is process state: its reset is registered the
    // first time one is stored.
    static void Remember(T* instance) {
        static const bool registered =
            ProcessState::Register("MonoSingleton " + TypeName<T>(), [] { m_Instance.Reset(); });
        static_cast<void>(registered);
        m_Instance = Handle<T>(instance);
    }

    void RunInitOnce() {
        if (initialised_) return;
        initialised_ = true;
        Init();
    }

    bool initialised_ = false;
    static inline Handle<T> m_Instance{};
};
