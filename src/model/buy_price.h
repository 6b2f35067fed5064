#pragma once
// The price a buy confirmation shows.

#include <cstdint>
#include <optional>
#include <string>

#include "model/enums.h"

// In-app without a store price: "$" and the cents as a short decimal in
// integers ($0.35, $0.99, $10, $1.5). Others: the amount with separators.
std::string InappFallbackPrice(int64_t cents);
std::string BuyConfirmPriceText(BuyType buyType, int64_t price,
                                const std::optional<std::string>& storePrice);
