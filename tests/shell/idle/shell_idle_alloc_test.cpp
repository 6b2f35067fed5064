// Idle frames of the shell allocate nothing: the title, the lobby's HUD and
// the battle panel, after the shutter has come to rest. The HUD's texts are
// formatted on refresh only.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/testing/input_driver.h"
#include "platform/ui/ui.h"
#include "shell/main_panel.h"
#include "shell/screens_scene.h"
#include "shell/ui_control_manager.h"

// ---------------------------------------------------------------- counting

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t n, std::align_val_t a) {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(a);
    const std::size_t size = (n + align - 1) / align * align;
    if (void* p = std::aligned_alloc(align, size ? size : align)) return p;
    throw std::bad_alloc();
}

// Allocations made while one is alive.
class Counting {
  public:
    Counting() {
        g_allocations = 0;
        g_counting = true;
    }
    ~Counting() { g_counting = false; }
    long count() const { return g_allocations.load(); }
};
}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

// ---------------------------------------------------------------- the shell

namespace {

TEST(ShellIdleFrames, TheCounterSeesAllocations) {
    Counting counting;
    auto* p = new int(3);
    delete p;
    EXPECT_GE(counting.count(), 1);
}

TEST(ShellIdleFrames, TitleLobbyAndBattlePanelsAllocateNothingWhenIdle) {
    UiHarness h;
    ShellCanvas shell = BuildShellCanvas(h.scene());
    BuildScreens(h.scene(), shell);
    UIControlManager& ui = *shell.ui;
    UIControlManager::onInitForBattle = [] {};
    UIControlManager::onFirstStartGame = [] {};
    ui.TurnOnMainPanelImmediately();
    h.Advance(0.2);
    {
        Counting counting;
        h.Step(30);
        EXPECT_EQ(counting.count(), 0) << "title";
    }
    ui.SetGameBoardUI();
    ui.TurnOffMainPanel();
    ui.TurnOnGameBoardPanelImmediately();
    ui.TurnOnGameUIPanelImmediately();
    ui.RefreshUpperUIText();
    h.Advance(1.0);
    {
        Counting counting;
        h.Step(60);
        EXPECT_EQ(counting.count(), 0) << "lobby";
    }
    ui.ChangePanel(PanelType::BATTLE);
    h.Advance(1.5);
    {
        Counting counting;
        h.Step(60);
        EXPECT_EQ(counting.count(), 0) << "battle panel";
    }
}

}  // namespace
