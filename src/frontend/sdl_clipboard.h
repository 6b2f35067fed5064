#pragma once
// The system clipboard through SDL.

#include "platform/sdk/clipboard.h"

class SdlClipboard final : public Clipboard {
  public:
    void SetText(const std::string& text) override;
    std::string GetText() const override;
};
