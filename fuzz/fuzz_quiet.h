#pragma once
// The parsers log every fault they find; a fuzzer feeds them faults by the
// million, so their lines go nowhere.

#include <string_view>

#include "platform/core/debug.h"

inline void SilenceLog() {
    static const bool done = [] {
        Debug::SetSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)done;
}
