#include "platform/core/process_state.h"

#include <algorithm>

#include "platform/core/debug.h"

namespace {
struct Entry {
    std::string name;
    ProcessState::ResetFn reset;
};

// Never destroyed: registrars run during static initialisation and resets
// may be asked for during exit.
std::vector<Entry>& Entries() {
    static auto* entries = new std::vector<Entry>();
    return *entries;
}
}  // namespace

bool ProcessState::Register(std::string name, ResetFn reset) {
    if (IsRegistered(name) || !reset) {
        Debug::LogError("Process state " + name + " refused: registered twice or without a reset");
        return false;
    }
    Entries().push_back({std::move(name), std::move(reset)});
    return true;
}

void ProcessState::ResetAll() {
    // By index: a reset may register a holder it touches for the first time.
    for (size_t i = 0; i < Entries().size(); ++i) {
        ResetFn reset = Entries()[i].reset;
        reset();
    }
}

std::vector<std::string> ProcessState::Names() {
    std::vector<std::string> out;
    for (const auto& e : Entries()) out.push_back(e.name);
    return out;
}

bool ProcessState::IsRegistered(std::string_view name) {
    const auto& e = Entries();
    return std::any_of(e.begin(), e.end(), [&](const Entry& x) { return x.name == name; });
}
