#pragma once
// One text table read in a few of its codes; every entry then goes through
// the JSON writer the way `text KEY` shows it.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fuzz_quiet.h"
#include "model/localization_text.h"

inline int FuzzTextTable(const uint8_t* data, size_t size, std::string_view codes) {
    SilenceLog();
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= codes.size()) {
        const size_t comma = codes.find(',', start);
        const std::string_view code = codes.substr(start, comma - start);
        LocalizationText::Table table;
        LocalizationText::AddEntries(table, xml, code, "fuzz");
        for (const auto& [key, value] : table) {
            (void)nlohmann::json{{"key", key}, {"value", value}}.dump(
                -1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return 0;
}
