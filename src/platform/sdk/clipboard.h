/*
 * Passes text to and from a clipboard behind one interface; the memory version returns the last
 * text set and also keeps a log.
 */
#pragma once
// The system clipboard. The front end provides SDL's; headless keeps text.

#include <string>
#include <vector>

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() const = 0;
};

class MemoryClipboard final : public Clipboard {
  public:
    void SetText(const std::string& text) override {
        text_ = text;
        // Every call is logged, repeats and empty texts included.
        history_.push_back(text);
    }
    std::string GetText() const override { return text_; }
    const std::vector<std::string>& history() const { return history_; }

  private:
    std::string text_;
    std::vector<std::string> history_;
};
