/*
 * Checks that labels take their text from the localization table and that the version label fills
 * itself in. The fixture points the resources at the harness's data directory and writes a two-key
 * table there before a label exists. Label then builds an object whose LocalizedText names a key,
 * and the first frame puts the text in. After a language change the test calls Refresh on each
 * label to have it read the table again.
 */
#include "shell/localized_text.h"

#include <gtest/gtest.h>

#include <fstream>

#include "model/localization_text.h"
#include "platform/core/resources.h"
#include "platform/storage/preference_store.h"
#include "platform/testing/harness.h"
#include "platform/ui/ui.h"

namespace {

class LocalizedTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::SetRoot(h.dataDir());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test can load it.
        std::ofstream(h.dataDir() + "/LocalizationText.xml")
            << "<LocalizationText><Texts>"
               "<TextKey name=\"REWARD\"><EN>Reward</EN><FR>Récompense</FR></TextKey>"
               "<TextKey name=\"ONLY_EN\"><EN>English</EN></TextKey>"
               "</Texts></LocalizationText>";
    }

    Text& Label(const char* key, const char* initial) {
        GameObject& o = h.scene().CreateGameObject(key);
        o.AddComponent<RectTransform>();
        Text& text = o.AddComponent<Text>();
        // The starting text is what must survive when the key is not in the table.
        text.text = initial;
        o.AddComponent<LocalizedText>().localizedText = key;
        return text;
    }

    Harness h;
};

}  // namespace

TEST_F(LocalizedTextTest, LabelsShowTheirKeyAndKeepTheirTextWhenItIsMissing) {
    Text& reward = Label("REWARD", "placeholder");
    Text& onlyEn = Label("ONLY_EN", "placeholder");
    Text& missing = Label("NO_SUCH_KEY", "kept");
    h.Step();
    EXPECT_EQ(reward.text, "Reward");
    EXPECT_EQ(onlyEn.text, "English");
    EXPECT_EQ(missing.text, "kept");

    LocalizationText::SetLanguage("FR");
    for (Text* t : {&reward, &onlyEn, &missing}) t->GetComponent<LocalizedText>()->Refresh();
    EXPECT_EQ(reward.text, "Récompense");
    EXPECT_EQ(onlyEn.text, "English") << "no French text: the label keeps the English one";
    EXPECT_EQ(missing.text, "kept");
}

TEST_F(LocalizedTextTest, VersionLabel) {
    GameObject& o = h.scene().CreateGameObject("Version");
    Text& text = o.AddComponent<Text>();
    o.AddComponent<AppVersionText>();
    h.Step();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "ver.1" gives 0, "a ver.1" gives npos.
    EXPECT_EQ(text.text.rfind("ver.", 0), 0u);
}
