/*
 * Runs the scripted and the desktop store through the same two signals, for completed and failed
 * purchases, which PurchaseLog gathers into lists. A purchase ends by script, by releasing a held
 * one or by the dialog's answer, and the result waits in the pump until h.Step() delivers it. A
 * store keeps one purchase open at a time, so tests finish one before starting the next unless the
 * overlap is the point. Catalogue building and price formatting are checked directly, without an
 * engine.
 */
#include "platform/sdk/store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/net/pump_queue.h"
#include "platform/sdk/config.h"
#include "platform/sdk/platform.h"
#include "platform/testing/harness.h"

namespace {
// Only products 0, 2 and 9 get a list price. The rest stay at zero, which counts as having none,
// and the desktop test relies on that for product 5.
std::vector<StoreProduct> Catalogue() {
    Config c;
    std::array<int, kStoreCatalogueSize> cents{};
    cents[0] = 999;
    cents[9] = 15999;
    cents[2] = 100;
    return Platform::Catalogue(c, cents);
}

// The handlers capture this, so a log must stay where it was built and not be copied or moved.
// Create it after its store, so that it disconnects before the store is destroyed.
struct PurchaseLog {
    std::vector<PurchaseCompletion> completed;
    std::vector<PurchaseFailure> failed;
    // Declared after the lists, so the connections are destroyed first and no handler can reach a
    // list that is already gone.
    ScopedConnection a, b;
    explicit PurchaseLog(Store& s)
        : a(s.purchaseCompleted.Connect(
              [this](const PurchaseCompletion& c) { completed.push_back(c); })),
          b(s.purchaseFailed.Connect([this](const PurchaseFailure& f) { failed.push_back(f); })) {}
};
}  // namespace

TEST(StoreCatalogue, SixteenProductsInShopOrderWithIdsFromTheSettings) {
    // The settings replace the id of one product, and the others keep their defaults.
    Config c = Config::FromJson(R"({"storeProductIds": {"PlatinumPack": "com.example.platinum"}})");
    auto catalogue = Platform::Catalogue(c, {});
    ASSERT_EQ(catalogue.size(), 16u);
    EXPECT_EQ(catalogue[0].id, "trevanta.removeadsforever");
    EXPECT_EQ(catalogue[1].id, "trevanta.starterpack");
    EXPECT_EQ(catalogue[9].id, "com.example.platinum");
    EXPECT_EQ(catalogue[15].id, "trevanta.specialpromotion");
    // Lookup knows only the ids in force: the replaced id is found at 9, and the default it
    // displaced gives -1.
    EXPECT_EQ(c.CatalogueIndex("com.example.platinum"), 9);
    EXPECT_EQ(c.CatalogueIndex("trevanta.platinumpack"), -1);
}

TEST(StorePrices, FormattedFromCents) {
    EXPECT_EQ(FormatUsd(999), "$9.99");
    EXPECT_EQ(FormatUsd(1000), "$10.00");
    // The cents are padded to two digits, so 5 becomes 0 dollars and 05.
    EXPECT_EQ(FormatUsd(5), "$0.05");
    EXPECT_EQ(FormatUsd(15999), "$159.99");
    // Zero means that there is no price, so the result is empty and not "$0.00".
    EXPECT_EQ(FormatUsd(0), std::nullopt);
}

TEST(ScriptedStore, CompletedCancelledFailedAndUnknownPurchases) {
    Harness h;
    PumpQueue pump(h.engine());
    ScriptedStore store(pump, Catalogue());
    PurchaseLog log(store);
    // Each purchase takes the next entry in turn: product 9 completes, 2 is cancelled and 3 fails.
    store.ScriptPurchases({PurchaseScript::Complete, PurchaseScript::Cancel, PurchaseScript::Fail});

    store.Purchase(9);
    EXPECT_TRUE(log.completed.empty()) << "completions come through the pump";
    h.Step();
    ASSERT_EQ(log.completed.size(), 1u);
    EXPECT_EQ(log.completed[0].index, 9);
    EXPECT_EQ(log.completed[0].productId, "trevanta.platinumpack");
    EXPECT_EQ(log.completed[0].priceCents, 15999);
    // 159.99 has no exact binary form, so the comparison allows for rounding.
    EXPECT_DOUBLE_EQ(log.completed[0].price(), 159.99);
    EXPECT_FALSE(log.completed[0].transactionId.empty());

    store.Purchase(2);
    h.Step();
    store.Purchase(3);
    h.Step();
    EXPECT_EQ(log.completed.size(), 1u) << "a cancelled or failed purchase never completes";
    ASSERT_EQ(log.failed.size(), 2u);
    EXPECT_EQ(log.failed[0].reason, PurchaseFailureReason::Cancelled);
    EXPECT_EQ(log.failed[0].index, 2);
    EXPECT_EQ(log.failed[1].reason, PurchaseFailureReason::Failed);

    // A transaction the store completes for a product outside the catalogue.
    store.DeliverUnasked("com.other.game.coins");
    h.Step();
    ASSERT_EQ(log.completed.size(), 2u);
    // An index of -1 marks a product that is not in the catalogue, so a handler has to test it
    // before using it to look anything up. The product id still tells what was bought.
    EXPECT_EQ(log.completed[1].index, -1);
    EXPECT_EQ(log.completed[1].productId, "com.other.game.coins");
    EXPECT_NE(log.completed[1].transactionId, log.completed[0].transactionId);

    // Only purchases the game asked for are listed, so the unasked delivery leaves no entry.
    EXPECT_EQ(store.calls(),
              (std::vector<std::string>{"Purchase(9)", "Purchase(2)", "Purchase(3)"}));
}

TEST(ScriptedStore, OnePurchaseAtATimeAndBadIndexes) {
    Harness h;
    PumpQueue pump(h.engine());
    ScriptedStore store(pump, Catalogue());
    PurchaseLog log(store);
    store.ScriptPurchases({PurchaseScript::Hold});
    store.Purchase(1);
    store.Purchase(4);  // the first is still open
    // The last valid index is 15, so 16 tests the first one past the end.
    store.Purchase(16);
    store.Purchase(-1);
    h.Step(3);
    EXPECT_TRUE(log.completed.empty());
    ASSERT_EQ(log.failed.size(), 3u);
    EXPECT_EQ(log.failed[0].reason, PurchaseFailureReason::PurchaseInProgress);
    // The first purchase is still open here, yet a bad index is reported as unavailable and not as
    // in progress, so the index is checked first.
    EXPECT_EQ(log.failed[1].reason, PurchaseFailureReason::ProductUnavailable);
    EXPECT_EQ(log.failed[2].reason, PurchaseFailureReason::ProductUnavailable);
    EXPECT_TRUE(store.purchaseInProgress());
    EXPECT_TRUE(store.ReleaseHeld(PurchaseScript::Complete));
    h.Step();
    ASSERT_EQ(log.completed.size(), 1u);
    // The refused purchase of product 4 must not have replaced the held one.
    EXPECT_EQ(log.completed[0].index, 1);
    EXPECT_FALSE(store.purchaseInProgress());
}

TEST(ScriptedStore, PriceTextsAreTheStoresOrNone) {
    Harness h;
    PumpQueue pump(h.engine());
    ScriptedStore store(pump, Catalogue());
    // Product 0 has a list price of 999 cents, but this store does not build a text from it.
    // Callers must cope with having no price text.
    EXPECT_EQ(store.LocalizedPrice(0), std::nullopt);
    store.SetPriceText(0, "9,99 €");
    EXPECT_EQ(store.LocalizedPrice(0), "9,99 €");
    store.SetPriceText(0, std::nullopt);
    EXPECT_EQ(store.LocalizedPrice(0), std::nullopt);
}

namespace {
// Keeps the callback instead of answering, so a test can choose when, how and how often the dialog
// answers.
struct FakeDialog : PurchaseDialog {
    std::string product, text;
    std::function<void(bool)> answer;
    bool Ask(const std::string& p, const std::string& t, std::function<void(bool)> a) override {
        product = p;
        text = t;
        answer = std::move(a);
        return true;
    }
};
}  // namespace

TEST(DesktopStore, TheDialogBuysOrCancels) {
    Harness h;
    PumpQueue pump(h.engine());
    FakeDialog dialog;
    DesktopStore store(pump, Catalogue(), &dialog);
    PurchaseLog log(store);
    EXPECT_EQ(store.LocalizedPrice(0), "$9.99");
    EXPECT_EQ(store.LocalizedPrice(5), std::nullopt) << "no list price, no price text";

    store.Purchase(0);
    // No Step comes before this check, because the store asks the dialog within Purchase itself.
    // Only the outcome goes through the pump.
    EXPECT_EQ(dialog.product, "trevanta.removeadsforever");
    EXPECT_EQ(dialog.text, "Buy for $9.99");
    dialog.answer(true);
    dialog.answer(true);  // a second answer changes nothing
    h.Step();
    ASSERT_EQ(log.completed.size(), 1u);
    EXPECT_EQ(log.completed[0].index, 0);

    store.Purchase(5);
    // Without a list price the text leaves out the amount, but the product can still be bought.
    EXPECT_EQ(dialog.text, "Buy");
    dialog.answer(false);
    h.Step();
    EXPECT_EQ(log.completed.size(), 1u);
    ASSERT_EQ(log.failed.size(), 1u);
    EXPECT_EQ(log.failed[0].reason, PurchaseFailureReason::Cancelled);
}

TEST(DesktopStore, WithoutADialogPurchasesFail) {
    Harness h;
    PumpQueue pump(h.engine());
    DesktopStore store(pump, Catalogue());
    PurchaseLog log(store);
    store.Purchase(2);
    h.Step();
    EXPECT_TRUE(log.completed.empty());
    ASSERT_EQ(log.failed.size(), 1u);
    // The failure also closes the purchase, otherwise every later one would be refused as already
    // in progress.
    EXPECT_FALSE(store.purchaseInProgress());
}
