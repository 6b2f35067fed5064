// Script paths: "*/A/B" names the topmost active element ending with A/B.

#include <gtest/gtest.h>

#include "lists_fixture.h"
#include "platform/automation/element_path.h"

TEST_F(ListsFixture, StarPathsFindTheTopmostActiveElement) {
    ShowLobby();
    Scene& scene = h.scene();
    EXPECT_EQ(ResolveScriptPath(scene, "*/TrainingButton"),
              "Canvas/GameUIPanel/BottomUI/TrainingButton");
    EXPECT_EQ(ResolveScriptPath(scene, "*/BottomUI/TrainingButton"),
              "Canvas/GameUIPanel/BottomUI/TrainingButton");
    // A name that ends another name does not match it.
    EXPECT_EQ(FindScriptPath(scene, "*/Button"), nullptr);
    EXPECT_EQ(FindScriptPath(scene, "*/"), nullptr);
    // Full paths are taken as they stand.
    EXPECT_EQ(ResolveScriptPath(scene, "Canvas/Nothing"), "Canvas/Nothing");

    OpenList(ScrollPanelType::TrainingScrollPanel);
    GameObject* buy = FindScriptPath(scene, "*/Row_0/BuyButton");
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->parent()->GetComponent<Item>()->itemData.index, 0);
    // An inactive object is never found: a row out of view has gone back.
    EXPECT_EQ(FindScriptPath(scene, "*/Row_39/BuyButton"), nullptr);

    ASSERT_NE(FindScriptPath(scene, "*/Sheet/Cell12"), nullptr);
}
