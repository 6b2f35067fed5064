// Stage, episode, boss and special-operation rules, number and time texts,
// timestamps, the interstitial pacing, the screen ratio and small utilities.

#include <algorithm>
#include <cmath>

#include "model/game_data_manager.h"
#include "model/game_define.h"
#include "model/game_math.h"
#include "model/game_utils.h"
#include "platform/core/debug.h"
#include "platform/core/random.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/screen.h"

// ---- Stage, episode and theme

int GameUtils::GetEpisode(int stage) {
    // Ten stages make an episode: 1 to 10 give 1, and 11 gives 2. Integer division truncates
    // toward zero, so stage 0 gives 1 as well.
    return (stage - 1) / 10 + 1;
}

// Runs from 1 to 10, never 0, for stages from 1 up: stage 10 gives 9 % 10 + 1 = 10, and stage 11
// starts again at 1.
int GameUtils::GetStageInEpisode(int stage) {
    return (stage - 1) % 10 + 1;
}

int GameUtils::GetHighestEpisode() {
    return GetEpisode(GameDataManager::stage);
}

int GameUtils::GetQuestConditionEpisode() {
    return GetHighestEpisode();
}

int GameUtils::GetThemeIndex(int stage) {
    if (stage < 1) {
        // Below stage 1 the formula leaves 1 to 6; the battle indexes its art by it.
        Debug::LogWarning("GameUtils::GetThemeIndex: stage " + GameMath::IntText(stage) +
                          " is below 1; using theme 1");
        return 1;
    }
    // A theme lasts 18 episodes (180 stages), and the six themes repeat every 108 episodes (1080
    // stages). Stage 1080 has episode index 107, and 107 / 18 + 1 = 6; stage 1081 has index 108,
    // less 108 for the finished round, so it is back at theme 1.
    const int episodeIndex = (stage - 1) / 10;
    return (episodeIndex - ((stage - 1) / 1080) * 108) / 18 + 1;
}

int GameUtils::GetEndlessMaxStage() {
    return GameDefine::endlessMaxEpisode * 10;
}

bool GameUtils::IsBossStage() {
    return GameDataManager::currentStage > GameDefine::bossLevelStart;
}

// Boss stages share currentStage with ordinary ones, shifted up by bossLevelStart. Taking the
// shift off makes the first boss stage 1; an ordinary stage comes back unchanged.
int GameUtils::GetBossStage() {
    const int s = GameDataManager::currentStage;
    return s >= GameDefine::bossLevelStart + 1 ? s - GameDefine::bossLevelStart : s;
}

bool GameUtils::IsBossType(int type) {
    return type >= 24 && type <= 41;
}

// ---- Bosses and medals

int GameUtils::GetBossOpenIndex() {
    // Grows by one every 60 stages: stage 60 gives 0, stage 61 gives 1. The cap, maxBossCount, is
    // one past the last index GetBossReward accepts.
    return std::min(GameDefine::maxBossCount, (GameDataManager::stage - 1) / 60);
}

// The result matches an episode number: boss 1 gives 7, and episode 7 starts at stage 61, where
// GetBossOpenIndex first reaches 1.
int GameUtils::GetBossUnlockStage(int index) {
    return index * 6 + 1;
}

bool GameUtils::IsBossClear(int index) {
    if (index < 0 || index >= static_cast<int>(GameDataManager::bossClearFlags.size()))
        return false;
    return GameDataManager::bossClearFlags[static_cast<size_t>(index)];
}

int GameUtils::GetBossReward(int index) {
    if (index < 0 || index >= GameDefine::maxBossCount) {
        Debug::LogWarning("GameUtils::GetBossReward: boss index " + GameMath::IntText(index) +
                          " is outside 0 to 17; no reward");
        return 0;
    }
    // A first clear pays by index. Later clears pay more the closer the boss is to the open index:
    // with 10 open, boss 6 pays 1, bosses 7 and 8 pay 5, and boss 9 pays 10.
    if (!IsBossClear(index)) return 70 + 10 * index;
    const int o = GetBossOpenIndex();
    if (index < o - 3) return 1;
    if (index < o - 1) return 5;
    return 10;
}

int GameUtils::GetReputationReward(int index) {
    return GetBossReward(index);
}

// Raises reputation to the sum of the first-clear rewards of the cleared bosses, and never lowers
// it: with bosses 0 and 1 cleared the floor is 70 + 80 = 150. The formula must stay equal to
// GetBossReward's, and bossClearFlags needs at least maxBossCount entries.
void GameUtils::SetReputationAsMinimum() {
    int floor = 0;
    for (int i = 0; i < GameDefine::maxBossCount; ++i) {
        if (GameDataManager::bossClearFlags[static_cast<size_t>(i)]) floor += 70 + 10 * i;
    }
    GameDataManager::reputation = std::max(GameDataManager::reputation, floor);
}

// The reputation a medal needs, by medal index. An index outside the table gets 0, which asks for
// nothing.
int GameUtils::GetMedalOpenCondition(int index) {
    static constexpr int kConditions[] = {0, 0, 50, 100, 500, 1000, 5000, 10000, 15000, 20000};
    if (index < 0 || index >= static_cast<int>(std::size(kConditions))) return 0;
    return kConditions[index];
}

// ---- Special operations

bool GameUtils::CheckJewelDungeonOpenCondition() {
    // These gates open one stage after their threshold: stage 30 is still closed here, 31 is open.
    return GameDataManager::stage > 30;
}
bool GameUtils::CheckFtxOpenCondition() {
    return GameDataManager::stage > 60;
}
bool GameUtils::CheckGoldSupplyOperationOpenCondition() {
    return GameDataManager::stage > 90;
}
bool GameUtils::CheckBattleOfHonorOpenCondition() {
    return GameDataManager::stage > 120;
}
bool GameUtils::CheckKillingFieldOpenCondition() {
    return GameDataManager::stage > 150;
}

// ---- Number and time texts

std::string GameUtils::FormatComma(int64_t count) {
    return GameMath::GroupedInt(count);
}

std::string GameUtils::FormatComma(int32_t count) {
    return GameMath::GroupedInt(count);
}

namespace {
// Time spans are never negative on screen; a negative one is a caller's slip.
int64_t NonNegativeSpan(std::string_view what, int32_t sec) {
    if (sec >= 0) return sec;
    Debug::LogWarning("GameUtils::" + std::string(what) + ": negative span " +
                      GameMath::IntText(sec) + "; showing 0");
    return 0;
}
}  // namespace

// Minutes are not wrapped into hours: 3725 seconds give 62 minutes and 5 seconds.
std::string GameUtils::MakeTimeFormatMS(int32_t sec) {
    const int64_t s = NonNegativeSpan("MakeTimeFormatMS", sec);
    return GameMath::PaddedInt(s / 60, 2) + ":" + GameMath::PaddedInt(s % 60, 2);
}

// Hours wrap at 24 and whole days are dropped, so 90000 seconds show as 1 hour. MakeTimeFormatDHMS
// keeps the day.
std::string GameUtils::MakeTimeFormatHMS(int32_t sec) {
    const int64_t s = NonNegativeSpan("MakeTimeFormatHMS", sec);
    return GameMath::PaddedInt(s / 3600 % 24, 1) + ":" + GameMath::PaddedInt(s / 60 % 60, 2) + ":" +
           GameMath::PaddedInt(s % 60, 2);
}

std::string GameUtils::MakeTimeFormatDHMS(int32_t sec) {
    const int64_t s = NonNegativeSpan("MakeTimeFormatDHMS", sec);
    return GameMath::PaddedInt(s / 86400, 1) + ":" + GameMath::PaddedInt(s / 3600 % 24, 2) + ":" +
           GameMath::PaddedInt(s / 60 % 60, 2) + ":" + GameMath::PaddedInt(s % 60, 2);
}

// ---- Timestamps

int64_t GameUtils::GetNowTick() {
    return ConvertToTimestamp(Clock::Get().LocalWallNow());
}

// Drops the fraction of a second; ConvertToTimestampDouble keeps it, and UnixTimeStampToDateTime
// adds Epoch back.
int64_t GameUtils::ConvertToTimestamp(double dateTime) {
    return GameMath::TruncToInt64(dateTime - Epoch);
}

double GameUtils::ConvertToTimestampDouble(double dateTime) {
    return dateTime - Epoch;
}

CalendarTime GameUtils::UnixTimeStampToDateTime(double seconds) {
    return Clock::ToCalendar(Epoch + seconds);
}

// ---- Interstitial pacing

bool GameUtils::CheckAdmobTime() {
    // The stamp is stored in 32 bits. The distance is taken modulo 2^32, so
    // the test keeps working once the seconds since 1970 pass 2^31 (2038).
    const int64_t now = GetNowTick();
    const auto now32 = static_cast<uint32_t>(now);
    // Without a stored stamp the default is the current time, which makes the elapsed time 0.
    const auto stamp32 =
        static_cast<uint32_t>(PlayerPrefs::GetInt(LAST_ADS_TICK, static_cast<int32_t>(now32)));
    // Unsigned subtraction wraps cleanly: a stamp 5 below 2^32 and a current value of 5 give 10.
    // Read as signed, a clock set back gives a negative distance, which counts as not yet due.
    const auto elapsed = static_cast<int32_t>(now32 - stamp32);
    if (elapsed <= GameDefine::interstitialIntervalSeconds) return false;
    // A true result restarts the interval, so asking is not free of effects: a second call right
    // after it returns false.
    PlayerPrefs::SetInt(LAST_ADS_TICK, static_cast<int32_t>(now32));
    return true;
}

// ---- Screen

float GameUtils::GetScreenRatio() {
    const Vector2 size = Screen::Size();
    // The screen's width-to-height ratio divided by that of the basis size: 1 for the same shape,
    // above 1 for a wider screen.
    return basisHeight * size.x / size.y / basisWidth;
}

bool GameUtils::IsNotchScreen() {
    return false;
}

// ---- Small utilities

std::vector<uint8_t> GameUtils::StringToByte(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string GameUtils::ByteToString(std::span<const uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// Keeps empty pieces: "a,,b" gives three, a trailing comma adds an empty last one, and an empty
// text gives one empty piece.
std::vector<std::string> GameUtils::Convert_Str_Comma(std::string_view text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

void GameUtils::reshuffle(std::span<int> array) {
    const int n = static_cast<int>(array.size());
    for (int i = 0; i < n; ++i) {
        // Draws from the places not yet settled, i included, so an element may stay where it is.
        // The upper bound n must be exclusive, or the swap would reach past the end.
        const int j = Random::Range(i, n);
        std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
    }
}
