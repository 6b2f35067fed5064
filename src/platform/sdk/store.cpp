/*
 * Runs one purchase at a time and reports how it ends through two signals. Purchase checks the
 * index and that nothing else is running, then hands over to the subclass's BeginPurchase, which
 * ends with Complete or Fail, at once or later. Outcomes go through the pump queue behind a flag
 * that the destructor clears. ScriptedStore takes its outcomes from a test's list, while
 * DesktopStore asks a dialog.
 */
#include "platform/sdk/store.h"

#include <random>

#include "platform/core/debug.h"
#include "platform/net/pump_queue.h"

const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::Cancelled:
            return "Cancelled";
        case PurchaseFailureReason::Failed:
            return "Failed";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::PurchaseInProgress:
            return "PurchaseInProgress";
    }
    return "Failed";
}

// Pads the cents to two digits: 1005 gives "$10.05", and 5 gives "$0.05". Zero and negative
// amounts have no text.
std::optional<std::string> FormatUsd(int cents) {
    if (cents <= 0) return std::nullopt;
    std::string c = std::to_string(cents % 100);
    if (c.size() < 2) c = "0" + c;
    return "$" + std::to_string(cents / 100) + "." + c;
}

Store::Store(PumpQueue& pump, std::vector<StoreProduct> catalogue)
    : pump_(pump), catalogue_(std::move(catalogue)) {
    // Transaction ids differ between runs, as a store's do.
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    uint32_t v = rd();
    // Takes four bits at a time from the low end, so 0x1234abcd becomes "dcba4321".
    for (int i = 0; i < 8; ++i) transactionPrefix_ += hex[(v >> (i * 4)) & 0xf];
}

Store::~Store() {
    *alive_ = false;
}

int Store::IndexOf(const std::string& productId) const {
    for (size_t i = 0; i < catalogue_.size(); ++i) {
        if (catalogue_[i].id == productId) return static_cast<int>(i);
    }
    return -1;
}

std::optional<std::string> Store::LocalizedPrice(int index) const {
    if (index < 0 || index >= static_cast<int>(catalogue_.size())) return std::nullopt;
    return FormatUsd(catalogue_[static_cast<size_t>(index)].priceCents);
}

void Store::Post(std::function<void()> fn) {
    // The closure holds its own reference to the flag, so the flag outlives the store and a queued
    // event can still find out that the store is gone.
    pump_.Post([alive = alive_, fn = std::move(fn)] {
        if (*alive) fn();
    });
}

std::string Store::NextTransactionId() {
    // The counter is raised first, so a store's first id ends in "-1". Complete and Deliver share
    // it.
    return "T" + transactionPrefix_ + "-" + std::to_string(++transactions_);
}

void Store::Purchase(int index) {
    const bool known = index >= 0 && index < static_cast<int>(catalogue_.size());
    const std::string id = known ? catalogue_[static_cast<size_t>(index)].id : std::string();
    if (!known) {
        Debug::LogWarning("Store: no product at index " + std::to_string(index));
        Post([this, index] {
            purchaseFailed.Emit(
                PurchaseFailure{index, "", PurchaseFailureReason::ProductUnavailable});
        });
        return;
    }
    // The refusal reports the new index and leaves inProgress_ alone, so the running purchase can
    // still end normally.
    if (inProgress_ >= 0) {
        Post([this, index, id] {
            purchaseFailed.Emit(
                PurchaseFailure{index, id, PurchaseFailureReason::PurchaseInProgress});
        });
        return;
    }
    // Set before BeginPurchase, because a subclass may call Complete or Fail inside it and both
    // compare against this index.
    inProgress_ = index;
    BeginPurchase(index);
}

void Store::Complete(int index) {
    // An answer for a product that is not the one being bought is dropped. Once a purchase has
    // ended, a second answer for it changes nothing.
    if (index != inProgress_) return;
    inProgress_ = -1;
    PurchaseCompletion c;
    c.index = index;
    c.productId = catalogue_[static_cast<size_t>(index)].id;
    c.priceCents = catalogue_[static_cast<size_t>(index)].priceCents;
    c.transactionId = NextTransactionId();
    Post([this, c] { purchaseCompleted.Emit(c); });
}

void Store::Fail(int index, PurchaseFailureReason reason) {
    if (index != inProgress_) return;
    inProgress_ = -1;
    PurchaseFailure f{index, catalogue_[static_cast<size_t>(index)].id, reason};
    Post([this, f] { purchaseFailed.Emit(f); });
}

// Leaves inProgress_ untouched, so an unasked delivery does not end a purchase that is running. An
// id outside the catalogue gets index -1 and price 0.
void Store::Deliver(const std::string& productId) {
    PurchaseCompletion c;
    c.index = IndexOf(productId);
    c.productId = productId;
    c.priceCents = c.index >= 0 ? catalogue_[static_cast<size_t>(c.index)].priceCents : 0;
    c.transactionId = NextTransactionId();
    Post([this, c] { purchaseCompleted.Emit(c); });
}

// Answers from the texts set by the test and never from the catalogue's cents; an index without a
// set text has no price.
std::optional<std::string> ScriptedStore::LocalizedPrice(int index) const {
    calls_.push_back("LocalizedPrice(" + std::to_string(index) + ")");
    for (const auto& [i, text] : prices_) {
        if (i == index) return text;
    }
    return std::nullopt;
}

void ScriptedStore::SetPriceText(int index, std::optional<std::string> text) {
    for (auto& p : prices_) {
        if (p.first == index) {
            p.second = std::move(text);
            return;
        }
    }
    prices_.emplace_back(index, std::move(text));
}

void ScriptedStore::ScriptPurchases(std::vector<PurchaseScript> outcomes) {
    script_ = std::move(outcomes);
}

// Uses up one scripted outcome per purchase, then falls back to the default. A held purchase
// leaves inProgress_ set, so further purchases are refused until ReleaseHeld.
void ScriptedStore::BeginPurchase(int index) {
    calls_.push_back("Purchase(" + std::to_string(index) + ")");
    PurchaseScript outcome = default_;
    if (!script_.empty()) {
        outcome = script_.front();
        script_.erase(script_.begin());
    }
    if (outcome == PurchaseScript::Hold) {
        held_ = index;
        return;
    }
    End(index, outcome);
}

bool ScriptedStore::ReleaseHeld(PurchaseScript outcome) {
    // Hold is refused because it would leave the purchase without an end; the held index then
    // stays for another try.
    if (held_ < 0 || outcome == PurchaseScript::Hold) return false;
    int index = held_;
    held_ = -1;
    End(index, outcome);
    return true;
}

void ScriptedStore::End(int index, PurchaseScript outcome) {
    switch (outcome) {
        case PurchaseScript::Complete:
            Complete(index);
            break;
        case PurchaseScript::Cancel:
            Fail(index, PurchaseFailureReason::Cancelled);
            break;
        case PurchaseScript::Fail:
            Fail(index, PurchaseFailureReason::Failed);
            break;
        case PurchaseScript::Hold:
            break;
    }
}

void DesktopStore::BeginPurchase(int index) {
    const StoreProduct& p = catalogue()[static_cast<size_t>(index)];
    auto price = FormatUsd(p.priceCents);
    const std::string buyText = price ? "Buy for " + *price : "Buy";
    // The dialog may answer after this call has returned, even once the store is destroyed, so the
    // flag is checked before any member is touched.
    auto answer = [this, alive = alive_, index](bool buy) {
        if (!*alive) return;
        if (buy) {
            Complete(index);
        } else {
            Fail(index, PurchaseFailureReason::Cancelled);
        }
    };
    // A missing dialog, or one that returns false, must still end the purchase here; otherwise
    // inProgress_ would stay set and block later ones.
    if (!dialog_ || !dialog_->Ask(p.id, buyText, answer)) {
        Debug::LogWarning("Store: no purchase dialog; the purchase fails");
        Fail(index, PurchaseFailureReason::Failed);
    }
}
