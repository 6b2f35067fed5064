/*
 * Turns a tagged string into coloured runs in three passes: cut it into text and colour-tag
 * tokens, pair the tags with a stack, then walk the tokens with a stack of colours. Pairing comes
 * before output because an opening tag only counts once its closing tag is known.
 */
#include "frontend/rich_text.h"

#include <cctype>

namespace {
// `raw` keeps the tag exactly as written, so an unpaired one can be output as text.
struct Token {
    enum Kind { Text, Open, Close } kind;
    std::string raw;
    Color color;
    int match = -1;  // for Open/Close: the index of the matching tag
};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return 10 + c - 'a';
    return -1;
}
}  // namespace

// Strips one pair of matching quotes, then reads hex or looks up a name, case-sensitively.
// "#FF8000" gives 1, 0.502, 0 and the default alpha 1.
std::optional<Color> ParseTagColor(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        // Also guarantees an even length, which the v[i + 1] below relies on.
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        float parts[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); i += 2) {
            int hi = Hex(v[i]), lo = Hex(v[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{parts[0], parts[1], parts[2], parts[3]};
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named kNames[] = {
        {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92156863f, 0.015686275f, 1}},
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"lime", {0, 1, 0, 1}},
        {"silver", {0.75f, 0.75f, 0.75f, 1}},
        {"navy", {0, 0, 0.5f, 1}},
    };
    for (const auto& n : kNames) {
        if (n.name == v) return n.color;
    }
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor) {
    std::vector<Token> tokens;
    size_t i = 0;
    std::string pending;
    auto flush = [&] {
        if (!pending.empty()) tokens.push_back({Token::Text, std::move(pending), {}});
        // A moved-from string has no specified content, so it is cleared before reuse.
        pending.clear();
    };
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, end - i - 1);
                std::string raw(text.substr(i, end - i + 1));
                if (tag.rfind("color=", 0) == 0) {
                    if (auto c = ParseTagColor(tag.substr(6))) {
                        flush();
                        tokens.push_back({Token::Open, raw, *c});
                        i = end + 1;
                        continue;
                    }
                } else if (tag == "/color") {
                    flush();
                    tokens.push_back({Token::Close, raw, {}});
                    i = end + 1;
                    continue;
                }
            }
        }
        // A '<' that starts no valid colour tag advances by one character only, so a real tag
        // inside is still found: in "<b<color=red>x</color>" the "<b" is text and the x is red.
        pending += text[i++];
    }
    flush();

    // Pair the tags; whatever stays unpaired is plain text.
    std::vector<int> stack;
    for (int t = 0; t < static_cast<int>(tokens.size()); ++t) {
        if (tokens[t].kind == Token::Open) {
            stack.push_back(t);
        } else if (tokens[t].kind == Token::Close && !stack.empty()) {
            // A closing tag takes the nearest open one. In "<color=red>a<color=blue>b</color>" it
            // pairs with blue, so red keeps match -1 and the runs are "<color=red>a" in the base
            // colour and "b" in blue.
            tokens[t].match = stack.back();
            tokens[stack.back()].match = t;
            stack.pop_back();
        }
    }

    std::vector<TextRun> runs;
    std::vector<Color> colors{baseColor};
    auto emit = [&](const std::string& s) {
        if (s.empty()) return;
        // Neighbours of equal colour are merged, so an unpaired tag joins the text around it.
        if (!runs.empty() && runs.back().color == colors.back()) {
            runs.back().text += s;
        } else {
            runs.push_back({s, colors.back()});
        }
    };
    for (const Token& t : tokens) {
        if (t.kind == Token::Text || t.match < 0) {
            emit(t.raw);
        } else if (t.kind == Token::Open) {
            colors.push_back(t.color);
        } else if (colors.size() > 1) {
            colors.pop_back();
        }
    }
    return runs;
}
