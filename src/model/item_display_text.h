#pragma once
// Pieces the list-row records are written with: table texts by reference,
// keys and numbers in stack buffers, and appends into a kept string, so that
// refilling a record allocates nothing.

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace ItemDisplayText {

// The text of a key in the current language, or in the current insignia
// style; an empty text when the key is missing.
const std::string& Text(std::string_view key);
const std::string& InsigniaText(std::string_view key);

// A short text built on the stack: a key stem and a number ("SHOP_TITLE_12"),
// or a number alone.
class Small {
  public:
    Small() = default;
    explicit Small(int64_t number) { Append(number); }
    Small(std::string_view stem, int64_t number) {
        Append(stem);
        Append(number);
    }
    void Append(std::string_view text) {
        const size_t n = text.size() < kCapacity - len_ ? text.size() : kCapacity - len_;
        text.copy(buf_ + len_, n);
        len_ += n;
    }
    void Append(int64_t number) {
        len_ = static_cast<size_t>(std::to_chars(buf_ + len_, buf_ + kCapacity, number).ptr - buf_);
    }
    std::string_view View() const { return {buf_, len_}; }
    operator std::string_view() const { return View(); }

  private:
    static constexpr size_t kCapacity = 64;
    char buf_[kCapacity];
    size_t len_ = 0;
};

void AppendInt(std::string& out, int64_t value);
// The shortest text that reads back to the same float ("2", "0.5").
void AppendFloat(std::string& out, float value);
// Digits in groups of three ("12,345").
void AppendGrouped(std::string& out, int64_t value);
// The format with each "{0}" replaced by arg0 and each "{1}" by arg1.
void AppendFormatted(std::string& out, std::string_view format, std::string_view arg0,
                     std::string_view arg1 = {});

}  // namespace ItemDisplayText
