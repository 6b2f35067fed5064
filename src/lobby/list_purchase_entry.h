#pragma once
// Where a list row's buy button hands its tap: the row purchase logic sets
// the handler (row, price and buy type are on the button).

#include <functional>

#include "platform/core/process_state.h"

class BuyButton;

namespace ListPurchaseEntry {
inline std::function<void(BuyButton&)> handler;

inline void OnClickBuyButton(BuyButton& button) {
    if (handler) handler(button);
}
}  // namespace ListPurchaseEntry
