/*
 * Runs the save's parsers on arbitrary bytes, then turns the parsed state back into text. Results
 * are not compared, so a fault shows as a crash or a sanitizer report.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_quiet.h"
#include "model/game_data_manager.h"
#include "model/local_data_manager.h"

// The input is the stored board text, a newline, then the training text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLog();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t nl = input.find('\n');
    // The model's state is static, so it is reset to keep one input from affecting the next.
    GameDataManager::ResetForTests();
    GameDataManager::itemLevelsRaw = std::string(input.substr(0, nl));
    // Without a newline both texts are the whole input.
    GameDataManager::trainingLevelsRaw =
        nl == std::string_view::npos ? std::string(input) : std::string(input.substr(nl + 1));
    LocalDataManager::ParseUserInfo();
    LocalDataManager::StringifyUserInfo();
    (void)LocalDataManager::ParseRawStrToArr(input);
    return 0;
}
