#pragma once
// The in-app store: the catalogue of products (in the game's shop index
// order), their localised price texts, and purchases. A completed purchase
// arrives through the pump with the product's catalogue index, or -1 when
// the store completed a product that is not in the catalogue. A cancelled or
// failed purchase never completes; it arrives as a failure instead.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/signal.h"

class PumpQueue;

struct StoreProduct {
    std::string id;
    int priceCents = 0;  // 0: the store knows no price for it
};

struct PurchaseCompletion {
    int index = -1;
    std::string productId;
    std::string transactionId;
    int priceCents = 0;
    std::string currency = "USD";
    double price() const { return priceCents / 100.0; }
};

enum class PurchaseFailureReason { Cancelled, Failed, ProductUnavailable, PurchaseInProgress };
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

struct PurchaseFailure {
    int index = -1;
    std::string productId;
    PurchaseFailureReason reason = PurchaseFailureReason::Failed;
};

// "$9.99" for 999, "$10.00" for 1000; none for 0.
std::optional<std::string> FormatUsd(int cents);

class Store {
  public:
    explicit Store(PumpQueue& pump, std::vector<StoreProduct> catalogue);
    virtual ~Store();

    const std::vector<StoreProduct>& catalogue() const { return catalogue_; }
    int IndexOf(const std::string& productId) const;
    // The store's price text for a catalogue index, none when it has none.
    virtual std::optional<std::string> LocalizedPrice(int index) const;

    // One purchase at a time; an index outside the catalogue fails.
    void Purchase(int index);
    bool purchaseInProgress() const { return inProgress_ >= 0; }

    Signal<const PurchaseCompletion&> purchaseCompleted;
    Signal<const PurchaseFailure&> purchaseFailed;

  protected:
    // Called with a valid index while no other purchase runs; ends with
    // Complete or Fail (now or later).
    virtual void BeginPurchase(int index) = 0;
    void Complete(int index);
    void Fail(int index, PurchaseFailureReason reason);
    // A completion the store delivers on its own, for any product id.
    void Deliver(const std::string& productId);
    std::string NextTransactionId();
    PumpQueue& pump() { return pump_; }

  private:
    void Post(std::function<void()> fn);

    PumpQueue& pump_;
    std::vector<StoreProduct> catalogue_;
    int inProgress_ = -1;
    uint64_t transactions_ = 0;
    std::string transactionPrefix_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

enum class PurchaseScript { Complete, Cancel, Fail, Hold };

// Headless: scripted outcomes (Complete by default), prices set by tests,
// and completions for products outside the catalogue. Records every call.
class ScriptedStore final : public Store {
  public:
    ScriptedStore(PumpQueue& pump, std::vector<StoreProduct> catalogue)
        : Store(pump, std::move(catalogue)) {}

    std::optional<std::string> LocalizedPrice(int index) const override;
    void SetPriceText(int index, std::optional<std::string> text);

    void ScriptPurchases(std::vector<PurchaseScript> outcomes);
    void SetDefaultPurchase(PurchaseScript outcome) { default_ = outcome; }
    // Ends a held purchase.
    bool ReleaseHeld(PurchaseScript outcome);
    // The store completes a transaction of this product id unasked.
    void DeliverUnasked(const std::string& productId) { Deliver(productId); }

    const std::vector<std::string>& calls() const { return calls_; }

  protected:
    void BeginPurchase(int index) override;

  private:
    void End(int index, PurchaseScript outcome);

    std::vector<PurchaseScript> script_;
    PurchaseScript default_ = PurchaseScript::Complete;
    std::vector<std::pair<int, std::optional<std::string>>> prices_;
    int held_ = -1;
    mutable std::vector<std::string> calls_;
};

// What asks the desktop player to confirm a purchase ("Buy for $9.99" /
// "Cancel"). `answer` is called once with true to buy.
class PurchaseDialog {
  public:
    virtual ~PurchaseDialog() = default;
    virtual bool Ask(const std::string& productId, const std::string& buyText,
                     std::function<void(bool)> answer) = 0;
};

// Desktop: prices from the catalogue, a dialog per purchase; without a
// dialog every purchase fails.
class DesktopStore final : public Store {
  public:
    DesktopStore(PumpQueue& pump, std::vector<StoreProduct> catalogue,
                 PurchaseDialog* dialog = nullptr)
        : Store(pump, std::move(catalogue)), dialog_(dialog) {}
    ~DesktopStore() override { *alive_ = false; }
    void SetDialog(PurchaseDialog* dialog) { dialog_ = dialog; }

  protected:
    void BeginPurchase(int index) override;

  private:
    PurchaseDialog* dialog_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
