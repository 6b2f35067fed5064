#pragma once
// The player state as JSON and field by field, for the headless script
// runner's "dump" and "set FIELD VALUE" / "set FIELD[INDEX] VALUE". Both are
// driven by one table of fields, so a field cannot be dumped and not set, or
// the other way round.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every static field of the player state by its name: arrays as arrays,
// 64-bit values as numbers, enumerations by member name.
nlohmann::json DumpPlayerState();

// Sets one field (or one entry of an array field) from its text. Refuses,
// with a reason in `error`, an unknown field, an index on a scalar, a missing
// or out-of-range index on an array, and a value of the wrong type. Integers
// and enumeration numbers are decimal; booleans are true/false or 1/0;
// enumerations take a member name or its number.
bool SetPlayerStateField(std::string_view field, std::optional<int> index, std::string_view value,
                         std::string& error);

// The names of the fields, in table order.
std::vector<std::string_view> PlayerStateFieldNames();
