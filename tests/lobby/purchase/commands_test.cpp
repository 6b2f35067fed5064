// The purchases' stand-in commands: how the next store purchases end and
// whether the network is there.

#include "lobby/purchase_commands.h"
#include "platform/automation/script_commands.h"
#include "platform/sdk/store.h"
#include "purchase_fixture.h"

namespace {

// Records how store purchases end, by product index or failure reason, so that the tests can
// compare script commands with what the store reports.
class PurchaseCommandsTest : public PurchaseTest {
  protected:
    // Gives back whether the command was accepted and drops the error text.
    bool Run(std::vector<std::string> words) {
        std::string error;
        return commands.Run(words, error);
    }
    // The base set-up runs first; the commands and both listeners are in place before a test makes
    // its first purchase.
    void SetUp() override {
        PurchaseTest::SetUp();
        RegisterPurchaseCommands(commands);
        completed = platform->store().purchaseCompleted.Connect(
            [this](const PurchaseCompletion& c) { completions.push_back(c.index); });
        failed = platform->store().purchaseFailed.Connect(
            [this](const PurchaseFailure& f) { failures.push_back(f.reason); });
    }

    ScriptCommands commands;
    std::vector<int> completions;
    std::vector<PurchaseFailureReason> failures;
    // Declared last, so they are destroyed before the vectors their handlers write to.
    Connection completed, failed;
};

TEST_F(PurchaseCommandsTest, HoldKeepsAPurchaseUntilCompleteEndsIt) {
    ASSERT_TRUE(Run({"store", "hold"}));
    // Two frames pass without a result, which shows the purchase is held and not just slow.
    // Purchase 4 later completes with no further command.
    platform->store().Purchase(3);
    h.Step(2);
    EXPECT_TRUE(platform->store().purchaseInProgress());
    EXPECT_TRUE(completions.empty());
    ASSERT_TRUE(Run({"store", "complete"}));
    h.Step(2);
    EXPECT_EQ(completions, std::vector<int>{3});
    platform->store().Purchase(4);
    h.Step(2);
    EXPECT_EQ(completions, (std::vector<int>{3, 4})) << "the next ones complete too";
}

TEST_F(PurchaseCommandsTest, CancelEndsTheNextPurchasesAsCancelled) {
    ASSERT_TRUE(Run({"store", "cancel"}));
    platform->store().Purchase(2);
    h.Step(2);
    EXPECT_TRUE(completions.empty());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], PurchaseFailureReason::Cancelled);
}

TEST_F(PurchaseCommandsTest, NetSwitchesTheReachability) {
    ASSERT_TRUE(Run({"net", "offline"}));
    EXPECT_FALSE(platform->reachability().online());
    ASSERT_TRUE(Run({"net", "online"}));
    EXPECT_TRUE(platform->reachability().online());
}

// An unknown word and a missing one are both refused by the return value.
TEST_F(PurchaseCommandsTest, OtherWordsAreRefused) {
    EXPECT_FALSE(Run({"store", "buy"}));
    EXPECT_FALSE(Run({"net", "maybe"}));
    EXPECT_FALSE(Run({"store"}));
}

}  // namespace
