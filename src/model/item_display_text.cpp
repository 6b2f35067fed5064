/*
 * Looks up table texts and appends numbers and formatted text to a string the caller owns. A
 * lookup returns a reference, either to the table's own text or to one shared empty string, so a
 * missing key still yields a usable text. The append functions add at the end of `out` and leave
 * what it already holds; numbers are converted in a stack buffer first.
 */
#include "model/item_display_text.h"

#include "model/localization_text.h"

namespace ItemDisplayText {

namespace {
const std::string kNoText;

const std::string& Find(const LocalizationText::Table& table, std::string_view key) {
    auto found = table.find(key);
    return found == table.end() ? kNoText : found->second;
}
}  // namespace

const std::string& Text(std::string_view key) {
    return Find(LocalizationText::Content(), key);
}

const std::string& InsigniaText(std::string_view key) {
    return Find(LocalizationText::InsigniaContent(), key);
}

void AppendInt(std::string& out, int64_t value) {
    char buf[32];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void AppendFloat(std::string& out, float value) {
    char buf[64];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

void AppendGrouped(std::string& out, int64_t value) {
    // The magnitude as unsigned, so the most negative value has one too.
    const uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char digits[32];
    const char* end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const auto count = static_cast<size_t>(end - digits);
    if (value < 0) out += '-';
    for (size_t i = 0; i < count; ++i) {
        // A comma goes where the digits still to come form whole groups: 12345 has count 5, so at
        // i = 2 three remain and the result is 12,345. The i > 0 test keeps 123 from starting with
        // a comma.
        if (i > 0 && (count - i) % 3 == 0) out += ',';
        out += digits[i];
    }
}

void AppendFormatted(std::string& out, std::string_view format, std::string_view arg0,
                     std::string_view arg1) {
    size_t from = 0;
    while (from < format.size()) {
        const size_t at = format.find('{', from);
        if (at == std::string_view::npos || format.size() - at < 3) {
            out.append(format.substr(from));
            return;
        }
        out.append(format.substr(from, at - from));
        const std::string_view mark = format.substr(at, 3);
        if (mark == "{0}") {
            out.append(arg0);
            from = at + 3;
        } else if (mark == "{1}") {
            out.append(arg1);
            from = at + 3;
        } else {
            // Only the brace is consumed, so a mark right behind it is still found: "{{0}" gives a
            // brace and then arg0.
            out += '{';
            from = at + 1;
        }
    }
}

}  // namespace ItemDisplayText
