/*
 * Decodes compact text layouts into lists of blocks and picks the list a stage opens with.
 * BuildStageLayouts fills the manager's four lists and has to run before the lookups, which fall
 * back on the first normal layout and so need it to exist. A normal stage goes through the stage
 * map to a layout index; a level above bossLevelStart goes straight to the boss list. The lookups
 * return references into the manager's own lists, not copies.
 */
#include "model/stage_layouts.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "platform/core/debug.h"

namespace {

// One layout per entry, line by line: "line: columns", lines separated by
// ";". A column written c/t holds a block of type t, a bare column type 1.
constexpr std::string_view kNormalLayouts[StageLayouts::kNormalLayoutCount] = {
    "1: 5",                                                          // 0
    "1: 6; 2: 7",                                                    // 1
    "1: 4; 2: 3",                                                    // 2
    "1: 4 6; 2: 3 7",                                                // 3
    "1: 4 5; 2: 5 6",                                                // 4
    "1: 4 5 6; 2: 4 5 6",                                            // 5
    "1: 4 5 6; 2: 4 5 6; 3: 4 5 6",                                  // 6
    "1: 3 4 5 6; 2: 4 5 6 7; 3: 3 4 5 6",                            // 7
    "1: 3 4 5 6; 2: 4 5 6 7; 3: 3 4 5/2 6; 4: 4 5 6 7",              // 8
    "1: 3 4 5 6 7; 2: 3 4 5 6 7; 3: 3 4/2 5/2 6/2 7; 4: 3 4 5 6 7",  // 9
    "3: 5/2",                                                        // 10
    "3: 4/2 5/2",                                                    // 11
    "1: 5/2; 2: 5/2; 3: 5/2",                                        // 12
    "3: 4/2 5/2 6/2",                                                // 13
    "1: 9/2; 2: 8/2; 3: 7/2",                                        // 14
    "1: 7; 2: 8; 3: 9",                                              // 15
    "1: 3/2; 2: 2/2; 3: 1/2",                                        // 16
    "2: 8/2; 3: 7/2",                                                // 17
    "4: 1/2; 5: 1/2",                                                // 18
    "3: 4/3 5/3 6/3",                                                // 19
    "1: 1/3; 2: 2/2; 4: 1/2; 5: 2/3",                                // 20
    "1: 9/2; 2: 8/2; 4: 9/3; 5: 8/3",                                // 21
    "1: 1 9/2; 2: 2 8/2; 6: 1 9/2; 7: 2 8/2",                        // 22
    "1: 1; 2: 2; 3: 3; 6: 4/3 5 6/3",                                // 23
    "1: 9/2; 2: 8/2; 3: 7/2; 4: 4/3 5/3; 5: 4/2 5",                  // 24
    "1: 7; 2: 8; 3: 9; 4: 3/3 4/3; 5: 3/2 4",                        // 25
    "1: 3/2; 2: 2/2; 3: 1/2; 6: 6/2 7; 7: 6/3 7/3",                  // 26
    "2: 2 8/2; 3: 3 7/2; 5: 3 7/2; 6: 4 6/2",                        // 27
    "3: 3/3 7/4; 5: 4/4 6/3",                                        // 28
    "4: 4/4 5/4; 5: 4/4 5/4",                                        // 29
    "4: 4 6; 7: 4 6",                                                // 30
    "4: 1 9; 5: 1 9; 7: 4 6",                                        // 31
    "1: 1; 2: 1; 3: 9; 4: 9; 6: 2 8; 7: 4 6",                        // 32
    "1: 9; 2: 9; 3: 1; 4: 1; 6: 5 6; 7: 5 6",                        // 33
    "2: 8; 3: 2; 5: 8; 6: 2",                                        // 34
    "2: 9; 3: 9; 4: 9/2; 5: 1; 6: 1; 7: 1",                          // 35
    "2: 2 8/2; 5: 1 9; 6: 1 9; 7: 1 9; 8: 1 9/2",                    // 36
    "2: 1 3; 6: 1 9/2; 7: 2 8/2",                                    // 37
    "3: 7 9; 4: 1; 5: 2; 6: 9/2; 7: 8/2",                            // 38
    "2: 2/2 5/2; 3: 4 5/2 6; 4: 5/2 8/2; 6: 2/2; 8: 8/2",            // 39
    "1: 4; 3: 6; 7: 1; 9: 7; 10: 3; 11: 8",                          // 40
    "2: 3/2; 4: 8/2; 8: 1/2; 10: 7/2; 12: 5/2",                      // 41
    "2: 4/2 5; 7: 2/2 3; 12: 6/2 7",                                 // 42
    "3: 3/3; 5: 8/3; 7: 1/3; 9: 7/3; 12: 5/3",                       // 43
    "1: 3/3; 3: 5/3; 7: 2/3; 9: 6/3; 10: 4/3; 11: 8/3",              // 44
    "3: 9/3; 4: 1/3 9/2; 5: 1; 10: 1/3; 11: 1",                      // 45
    "1: 4; 3: 6; 5: 1; 7: 7; 9: 1/2; 10: 7/2; 11: 5/2",              // 46
    "1: 9/3; 2: 9/2; 4: 1/3; 5: 1; 10: 7 9",                         // 47
    "5: 1 3; 9: 4/3 5/3; 10: 4/2 5",                                 // 48
    "1: 1/3; 3: 3/3; 5: 5; 7: 7/2; 9: 9",                            // 49
};

// Stage s reads entry s - 1, and the value is an index into kNormalLayouts: stage 51 reads entry
// 50 and opens layout 33. Values must stay between 0 and 49. Too many entries do not compile, but
// missing ones would silently become layout 0.
constexpr int kStageLayoutMap[StageLayouts::kMappedStageCount] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,   // stages 1 to 10
    10, 11, 12, 13, 14, 15, 16, 17, 18, 19,  // stages 11 to 20
    20, 21, 22, 23, 24, 25, 26, 27, 28, 29,  // stages 21 to 30
    30, 31, 32, 33, 34, 35, 36, 37, 38, 39,  // stages 31 to 40
    36, 31, 35, 33, 39, 32, 31, 37, 38, 34,  // stages 41 to 50
    33, 38, 35, 36, 34, 32, 30, 20, 10, 39,  // stages 51 to 60
    40, 41, 42, 43, 44, 45, 46, 47, 48, 49,  // stages 61 to 70
    41, 48, 43, 46, 45, 44, 47, 42, 49, 40,  // stages 71 to 80
    49, 38, 47, 36, 45, 34, 43, 32, 41, 30,  // stages 81 to 90
    42, 39, 44, 37, 46, 35, 48, 33, 40, 31,  // stages 91 to 100
    10, 20, 30, 40, 11, 21, 31, 41, 12, 22,  // stages 101 to 110
    32, 42, 13, 23, 33, 43, 14, 24, 34, 44,  // stages 111 to 120
    30, 31, 32, 33, 34, 35, 36, 37, 38, 39,  // stages 121 to 130
    36, 31, 35, 33, 39, 32, 31, 37, 38, 34,  // stages 131 to 140
    33, 38, 35, 36, 34, 32, 30, 20, 10, 39,  // stages 141 to 150
    40, 41, 42, 43, 44, 45, 46, 47, 48, 49,  // stages 151 to 160
    41, 48, 43, 46, 45, 44, 47, 42, 49, 40,  // stages 161 to 170
    49, 38, 47, 36, 45, 34, 43, 32, 41, 30,  // stages 171 to 180
};

bool ReadInt(std::string_view text, int& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be the number: "", " 5" and "5x" all fail. In the last case value
    // already holds 5, so callers must not use it after a false return.
    return error == std::errc() && end == last;
}

// Removes spaces only, not tabs. The result still points into the caller's characters.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The tables above are compiled in; a line that does not read is a typing
// slip in them, reported and skipped rather than guessed at.
StageLayout ParseLayout(int number, std::string_view text) {
    // As an example, "1: 1 9/2; 2: 2 8/2" gives four blocks in this order, as x, y, type: (1, 1,
    // 1), (9, 1, 2), (2, 2, 1) and (8, 2, 2).
    StageLayout layout;
    while (!text.empty()) {
        // Without a semicolon, find returns npos and substr takes the rest as the last line. The
        // text is shortened before the line is read, so the `continue` on an error moves on to the
        // next line and cannot loop forever.
        const size_t semicolon = text.find(';');
        const std::string_view part = Trim(text.substr(0, semicolon));
        text =
            semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);

        const size_t colon = part.find(':');
        int line = 0;
        if (colon == std::string_view::npos || !ReadInt(Trim(part.substr(0, colon)), line)) {
            Debug::LogError("Stage layout " + std::to_string(number) + ": unreadable line \"" +
                            std::string(part) + "\"");
            continue;
        }
        // A line number with nothing after its colon is accepted and adds no blocks.
        std::string_view columns = Trim(part.substr(colon + 1));
        while (!columns.empty()) {
            const size_t space = columns.find(' ');
            const std::string_view cell = columns.substr(0, space);
            // Trimming after each cut lets several spaces in a row count as one separator. As with
            // the lines, the cell is removed before it is read.
            columns = space == std::string_view::npos ? std::string_view()
                                                      : Trim(columns.substr(space + 1));

            ManualBlockData block;
            block.y = line;
            // Stays in force when the cell has no slash.
            block.type = 1;
            const size_t slash = cell.find('/');
            // "5/2" sets x to 5 and type to 2. A slash with nothing after it fails, because
            // ReadInt refuses empty text.
            const bool ok =
                ReadInt(cell.substr(0, slash), block.x) &&
                (slash == std::string_view::npos || ReadInt(cell.substr(slash + 1), block.type));
            if (!ok) {
                Debug::LogError("Stage layout " + std::to_string(number) + ": unreadable block \"" +
                                std::string(cell) + "\"");
                continue;
            }
            // Reached only when the whole cell was readable, so a bad cell costs one block and its
            // neighbours remain.
            layout.push_back(block);
        }
    }
    return layout;
}

}  // namespace

std::vector<StageLayout> StageLayouts::BuildBossLayouts() {
    std::vector<StageLayout> layouts;
    layouts.reserve(GameDefine::maxBossCount);
    for (int k = 0; k < GameDefine::maxBossCount; ++k) {
        ManualBlockData boss;
        boss.x = 5;
        boss.y = 2;
        // The block type is the boss number, one more than the index: entry 0 holds type 1.
        // GetBossBlockData relies on this order.
        boss.type = k + 1;
        layouts.push_back({boss});
    }
    return layouts;
}

std::vector<StageLayout> StageLayouts::BuildNormalLayouts() {
    std::vector<StageLayout> layouts;
    layouts.reserve(kNormalLayoutCount);
    // An unreadable layout still takes its place in the list, with fewer blocks or none, so the
    // indexes in the stage map keep pointing at the right entries.
    for (int n = 0; n < kNormalLayoutCount; ++n)
        layouts.push_back(ParseLayout(n, kNormalLayouts[n]));
    return layouts;
}

std::vector<int> StageLayouts::BuildStageLayoutMap() {
    return std::vector<int>(std::begin(kStageLayoutMap), std::end(kStageLayoutMap));
}

std::vector<int> StageLayouts::BuildTotalManualStages() {
    // These count as manual in IsTotalManualStage, besides the levels above bossLevelStart.
    return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
}

// Assigning the lists replaces their contents, so references obtained earlier from the lookups
// must not be used after another call.
void BuildStageLayouts(GameDataManager& manager) {
    manager.bossBlockData = StageLayouts::BuildBossLayouts();
    manager.emptyBlockData = StageLayouts::BuildNormalLayouts();
    manager.manualblockMapType = StageLayouts::BuildStageLayoutMap();
    manager.totalManualStage = StageLayouts::BuildTotalManualStages();
}

const std::vector<ManualBlockData>& GameDataManager::GetManualBlockData(int level) const {
    // bossLevelStart itself still counts as a normal stage; the first boss level is one higher.
    if (level > GameDefine::bossLevelStart) return GetBossBlockData(level);
    // 64-bit so that the lowest int does not wrap.
    const int64_t i = static_cast<int64_t>(level) - 1;
    // Layout 0 is the answer for a level the map does not cover, such as 0, a negative one or one
    // past its end. Within the map, stage 41 reads entry 40 and gets layout 36.
    int n = 0;
    if (i >= 0 && i < static_cast<int64_t>(manualblockMapType.size())) {
        n = manualblockMapType[static_cast<size_t>(i)];
        // Negative entries are turned away here, so the cast to size_t below cannot produce a huge
        // index.
        if (n < 0) return emptyBlockData[0];
    }
    // The map and the layout list are separate members, so an entry is checked against the list's
    // actual size before use.
    if (n < static_cast<int>(emptyBlockData.size())) return emptyBlockData[static_cast<size_t>(n)];
    return emptyBlockData[0];
}

const std::vector<ManualBlockData>& GameDataManager::GetBossBlockData(int level) const {
    // bossLevelStart + 1 gives index 0, the layout of boss 1. The subtraction is done in 64 bits,
    // so a very low level yields a negative index and does not overflow.
    const int64_t index = static_cast<int64_t>(level) - (GameDefine::bossLevelStart + 1);
    if (index < 0 || index >= static_cast<int64_t>(bossBlockData.size())) {
        // Boss stages are only made from boss numbers 1 to 18; anything else
        // opens like stage 1 instead of reading past the list.
        Debug::LogWarning("No boss layout for stage " + std::to_string(level) + "; using layout 0");
        return emptyBlockData[0];
    }
    return bossBlockData[static_cast<size_t>(index)];
}

bool GameDataManager::IsTotalManualStage(int level) const {
    // Levels in the boss range count as manual without being listed, even those for which
    // GetBossBlockData has no layout.
    if (level > GameDefine::bossLevelStart) return true;
    for (int stage : totalManualStage) {
        if (stage == level) return true;
    }
    return false;
}
