/*
 * Checks that values kept for the whole process return to their start when ProcessState::ResetAll
 * runs or when a harness is made while no other is alive. Tests in one process share this state,
 * so each begins with a reset or a new Harness. A harness made during another's lifetime must
 * leave the state as it is.
 */
#include "platform/core/process_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/core/random.h"
#include "platform/testing/harness.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"

namespace {

// The static reference makes Hold run once per process; a write through it stays until a reset.
int& Counter() {
    static auto& n = ProcessState::Hold<int>("test counter", [] { return 5; });
    return n;
}

TEST(ProcessStateTest, HeldValueStartsAtItsStartAndComesBackOnReset) {
    ProcessState::ResetAll();
    EXPECT_EQ(Counter(), 5);
    Counter() = 9;
    ProcessState::ResetAll();
    EXPECT_EQ(Counter(), 5);
}

int g_runs = 0;

TEST(ProcessStateTest, ASecondRegistrationUnderANameIsRefused) {
    Harness h;
    // A registration lasts for the process, so this test registers once.
    static const bool registered = ProcessState::Register("test once", [] { ++g_runs; });
    EXPECT_TRUE(registered);
    EXPECT_FALSE(ProcessState::Register("test once", [] { g_runs += 100; }));
    EXPECT_TRUE(h.LogContains("Process state test once refused"));
    EXPECT_FALSE(ProcessState::Register("test without reset", nullptr));
    auto names = ProcessState::Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "test once"), 1);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    // Zeroed just before the reset, so 1 means the first callback ran once; had the refused one
    // been kept too, the count would be 101.
    g_runs = 0;
    ProcessState::ResetAll();
    EXPECT_EQ(g_runs, 1);
}

TEST(ProcessStateTest, ANewHarnessStartsFromANewProcesssState) {
    {
        Harness h;
        Screen::SetResolution(640, 480);
        SpriteSizes::Set("leftover", {3.0f, 4.0f});
        InputEvents::PushPointerDown(1.0f, 2.0f);
        Random::Gameplay().value();
        Counter() = 11;
    }
    // This harness is gone before the next is made, so neither is nested and both draws come first
    // after a fresh start.
    const float firstDraw = [] {
        Harness h;
        return Random::Gameplay().value();
    }();
    Harness h;
    EXPECT_EQ(Screen::width, Screen::kDefaultWidth);
    EXPECT_EQ(Screen::height, Screen::kDefaultHeight);
    EXPECT_FALSE(SpriteSizes::Has("leftover"));
    EXPECT_EQ(InputEvents::pending(), 0u);
    EXPECT_EQ(Counter(), 5);
    EXPECT_EQ(Random::Gameplay().value(), firstDraw);
}

TEST(ProcessStateTest, ANestedHarnessLeavesTheRunningEnginesStateAlone) {
    Harness outer;
    Screen::SetResolution(640, 480);
    {
        Harness inner;
        EXPECT_EQ(Screen::width, 640);
    }
    EXPECT_EQ(Screen::height, 480);
}

}  // namespace
