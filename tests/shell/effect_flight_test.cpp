// Reward flights: the balance rises at once, icons leave 0.1 s apart and
// take 1 s each, and the counter counts up as they arrive.

#include <string>
#include <vector>

#include "effect_test_support.h"
#include "model/game_utils.h"

namespace {

class FlightTest : public EffectTest {
  protected:
    // Runs frames one at a time and notes every new text of a counter.
    std::vector<std::string> WatchCounter(const std::string& counter, int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (seen.empty() || seen.back() != counter) seen.push_back(counter);
        }
        return seen;
    }
    static std::string Comma(int64_t v) { return GameUtils::FormatComma(v); }
};

}  // namespace

TEST_F(FlightTest, JewelGroupCreditsAtOnceAndCountsUpPieceByPiece) {
    GameDataManager::jewel = 1000;
    ui->RefreshJewelText();
    effects->ShowDiamondEffectGroup({5, 5, 0}, DestTarget::JewelImage, 12, 5);
    EXPECT_EQ(GameDataManager::jewel, 1012);
    EXPECT_EQ(effects->jewelForShow, 1000);
    EXPECT_EQ(effects->GetEffectCount(), 0);  // the first icon leaves after 0.1 s

    // Icons leave at 0.1 s, 0.2 s, ... 0.5 s.
    for (int icon = 1; icon <= 5; ++icon) {
        Frames(5);
        EXPECT_EQ(effects->GetEffectCount(), icon - 1);
        Frames(1);
        EXPECT_EQ(effects->GetEffectCount(), icon);
        EXPECT_EQ(effects->rewardQueue.size(), static_cast<size_t>(icon));
    }
    EXPECT_EQ(std::vector<int>(effects->rewardQueue.begin(), effects->rewardQueue.end()),
              (std::vector<int>{2, 2, 2, 2, 4}));
    EXPECT_EQ(JewelCounter(), Comma(1000));

    // Each arrives 1 s after it left: 1.1 s ... 1.5 s.
    const std::vector<std::string> seen = WatchCounter(JewelCounter(), 60);
    EXPECT_EQ(seen, (std::vector<std::string>{Comma(1000), Comma(1002), Comma(1004), Comma(1006),
                                              Comma(1008), Comma(1012)}));
    EXPECT_EQ(effects->GetEffectCount(), 0);
    EXPECT_TRUE(effects->rewardQueue.empty());
    EXPECT_EQ(sound->CountOf("get_jewel"), 5);
}

TEST_F(FlightTest, ArrivalsComeOneSecondAfterEachLaunch) {
    GameDataManager::jewel = 0;
    effects->ShowDiamondEffectGroup({}, DestTarget::JewelImage, 3, 3);
    Frames(65);  // 0.1 s + 1 s - one frame: nothing has arrived
    EXPECT_EQ(effects->rewardQueue.size(), 3u);
    Frames(1);
    EXPECT_EQ(effects->rewardQueue.size(), 2u);
    EXPECT_EQ(effects->jewelForShow, 1);
    Frames(6);
    EXPECT_EQ(effects->rewardQueue.size(), 1u);
    Frames(6);
    EXPECT_TRUE(effects->rewardQueue.empty());
    EXPECT_EQ(JewelCounter(), "3");
}

TEST_F(FlightTest, CoinsFewerThanPiecesGoInTheLastIcon) {
    GameDataManager::coin = 5000;
    ui->RefreshCoinText();
    effects->ShowGoldEffectGroup({}, 3, 5);
    EXPECT_EQ(GameDataManager::coin, 5003);
    Frames(30);
    EXPECT_EQ(
        std::vector<int64_t>(effects->goldRewardQueue.begin(), effects->goldRewardQueue.end()),
        (std::vector<int64_t>{0, 0, 0, 0, 3}));
    const std::vector<std::string> seen = WatchCounter(CoinCounter(), 60);
    EXPECT_EQ(seen, (std::vector<std::string>{Comma(5000), Comma(5003)}));
    EXPECT_EQ(effects->goldForShow, 5003);
}

// After the last coin icon the coin counter keeps the counted-up value; the
// jewel counter reads the stored balance after its last icon.
TEST_F(FlightTest, LastArrivalRereadsJewelsButNotCoins) {
    GameDataManager::coin = 100;
    GameDataManager::jewel = 100;
    effects->ShowGoldEffectGroup({}, 50, 5);
    effects->ShowDiamondEffectGroup({}, DestTarget::JewelImage, 50, 5);
    Frames(10);
    // Someone else spends and earns meanwhile and writes the balances directly.
    GameDataManager::coin += 1000;
    GameDataManager::jewel += 1000;
    Frames(90);
    EXPECT_TRUE(effects->goldRewardQueue.empty());
    EXPECT_TRUE(effects->rewardQueue.empty());
    EXPECT_EQ(CoinCounter(), "150");
    EXPECT_EQ(JewelCounter(), "1,150");
}

TEST_F(FlightTest, LargeCoinRewardsUseSixtyFourBits) {
    GameDataManager::coin = 3'000'000'000LL;
    effects->ShowGoldEffectGroup({}, 10'000'000'001LL, 10);
    EXPECT_EQ(GameDataManager::coin, 13'000'000'001LL);
    Frames(60);
    EXPECT_EQ(effects->goldRewardQueue.back(), 1'000'000'001LL);
    EXPECT_EQ(effects->goldRewardQueue.front(), 1'000'000'000LL);
    Frames(60);
    EXPECT_EQ(CoinCounter(), "13,000,000,001");
}

// A flight started while icons fly keeps counting up from the shown value.
TEST_F(FlightTest, FlightStartedDuringFlightKeepsTheShownValue) {
    GameDataManager::jewel = 10;
    ui->RefreshJewelText();
    effects->ShowDiamondEffectGroup({}, DestTarget::JewelImage, 4, 2);
    Frames(30);  // both icons are in flight
    effects->ShowDiamondEffect({1, 1, 0}, DestTarget::JewelImage, 6);
    EXPECT_EQ(GameDataManager::jewel, 20);
    EXPECT_EQ(effects->jewelForShow, 10);  // not re-read
    const std::vector<std::string> seen = WatchCounter(JewelCounter(), 70);
    EXPECT_EQ(seen, (std::vector<std::string>{"10", "12", "14", "20"}));
}

// One started while no icon is in flight (also in the 0.1 s before a
// group's first icon leaves) takes the stored balance, which already holds
// what was credited before.
TEST_F(FlightTest, FlightStartedBeforeTheFirstIconLeavesTakesTheStoredBalance) {
    GameDataManager::jewel = 10;
    ui->RefreshJewelText();
    effects->ShowDiamondEffectGroup({}, DestTarget::JewelImage, 4, 2);
    Frames(3);
    effects->ShowDiamondEffect({1, 1, 0}, DestTarget::JewelImage, 6);
    EXPECT_EQ(effects->jewelForShow, 14);
    EXPECT_EQ(GameDataManager::jewel, 20);
    const std::vector<std::string> seen = WatchCounter(JewelCounter(), 80);
    // The single icon arrives first (14 + 6), then the group's pieces (22,
    // then the stored 20 once none is left, although 24 was counted).
    EXPECT_EQ(seen, (std::vector<std::string>{"10", "20", "22", "20"}));
    EXPECT_EQ(effects->jewelForShow, 24);
}

TEST_F(FlightTest, IconsFlyFromTheCreatePointToTheCounterAndPulseIt) {
    GameObject& createPoint = *ui->jewelCreatePoint.Get();
    GameObject& counterIcon = *ui->jewelIcon.Get();
    const Vector3 from = LaidOutPosition(createPoint);
    const Vector3 to = LaidOutPosition(counterIcon);
    ASSERT_GT(Vector2::Distance(from.xy(), to.xy()), 1.0f);

    effects->ShowDiamondEffectGroup({-99, -99, 0}, DestTarget::GoldImage, 1, 1);
    Frames(6);
    GameObject& icon = *NewestEffect();
    ExpectNear(icon.transform().position(), from, 1e-3f);
    ExpectNear(icon.transform().localScale, Vector3::one());
    Frames(30);  // half the flight: at the peak of its growth
    ExpectNear(icon.transform().localScale, Vector3::one() * 2.5f, 1e-3f);
    Frames(29);  // the last frame of the flight
    ASSERT_FALSE(icon.destroyed());
    EXPECT_LT(Vector2::Distance(icon.transform().position().xy(), to.xy()),
              Vector2::Distance(from.xy(), to.xy()) * 0.01f);
    Frames(1);
    EXPECT_EQ(effects->GetEffectCount(), 0);
    // The jewel counter's icon (the group always goes there) pulses 0.6 -> 0.7 -> 0.6.
    ExpectNear(counterIcon.transform().localScale, Vector3::one() * 0.6f);
    Frames(3);
    EXPECT_GT(counterIcon.transform().localScale.x, 0.6f);
    EXPECT_LE(counterIcon.transform().localScale.x, 0.7f + 1e-6f);
    Frames(4);
    ExpectNear(counterIcon.transform().localScale, Vector3::one() * 0.6f);
}

TEST_F(FlightTest, SingleJewelIconLeavesAtOnceFromItsStartPoint) {
    const Vector3 start{120.0f, 340.0f, 0.0f};
    effects->ShowDiamondEffect(start, DestTarget::JewelImage, 3);
    ASSERT_EQ(effects->GetEffectCount(), 1);
    ExpectNear(NewestEffect()->transform().position(), start, 1e-3f);
    Frames(60);
    EXPECT_EQ(effects->GetEffectCount(), 0);
    EXPECT_EQ(JewelCounter(), "3");
}

TEST_F(FlightTest, DestinationIsTheCounterIconOrTheOrigin) {
    const Vector3 jewel = LaidOutPosition(*ui->jewelIcon.Get());
    const Vector3 coin = LaidOutPosition(*ui->coinIcon.Get());
    EXPECT_GT(jewel.x, coin.x);  // the jewel counter is right of the coin counter
    ExpectNear(effects->GetDestPos(DestTarget::JewelImage), jewel);
    ExpectNear(effects->GetDestPos(DestTarget::GoldImage), coin);
    ExpectNear(effects->GetDestPos(static_cast<DestTarget>(5)), Vector3::zero());
}

TEST_F(FlightTest, CoinArrivalPulsesTheCoinIcon) {
    GameObject& coinIcon = *ui->coinIcon.Get();
    coinIcon.transform().localScale = Vector3::one();
    effects->ShowGoldEffectGroup({}, 10, 1);
    Frames(66);
    ExpectNear(coinIcon.transform().localScale, Vector3::one() * 0.6f);
    Frames(3);
    EXPECT_GT(coinIcon.transform().localScale.x, 0.6f);
    EXPECT_EQ(sound->CountOf("get_jewel"), 1);
}

// A piece count below one would divide by zero: it counts as one, logged.
TEST_F(FlightTest, PieceCountBelowOneFliesOneIcon) {
    for (int pieces : {0, -3}) {
        GameDataManager::jewel = 7;
        GameDataManager::coin = 7;
        h.ClearLog();
        effects->ShowDiamondEffectGroup({}, DestTarget::JewelImage, 5, pieces);
        effects->ShowGoldEffectGroup({}, 5, pieces);
        EXPECT_EQ(GameDataManager::jewel, 12);
        EXPECT_EQ(GameDataManager::coin, 12);
        EXPECT_TRUE(h.LogContains("devideCount")) << pieces;
        Frames(6);
        EXPECT_EQ(effects->GetEffectCount(), 2);
        Frames(60);
        EXPECT_EQ(effects->GetEffectCount(), 0);
        EXPECT_EQ(JewelCounter(), "12");
        EXPECT_EQ(CoinCounter(), "12");
    }
}

TEST_F(FlightTest, EffectCountCountsFlyingIconsWithBanners) {
    effects->ShowTextEffect("x", Color::red(), 2.0f);
    effects->ShowDiamondEffectGroup({}, DestTarget::JewelImage, 10, 10);
    effects->ShowGoldEffectGroup({}, 10, 5);
    Frames(30);
    EXPECT_EQ(effects->GetEffectCount(), 1 + 5 + 5);
    Frames(36);  // 1.1 s: the first of each group has arrived
    EXPECT_EQ(effects->GetEffectCount(), 1 + 9 + 4);
    Frames(60);
    EXPECT_EQ(effects->GetEffectCount(), 1);
}

// The icon heads for where the counter was when it left.
TEST_F(FlightTest, DestinationIsReadAtLaunch) {
    GameObject& counterIcon = *ui->jewelIcon.Get();
    const Vector3 to = LaidOutPosition(counterIcon);
    const Vector3 start{100.0f, 100.0f, 0.0f};
    effects->ShowDiamondEffect(start, DestTarget::JewelImage, 1);
    GameObject& icon = *NewestEffect();
    counterIcon.GetComponent<RectTransform>()->anchoredPosition += Vector2{0.0f, -400.0f};
    Frames(59);
    EXPECT_LT(Vector2::Distance(icon.transform().position().xy(), to.xy()), 1.0f);
    EXPECT_GT(Vector2::Distance(LaidOutPosition(counterIcon).xy(), to.xy()), 399.0f);
}
