/*
 * Checks which owned tips the panel lists, how it stacks their texts inside one tall table cell,
 * and how it handles touches. The tips are chosen by setting ownedTips on the profile before the
 * panel is created, as its labels are already there when create returns. Expected strings come
 * from the numbered texts that PanelTest writes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelTest.h"
#include "hud/LightTipLayer.h"
#include "nodes/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace {

const char* const kSeparator = "--------------------------------";

class LightTipLayerTest : public PanelTest {
protected:
    // Reads the labels in child order and skips other children. Separators are labels too, so they
    // appear in the result as entries of their own.
    static std::vector<std::string> listed(const LightTipLayer* tips) {
        std::vector<std::string> texts;
        for (engine::Node* child : tips->getContentNode()->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                texts.push_back(label->getString());
            }
        }
        return texts;
    }
};

TEST_F(LightTipLayerTest, TheOwnedTipsUpTo41AreListedInTheProfilesOrderBetweenDashedLines) {
    // In the first case 66 lies above 41 and is dropped, while 1, 3 and 5 keep the profile's
    // order. Tip 7 is within the range but has no stored text, so it yields an empty label rather
    // than being left out.
    const struct {
        const char* name;
        std::vector<int> owned;
        std::vector<std::string> texts;
    } kCases[] = {
        {"a dialogue among them", {1, 3, 66, 5}, {text(1), kSeparator, text(3), kSeparator, text(5)}},
        // The separator goes before every tip but the first one of the game, wherever it stands.
        {"the first tip not first", {3, 1}, {kSeparator, text(3), text(1)}},
        {"a tip without a text", {1, 7}, {text(1), kSeparator, ""}},
        {"none to list", {66, 88}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        user()->ownedTips = c.owned;
        LightTipLayer* tips = LightTipLayer::create();
        ASSERT_NE(tips, nullptr);
        EXPECT_EQ(listed(tips), c.texts);
    }
}

TEST_F(LightTipLayerTest, TheTextsHangFromTheTopOfOneCellAsTallAsTheyAre) {
    user()->ownedTips = {1, 7};
    LightTipLayer* tips = LightTipLayer::create();
    const auto& labels = tips->getContentNode()->getChildren();
    ASSERT_EQ(labels.size(), 3u);
    // Follows the running depth. For heights h1, h2 and 0 the labels stand at 0, -(h1 + 35) and
    // -(h1 + h2 + 70), and the total becomes h1 + h2 + 105, because the last label also adds its
    // gap.
    float y = 0;
    for (engine::Node* label : labels) {
        EXPECT_FLOAT_EQ(label->getPositionY(), -y);
        EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0, 1));
        y += label->getContentSize().height + 35;
    }
    // An empty text adds only its gap.
    EXPECT_FLOAT_EQ(labels.at(2)->getContentSize().height, 0);
    EXPECT_FLOAT_EQ(tips->getContentHeight(), y);

    auto* list = dynamic_cast<engine::TableView*>(tips->getChildByTag(LightTipLayer::kListTag));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(tips->numberOfCellsInTableView(list), 1);
    EXPECT_EQ(tips->tableCellSizeForIndex(list, 0), engine::Size(900, y));
    // Half of the 900 px width left of the screen's middle gives x = 574; 350 px below the middle
    // gives y = 418.
    EXPECT_EQ(list->getPosition(), engine::Vec2(1024 - 450, 768 - 350));
    engine::TableViewCell* cell = list->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(tips->getContentNode()->getParent(), cell);
    // The labels hang down from the content node's origin, so the node is placed at the cell's
    // full height to bring them inside the cell.
    EXPECT_FLOAT_EQ(tips->getContentNode()->getPositionY(), y);
}

TEST_F(LightTipLayerTest, ItTakesEveryTouchAndItsCloseButtonRemovesIt) {
    GameScene* level = runLevel();
    user()->ownedTips = {1, 3};
    LightTipLayer* tips = LightTipLayer::create();
    level->addChild(tips, 15, 15);
    // Opening this panel leaves the map and the HUD running, so it has to keep touches from them
    // by itself.
    EXPECT_FALSE(levelPart(GameScene::TAG_MAP)->isPaused());
    EXPECT_FALSE(levelPart(GameScene::TAG_UI)->isPaused());

    engine::testing::TouchInjector touches;
    // A tap near the screen's corner, away from the list and the close button, must not close the
    // panel.
    touches.tap(engine::Vec2(20, 20));
    EXPECT_EQ(tips->getParent(), level);
    // The close button's lower right corner stands at (W - 470, H - 440); it is 80 px at scale 1.5.
    touches.tap(engine::Vec2(2048 - 470 - 60, 1536 - 440 + 60));
    EXPECT_EQ(level->getChildByTag(15), nullptr);
}

}  // namespace
