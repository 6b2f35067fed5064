#pragma once
// The remote document is not built yet: its load is recorded and never
// completes, so no update popup opens.

#include <functional>

#include "platform/core/process_state.h"

class FBDBManager {
  public:
    static inline int initCalls = 0;
    static inline bool needUpdate = false;
    static void Init(std::function<void(bool)> onLoaded) {
        ++initCalls;
        static_cast<void>(onLoaded);
    }
    static bool NeedUpdate() { return needUpdate; }
};

inline const ProcessState::Registrar kFBDBManagerReset("FBDBManager", [] {
    FBDBManager::initCalls = 0;
    FBDBManager::needUpdate = false;
});
