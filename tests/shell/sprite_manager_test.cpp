/*
 * Tests the sprite registry and the rules that read it: names looked up in atlases and catalogue,
 * title art chosen by language and style, battle art by stage, colours by rank or bullet kind, and
 * the check for lists that are too short. The fixture builds a scene with its SpriteManager before
 * a test body runs, so a test starts from filled lists and may cut or extend them. Inputs such as
 * currentStage, the language code and the colour hook are static state, set before the call under
 * test. After a change of language or style, SetLanguageResources has to run before the localized
 * fields, or the components that show them, are read.
 */
#include "shell/sprite_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

#include "model/enums.h"
#include "model/game_data_manager.h"
#include "model/game_utils.h"
#include "model/localization_text.h"
#include "model/model_hooks.h"
#include "platform/core/random.h"
#include "platform/core/resources.h"
#include "platform/testing/harness.h"
#include "platform/ui/ui.h"
#include "shell/sprite_manager_scene.h"
#include "shell/title_art.h"

namespace {

class SpriteManagerTest : public ::testing::Test {
  protected:
    // Keeps the address of the component in the harness's scene, not a copy, so a list a test
    // edits is the one the component reads. The pointer is good only while h lives.
    void SetUp() override { manager = &BuildSpriteManager(h.scene()); }

    Harness h;
    SpriteManager* manager = nullptr;
};

// Casts 0 up to the count minus one, so it relies on Countrytype values running from zero without
// gaps. A style added to the enum joins the tests below by itself.
std::vector<std::string> Styles() {
    std::vector<std::string> styles;
    for (int i = 0; i < EnumCount<Countrytype>(); ++i)
        styles.emplace_back(ToString(static_cast<Countrytype>(i)));
    return styles;
}

}  // namespace

// Gathers the names the rules can produce, then looks each one up, so a picture missing for one
// rank or style fails with its name in the message.
TEST_F(SpriteManagerTest, CatalogueKnowsEveryPictureTheRulesName) {
    std::vector<std::string> wanted;
    for (const std::string& style : Styles()) {
        for (int rank = 1; rank <= 40; ++rank)
            wanted.push_back(GameUtils::GetRankImageNameByLang(rank, style));
        // The upgrade rows 4, 5, 15, 16, 17 and 24 are drawn by style.
        for (int n : {5, 6, 16, 17, 18, 25}) {
            // The number passed is one above the row: row 4 asks for n = 5 and row 24 for n = 25.
            wanted.push_back(GameUtils::GetUpgradeIndexImageNameByLang(n, style));
        }
        wanted.push_back(GameUtils::GetInfo2ImageNameByLang(style));
    }
    // The un_rank pictures start at 21, so there are 20 of them against 40 ranks.
    for (int rank = 21; rank <= 40; ++rank) wanted.push_back("un_rank_" + std::to_string(rank));
    for (int n = 1; n <= 26; ++n) wanted.push_back("upgrade_" + std::to_string(n));
    wanted.push_back("upgrade_19_2");
    for (int n = 1; n <= 16; ++n) wanted.push_back("shop_" + std::to_string(n));
    for (int n = 1; n <= 4; ++n) wanted.push_back("present_" + std::to_string(n));
    for (int n = 1; n <= 9; ++n) wanted.push_back("quest_" + std::to_string(n));
    // Number 2 is skipped here because the style loop above asks for that picture once per style.
    for (int n : {1, 3, 4, 5, 6}) wanted.push_back("info_" + std::to_string(n));
    for (int n = 0; n <= 9; ++n) wanted.push_back("medal_" + std::to_string(n));
    // There is no start_tw: the TW language pairs its own title with start_us, as the title test
    // below expects.
    for (const char* title :
         {"title_jp",    "title_kr",    "title_ru",   "title_cn", "title_hi", "title_fr",
          "title_de",    "title_tw",    "title_us",   "start_jp", "start_kr", "start_ru",
          "start_cn",    "start_hi",    "start_fr",   "start_de", "start_us", "illust01_kr",
          "illust02_kr", "illust01_us", "illust02_us"}) {
        wanted.push_back(title);
    }
    for (const std::string& name : wanted) {
        // Both checks are needed. CheckAndLoadSprite may also answer from an atlas, so by itself
        // it would not prove that the catalogue holds the name.
        EXPECT_TRUE(ResourceCatalogue::HasSprite(name)) << name;
        EXPECT_EQ(manager->CheckAndLoadSprite(name), name);
    }
    // The scene's own art is in the catalogue too.
    for (const std::string& name : manager->SceneSpriteNames())
        EXPECT_TRUE(ResourceCatalogue::HasSprite(name)) << name;
    // These are the highest indexes the lists must reach. The list test below counts decoSprs cut
    // to 14 and bossImage cut to 17 as too short, so entries 14 and 17 have to exist.
    EXPECT_TRUE(ResourceCatalogue::HasSprite(manager->bgSprs[5]));
    EXPECT_TRUE(ResourceCatalogue::HasSprite(manager->decoSprs[14]));
    EXPECT_TRUE(ResourceCatalogue::HasSprite(manager->bossImage[17]));
}

TEST_F(SpriteManagerTest, SpritesAreFoundInTheAtlasesThenTheCatalogue) {
    manager->atlasShopIcons.sprites.insert("only_in_shop_atlas");
    SpriteAtlas localized;
    localized.sprites.insert("only_in_second_atlas");
    // The first atlas is empty, so the name is found only if the search goes on to the second.
    manager->atlasLocalizingArr = {SpriteAtlas{}, localized};
    EXPECT_EQ(manager->CheckAndLoadSprite("only_in_shop_atlas"), "only_in_shop_atlas");
    EXPECT_EQ(manager->CheckAndLoadSprite("only_in_second_atlas"), "only_in_second_atlas");
    EXPECT_EQ(manager->CheckAndLoadSprite("us_rank_3"), "us_rank_3");
    // A miss answers with an empty name. It is asked for twice because the log check below expects
    // one line: a missing name is reported the first time only.
    EXPECT_EQ(manager->CheckAndLoadSprite("no_such_sprite"), "");
    EXPECT_EQ(manager->CheckAndLoadSprite("no_such_sprite"), "");
    EXPECT_EQ(h.LogCount("No sprite named \"no_such_sprite\""), 1u);
}

// Two separate codes steer the title art: the language picks title, start picture and height, and
// the insignia style picks the two illustrations.
TEST_F(SpriteManagerTest, TitleArtByLanguageAndStyle) {
    struct Case {
        const char* language;
        const char* title;
        const char* start;
        float height;
    };
    // EN, ES, NL, IT and PT share title_us and start_us at height 440. A language may also mix
    // sets, as TW does with title_tw and start_us.
    const Case cases[] = {
        {"JP", "title_jp", "start_jp", 480}, {"KR", "title_kr", "start_kr", 470},
        {"RU", "title_ru", "start_ru", 440}, {"CN", "title_cn", "start_cn", 480},
        {"HI", "title_hi", "start_hi", 430}, {"FR", "title_fr", "start_fr", 400},
        {"DE", "title_de", "start_de", 440}, {"TW", "title_tw", "start_us", 470},
        {"EN", "title_us", "start_us", 440}, {"ES", "title_us", "start_us", 440},
        {"NL", "title_us", "start_us", 440}, {"IT", "title_us", "start_us", 440},
        {"PT", "title_us", "start_us", 440},
    };
    for (const Case& c : cases) {
        LocalizationText::SetLanguageCode(c.language);
        // Turns the current codes into the localized fields that the checks read as plain members.
        manager->SetLanguageResources();
        EXPECT_EQ(manager->localizedTitleSpr, c.title) << c.language;
        EXPECT_EQ(manager->localizedTitleStartSpr, c.start) << c.language;
        EXPECT_EQ(manager->localizedZorliHeight, c.height) << c.language;
        EXPECT_EQ(manager->localizedFont, "NanumBarunGothicBold");
    }
    for (const std::string& style : Styles()) {
        // The language stays at the last row, PT, during this loop, so a change in the
        // illustrations can come only from the style.
        LocalizationText::SetInsigniaTypeCode(style);
        manager->SetLanguageResources();
        // KR and KRN both take the Korean pair; the other styles take the US pair.
        const bool korean = style == "KR" || style == "KRN";
        EXPECT_EQ(manager->localizedTitleIllustSpr1, korean ? "illust01_kr" : "illust01_us")
            << style;
        EXPECT_EQ(manager->localizedTitleIllustSpr2, korean ? "illust02_kr" : "illust02_us")
            << style;
    }
}

TEST_F(SpriteManagerTest, BattleArtFollowsTheThemeOfTheStagePlayed) {
    struct Case {
        int currentStage;
        size_t background;
        int decoFirst;
        int decoLast;  // exclusive
    };
    // The rows fit themes of 180 stages that start over after six: (721 - 1) / 180 = 4, while
    // (1081 - 1) / 180 = 6 goes back to 0. From 1000001 on they fit themes of three stages:
    // (1000016 - 1000001) / 3 = 5.
    const Case cases[] = {
        {1, 0, 0, 2},       {180, 0, 0, 2},       {181, 1, 2, 5},       {541, 3, 9, 12},
        {721, 4, 12, 13},   {1080, 5, 13, 15},    {1081, 0, 0, 2},      {1000001, 0, 0, 2},
        {1000004, 1, 2, 5}, {1000016, 5, 13, 15}, {1000018, 5, 13, 15},
    };
    for (const Case& c : cases) {
        GameDataManager::currentStage = c.currentStage;
        // The argument is not the stage under test, so the right background can come only from
        // currentStage.
        EXPECT_EQ(manager->GetBgSprite(12345), manager->bgSprs[c.background]) << c.currentStage;
        std::set<std::string> seen;
        // The largest group in the table has three entries, so 200 draws practically always show
        // each one. Comparing whole sets catches both a decoration from another theme and one that
        // is never drawn.
        for (int i = 0; i < 200; ++i) seen.insert(manager->GetDecoSprite(0));
        std::set<std::string> expected(manager->decoSprs.begin() + c.decoFirst,
                                       manager->decoSprs.begin() + c.decoLast);
        EXPECT_EQ(seen, expected) << c.currentStage;
    }
    // A theme beyond the lists falls back to their first element.
    manager->bgSprs.resize(3);
    // Stage 721 has theme 4, and the shortened list ends at index 2.
    GameDataManager::currentStage = 721;
    EXPECT_EQ(manager->GetBgSprite(0), manager->bgSprs[0]);
    // Theme 4 draws from index 12, which is one past the end once 12 entries are left.
    manager->decoSprs.resize(12);
    EXPECT_EQ(manager->GetDecoSprite(0), manager->decoSprs[0]);
}

// Gameplay draws must be repeatable from their seed, so cosmetic picks may not use up values from
// the same stream.
TEST_F(SpriteManagerTest, DecorationDrawsLeaveTheGameplayStreamAlone) {
    Random::ResetForTests(7, 8);
    // A separate stream with the same seed, 7, gives the value the gameplay stream should yield
    // first. One draw taken from it by the decorations would shift the result checked at the end.
    const int expected = RandomStream(7).Range(0, 1000000);
    GameDataManager::currentStage = 1;
    for (int i = 0; i < 10; ++i) manager->GetDecoSprite(0);
    manager->GetAllMixedBulletColor();
    EXPECT_EQ(Random::Range(0, 1000000), expected);
}

TEST_F(SpriteManagerTest, BallColourByRankBand) {
    struct Case {
        int rank;
        Color color;
    };
    // Each band is tested at its first and last rank, so a limit moved by one fails. The bands are
    // not equal: 10 to 15 holds six ranks, while 5 to 9 and 16 to 20 hold five.
    const Case cases[] = {
        {1, Color::white()},
        {4, Color::white()},
        {5, manager->ballColorCustom1},
        {9, manager->ballColorCustom1},
        {10, manager->ballColorCustom2},
        {15, manager->ballColorCustom2},
        {16, manager->ballColorCustom3},
        {20, manager->ballColorCustom3},
        {21, manager->ballColorCustom4},
        {25, manager->ballColorCustom4},
        {26, manager->ballColorCustom5},
        {30, manager->ballColorCustom5},
        {31, manager->ballColorCustom6},
        {35, manager->ballColorCustom6},
        {36, manager->ballColorCustom7},
        {40, manager->ballColorCustom7},
    };
    // The app connects the rule to the registry's colours the same way.
    ModelHooks::powerBandColor = [this](int band) { return manager->GetPowerBandColor(band); };
    for (const Case& c : cases)
        EXPECT_EQ(GameUtils::GetPowerColorByRank(c.rank), c.color) << c.rank;
    // The seven band colours are told apart.
    std::set<std::tuple<float, float, float>> distinct;
    // One rank from each band, with rank 1 standing for the white one.
    for (int rank : {1, 5, 10, 16, 21, 26, 31, 36}) {
        const Color c = GameUtils::GetPowerColorByRank(rank);
        distinct.insert({c.r, c.g, c.b});
    }
    // Seven band colours plus white make eight. Only red, green and blue enter the key, so two
    // bands that differ in alpha alone would count as one.
    EXPECT_EQ(distinct.size(), 8u);
    // Without the registry every rank is white.
    ModelHooks::ResetForTests();
    // The reset also drops the lambda that captured this fixture, so the hook does not outlive the
    // manager it points to.
    for (int rank : {5, 20, 40}) EXPECT_EQ(GameUtils::GetPowerColorByRank(rank), Color::white());
}

TEST_F(SpriteManagerTest, BulletColoursAreDrawnFromTheirLists) {
    struct Case {
        const char* what;
        Color (SpriteManager::*pick)() const;
        // Points at the manager's own list, so the test follows a change in the art without an
        // edit here.
        const std::vector<Color>* list;
    };
    const Case cases[] = {
        {"strengthen", &SpriteManager::GetStrengthenColor, &manager->strengthenColors},
        {"sprayed", &SpriteManager::GetSprayedBulletColor, &manager->sprayedBulletColors},
        {"explosive", &SpriteManager::GetExplosiveBulletColor, &manager->explosiveBulletColors},
        {"strengthen sprayed", &SpriteManager::GetStrengthenSprayedBulletColor,
         &manager->strengthenSprayedBulletColors},
        {"explosive strengthen", &SpriteManager::GetExplosiveStrengthenBulletColor,
         &manager->explosiveStrengthenColors},
        {"explosive sprayed", &SpriteManager::GetExplosiveSprayedBulletColor,
         &manager->explosiveSprayedBulletColors},
        {"all mixed", &SpriteManager::GetAllMixedBulletColor, &manager->allMixedColors},
    };
    for (const Case& c : cases) {
        std::set<size_t> seen;
        for (int i = 0; i < 300; ++i) {
            const Color got = (manager->*c.pick)();
            // The list's size stands for "not found", as no real index can equal it.
            size_t index = c.list->size();
            for (size_t j = 0; j < c.list->size(); ++j) {
                // The loop does not stop at a match, so of two equal colours only the later index
                // is recorded. A list with a repeated colour therefore fails the count below.
                if ((*c.list)[j] == got) index = j;
            }
            // ASSERT leaves the test at the first stray colour, which keeps the "not found" value
            // out of the set.
            ASSERT_LT(index, c.list->size()) << c.what;
            seen.insert(index);
        }
        EXPECT_EQ(seen.size(), c.list->size()) << c.what << ": every entry can be drawn";
    }
}

TEST_F(SpriteManagerTest, ListsTheGameIndexesMustBeFilled) {
    EXPECT_TRUE(manager->CheckSceneLists().empty());
    struct Case {
        const char* list;
        std::function<void(SpriteManager&)> spoil;
    };
    // Each row damages one list, by emptying it or cutting it short. With decoSprs cut to 14 the
    // last index is 13, yet theme 5 also draws entry 14.
    const Case cases[] = {
        {"bgSprs", [](SpriteManager& m) { m.bgSprs.clear(); }},
        {"decoSprs", [](SpriteManager& m) { m.decoSprs.resize(14); }},
        {"traitIconsSpr", [](SpriteManager& m) { m.traitIconsSpr.resize(9); }},
        {"bossImage", [](SpriteManager& m) { m.bossImage.resize(17); }},
        {"itemBgCommanderSprs", [](SpriteManager& m) { m.itemBgCommanderSprs.resize(4); }},
        {"cellFullCommanderSprs", [](SpriteManager& m) { m.cellFullCommanderSprs.clear(); }},
        {"ridialCommanderColors", [](SpriteManager& m) { m.ridialCommanderColors.resize(2); }},
        {"goldRewardSprs", [](SpriteManager& m) { m.goldRewardSprs.resize(3); }},
        {"bannerImageSprs", [](SpriteManager& m) { m.bannerImageSprs.resize(5); }},
        {"allMixedColors", [](SpriteManager& m) { m.allMixedColors.clear(); }},
        {"explosiveSprayedBulletColors",
         [](SpriteManager& m) { m.explosiveSprayedBulletColors.clear(); }},
    };
    for (const Case& c : cases) {
        // A new manager with full art for each row keeps the damage from adding up, so exactly one
        // problem is expected, and the one in the scene stays whole.
        SpriteManager spoilt;
        ApplySpriteManagerArt(spoilt);
        c.spoil(spoilt);
        const std::vector<std::string> problems = spoilt.CheckSceneLists();
        // ASSERT, because the next line reads the first element.
        ASSERT_EQ(problems.size(), 1u) << c.list;
        // rfind with position 0 can match only at the start, so this means "begins with the list's
        // name".
        EXPECT_EQ(problems[0].rfind(c.list, 0), 0u) << problems[0];
        EXPECT_TRUE(h.LogContains(std::string("SpriteManager: ") + c.list)) << c.list;
    }
    // An empty colour list answers without reading past it.
    SpriteManager bare;
    EXPECT_EQ(bare.GetStrengthenColor(), Color::white());
    EXPECT_EQ(bare.GetBgSprite(0), "");
    EXPECT_EQ(bare.GetDecoSprite(0), "");
}

TEST_F(SpriteManagerTest, TitleComponentsShowTheLocalisedArt) {
    LocalizationText::SetLanguageCode("KR");
    LocalizationText::SetInsigniaTypeCode("KRN");
    manager->SetLanguageResources();
    // Sizes are set for an illustration as well as for the title and start pictures, to show that
    // the illustration does not take its sprite's size.
    SpriteSizes::Set("title_kr", {820.0f, 310.0f});
    SpriteSizes::Set("start_kr", {400.0f, 90.0f});
    SpriteSizes::Set("illust01_kr", {1500.0f, 1500.0f});

    // Makes an object with an Image and a 600 by 600 rectangle, a size none of the sprites above
    // has, so it is plain afterwards which components resized theirs.
    auto make = [&](const char* name) -> GameObject& {
        GameObject& o = h.scene().CreateGameObject(name);
        o.AddComponent<RectTransform>().sizeDelta = {600.0f, 600.0f};
        o.AddComponent<Image>();
        return o;
    };
    GameObject& title = make("Title");
    title.AddComponent<TitleImage>();
    GameObject& start = make("Start");
    start.AddComponent<TitleStartImage>();
    GameObject& illust1 = make("Illust1");
    illust1.AddComponent<TitleIllustImage1>();
    GameObject& illust2 = make("Illust2");
    illust2.AddComponent<TitleIllustImage2>();
    GameObject& zorli = h.scene().CreateGameObject("Zorli");
    zorli.AddComponent<ZorliImage>();
    // This title has neither an Image nor a rectangle added: the frame below and the later Refresh
    // must cope with that.
    GameObject& bare = h.scene().CreateGameObject("NoImage");
    bare.AddComponent<TitleImage>();
    // No component has been refreshed by hand yet, so the art checked below has to be applied
    // during this step.
    h.Step();

    EXPECT_EQ(title.GetComponent<Image>()->sprite, "title_kr");
    EXPECT_EQ(title.GetComponent<RectTransform>()->sizeDelta, Vector2(820.0f, 310.0f));
    EXPECT_EQ(start.GetComponent<Image>()->sprite, "start_kr");
    EXPECT_EQ(start.GetComponent<RectTransform>()->sizeDelta, Vector2(400.0f, 90.0f));
    EXPECT_EQ(illust1.GetComponent<Image>()->sprite, "illust01_kr");
    EXPECT_EQ(illust1.GetComponent<RectTransform>()->sizeDelta, Vector2(600.0f, 600.0f))
        << "size kept";
    EXPECT_EQ(illust2.GetComponent<Image>()->sprite, "illust02_kr");
    // The height chosen for the language, 470 for KR, becomes the local y position.
    EXPECT_EQ(zorli.transform().localPosition, Vector3(0.0f, 470.0f, 0.0f));

    // A later change of language shows on refresh.
    LocalizationText::SetLanguageCode("FR");
    LocalizationText::SetInsigniaTypeCode("US");
    // The order matters: codes first, then the manager's fields, then Refresh, which shows what
    // those fields hold.
    manager->SetLanguageResources();
    title.GetComponent<TitleImage>()->Refresh();
    illust1.GetComponent<TitleIllustImage1>()->Refresh();
    zorli.GetComponent<ZorliImage>()->Refresh();
    bare.GetComponent<TitleImage>()->Refresh();
    EXPECT_EQ(title.GetComponent<Image>()->sprite, "title_fr");
    EXPECT_EQ(illust1.GetComponent<Image>()->sprite, "illust01_us");
    EXPECT_EQ(zorli.transform().localPosition, Vector3(0.0f, 400.0f, 0.0f));
}

// Uses a plain TEST with its own Harness, since the fixture would already have built a manager
// before the body could watch the build.
TEST(SpriteManagerSceneTest, TheGamesSceneBuildsWithEveryListFilled) {
    Harness h;
    SpriteManager* built = nullptr;
    EXPECT_NO_THROW(built = &BuildSpriteManager(h.scene()));
    // The build must also register the component as the shared instance, on an object that can be
    // found by name.
    EXPECT_EQ(SpriteManager::Instance(), built);
    EXPECT_EQ(h.Find("SpriteManager"), &built->gameObject());
}
