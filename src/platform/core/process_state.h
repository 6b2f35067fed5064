#pragma once
// Process-wide state and its one reset. Every holder of state that lives for
// the whole process (static fields, caches, warn-once sets, queues, tables)
// registers how to put it back to its start value, once. ResetAll runs every
// registered reset, in registration order, so a test can start from the state
// of a new process. Resets must not depend on one another.
//
// Two ways to hold state:
//   - a holder with its own reset function registers it through a static
//     ProcessState::Registrar in its .cpp;
//   - a value that used to be a function-local static is taken from
//     ProcessState::Hold<T>(name, start), which owns it and resets it to
//     start() (registered on first use: until then it has its start value).
// Public static fields, which any code may write, register from their header
// through an inline Registrar beside the class: a program may use them
// without linking any .cpp of their holder, and a registrar there would
// never run.
//
// Not reset, on purpose: the handle slot table (generations keep counting, so
// a handle kept from an earlier test resolves to null) and the installed
// engine, platform, clock, routine scheduler and audio backend, which their
// owners install and remove.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ProcessState {
  public:
    using ResetFn = std::function<void()>;

    // Refuses (error log line) a second registration under the same name, so
    // a holder cannot be reset twice or two holders share a name by mistake.
    static bool Register(std::string name, ResetFn reset);
    static void ResetAll();
    // Names in registration order.
    static std::vector<std::string> Names();
    static bool IsRegistered(std::string_view name);

    struct Registrar {
        Registrar(std::string name, ResetFn reset) { Register(std::move(name), std::move(reset)); }
    };

    // A value owned by the registry, reset to start(). Call it once, from the
    // initialiser of a function-local static reference. The value is never
    // destroyed, so it can be used during exit.
    template <class T, class Start>
    static T& Hold(std::string name, Start start) {
        auto* value = new T(start());
        Register(std::move(name), [value, start] { *value = start(); });
        return *value;
    }
    template <class T>
    static T& Hold(std::string name) {
        return Hold<T>(std::move(name), [] { return T{}; });
    }
};
