// Picture names by insignia style and the ball colour of a rank.

#include <string>

#include "model/game_utils.h"
#include "model/localization_text.h"
#include "model/model_hooks.h"

namespace {

std::string Lower(std::string_view code) {
    // Only the ASCII letters A to Z change, so the picture name does not depend on the process
    // locale.
    std::string out(code);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The styles whose pictures are named after their own code in lower case.
bool IsPlainStyle(std::string_view style) {
    // The match is exact and case-sensitive: "JP" is plain, "jp" is not and would get the default
    // US pictures.
    static constexpr std::string_view kPlain[] = {"JP", "GB", "FR", "DE", "AU",
                                                  "CA", "RU", "CN", "TW", "HI"};
    for (std::string_view s : kPlain) {
        if (s == style) return true;
    }
    return false;
}

}  // namespace

std::string GameUtils::GetRankImageNameByLang(int rank) {
    return GetRankImageNameByLang(rank, LocalizationText::GetInsgniaType());
}

std::string GameUtils::GetRankImageNameByLang(int rank, std::string_view style) {
    const std::string number = std::to_string(rank);
    // Ranks above 20 leave before the style is looked at, so rank 25 is "un_rank_25" in every
    // style.
    if (rank > 20) return "un_rank_" + number;
    // The default also serves any style that no branch below recognises.
    std::string prefix = "us_rank_";
    if (style == "USN") {
        prefix = "us2_rank_";
    } else if (style == "USMC") {
        // These two styles have their own pictures up to rank 9 and share the US ones from 10 to
        // 20: USMC gives "us3_rank_9", then "us_rank_10".
        prefix = rank <= 9 ? "us3_rank_" : "us_rank_";
    } else if (style == "USAF") {
        prefix = rank <= 9 ? "us4_rank_" : "us_rank_";
    } else if (style == "KR") {
        prefix = "kr_rank_";
    } else if (style == "KRN") {
        // Ranks 5 to 8 borrow the KR pictures; the other ranks up to 20 use the style's own set.
        prefix = rank >= 5 && rank <= 8 ? "kr_rank_" : "kr2_rank_";
    } else if (IsPlainStyle(style)) {
        prefix = Lower(style) + "_rank_";
    }
    return prefix + number;
}

std::string GameUtils::GetUpgradeIndexImageNameByLang(int n) {
    return GetUpgradeIndexImageNameByLang(n, LocalizationText::GetInsgniaType());
}

std::string GameUtils::GetUpgradeIndexImageNameByLang(int n, std::string_view style) {
    std::string prefix = "us_upgrade_";
    if (style == "USN") {
        prefix = "us2_upgrade_";
    } else if (style == "USMC") {
        // Number 5 is the one upgrade with its own picture in this style and the next; the others
        // fall back to the US set.
        prefix = n == 5 ? "us3_upgrade_" : "us_upgrade_";
    } else if (style == "USAF") {
        prefix = n == 5 ? "us4_upgrade_" : "us_upgrade_";
    } else if (style == "KR") {
        prefix = "kr_upgrade_";
    } else if (style == "KRN") {
        // These numbers, together with the 5 tested above, make up kStyledUpgradeNumbers. A new
        // special case here belongs in that list too.
        const bool own = n == 6 || n == 16 || n == 17 || n == 18 || n == 25;
        prefix = own ? "kr2_upgrade_" : "kr_upgrade_";
    } else if (IsPlainStyle(style)) {
        prefix = Lower(style) + "_upgrade_";
    }
    return prefix + std::to_string(n);
}

std::string GameUtils::GetInfo2ImageNameByLang() {
    return GetInfo2ImageNameByLang(LocalizationText::GetInsgniaType());
}

std::string GameUtils::GetInfo2ImageNameByLang(std::string_view style) {
    if (style == "USN") return "us2_info_2";
    if (style == "USMC") return "us3_info_2";
    if (style == "USAF") return "us4_info_2";
    if (style == "KR") return "kr_info_2";
    if (style == "KRN") return "kr2_info_2";
    if (IsPlainStyle(style)) return Lower(style) + "_info_2";
    return "us_info_2";
}

int GameUtils::GetPowerColorBand(int rank) {
    // The bands are not all equally wide: 10 to 15 spans six ranks, while 16 to 20 spans five.
    // Zero and negative ranks land in band 0.
    if (rank <= 4) return 0;
    if (rank <= 9) return 1;
    if (rank <= 15) return 2;
    if (rank <= 20) return 3;
    if (rank <= 25) return 4;
    if (rank <= 30) return 5;
    if (rank <= 35) return 6;
    return 7;
}

Color GameUtils::GetPowerColorByRank(int rank) {
    const int band = GetPowerColorBand(rank);
    // Band 0 returns before the hook is called, so the hook is asked only for bands 1 to 7.
    if (band == 0 || !ModelHooks::powerBandColor) return Color::white();
    return ModelHooks::powerBandColor(band);
}
