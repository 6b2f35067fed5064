#pragma once
// The harness with input and a view of the interface: the runner's input
// driver stepped by the harness's virtual clock.

#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/automation/input_driver.h"
#include "platform/automation/scene_dump.h"
#include "platform/testing/harness.h"

class UiHarness : public Harness {
  public:
    using Harness::Harness;

    InputDriver input{engine(), [this](int frames) { Step(frames); }};

    bool Tap(std::string_view path) { return input.Tap(path); }
    bool Drag(std::string_view fromPath, std::string_view toPath) {
        return input.Drag(fromPath, toPath);
    }
    void Swipe(float x1, float y1, float x2, float y2) { input.Swipe(x1, y1, x2, y2); }
    void PressAt(float x, float y) { input.PressAt(x, y); }
    void MoveTo(float x, float y) { input.MoveTo(x, y); }
    void ReleaseAt(float x, float y) { input.ReleaseAt(x, y); }
    void KeyBack() { input.KeyBack(); }
    void LoseFocus() { input.LoseFocus(); }
    nlohmann::json DumpScene() { return ::DumpScene(scene()); }
};
