// Hooks run in place, without a copy: a hook may add many others (the list
// grows under it) and remove itself, and still use what it captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/testing/harness.h"

TEST(HooksInPlace, AHookThatGrowsTheListAndRemovesItselfKeepsItsCaptures) {
    Harness h;
    Engine& e = h.engine();
    std::vector<std::string> ran;
    auto label = std::make_shared<std::string>("first");  // lives in the hook's captures
    Engine::HookId self = 0;
    self = e.AddHook(EnginePhase::Pump, [&, label] {
        for (int i = 0; i < 64; ++i) e.AddHook(EnginePhase::Pump, [&] { ran.push_back("added"); });
        e.RemoveHook(self);
        ran.push_back(*label);  // after both: ASan sees any copy or free under it
    });
    e.AddHook(EnginePhase::Pump, [&] { ran.push_back("second"); });
    label.reset();
    h.Step();
    // Added during the walk: from the next one on.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    ran.clear();
    h.Step();
    ASSERT_EQ(ran.size(), 65u);
    EXPECT_EQ(ran.front(), "second");
}

TEST(HooksInPlace, AHookRemovedByAnEarlierOneDoesNotRunThatWalk) {
    Harness h;
    Engine& e = h.engine();
    std::vector<std::string> ran;
    Engine::HookId later = 0;
    e.AddHook(EnginePhase::Late, [&] {
        ran.push_back("remover");
        e.RemoveHook(later);
    });
    later = e.AddHook(EnginePhase::Late, [&] { ran.push_back("later"); });
    h.Step(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"remover", "remover"}));
}
