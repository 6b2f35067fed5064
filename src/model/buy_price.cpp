/*
 * Writes the price text of a buy confirmation: separated digits for game currencies, the store's
 * own text for in-app items, or dollars built from cents when the store gave none.
 */
#include "model/buy_price.h"

#include <string>

#include "model/game_utils.h"

std::string InappFallbackPrice(int64_t cents) {
    // Whole numbers only: a float product shows noise ($0.35000000000000003).
    const bool negative = cents < 0;
    // Negating as unsigned also handles INT64_MIN, whose positive value does not fit int64_t.
    const uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    std::string text = negative ? "-$" : "$";
    text += std::to_string(magnitude / 100);
    uint64_t fraction = magnitude % 100;
    if (fraction != 0) {
        text += '.';
        // The tens digit stays even when 0, but a final 0 is dropped: 105 gives $1.05, 150 gives
        // $1.5.
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

std::string BuyConfirmPriceText(BuyType buyType, int64_t price,
                                const std::optional<std::string>& storePrice) {
    if (buyType != BuyType::Inapp) return GameUtils::FormatComma(price);
    // An empty store text counts as no price.
    if (storePrice && !storePrice->empty()) return *storePrice;
    return InappFallbackPrice(price);
}
