/*
 * Checks the credits layer: a table with one fixed picture and four small fairies in front of it.
 * SetUp registers the picture's frame and builds the fairies' skeleton and atlas in memory, so
 * both must be there before the layer is created. The test then questions the layer as the table's
 * data source and walks through its children.
 */
#include "menus/ProducerLayer.h"

#include <gtest/gtest.h>

#include "menus/SmallFairy.h"
#include "nodes/Sprite.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"
#include "testing/SkeletonBuilder.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

class ProducerLayerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::testing::registerSpriteFrame("u3044.png", engine::Size(774, 460));
        engine::testing::SkeletonBuilder skeleton;
        // The parts build on each other: the slot hangs on the bone, and the region fills the
        // slot's "body" attachment.
        skeleton.bone("root").slot("body", "root", "body").region("body", "body", 40, 60);
        for (const char* name : {"stand", "fly1", "fly2", "fly3", "fly4", "fly5", "fly6"}) {
            skeleton.animation(name).translate("root", 0, 0, 0).translate("root", 1, 100, 0);
        }
        skeleton.writeToMemory("npc/n00/n00.json");
        skeleton.atlas().writeToMemory("npc/n00/n00.atlas");
    }
};

TEST_F(ProducerLayerTest, OneCreditsCellThatDoesNotBounceUnderFourFairies) {
    ProducerLayer* credits = ProducerLayer::create();
    ASSERT_NE(credits, nullptr);
    scene()->addChild(credits, 0, ProducerLayer::TAG_IN_SCENE);
    auto* table = dynamic_cast<engine::TableView*>(credits->getChildByTag(ProducerLayer::TAG_TABLE));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(credits->numberOfCellsInTableView(table), 1);
    EXPECT_EQ(credits->tableCellSizeForIndex(table, 0), engine::Size(774, 460));
    EXPECT_FALSE(table->isBounceable());

    engine::TableViewCell* cell = table->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(cell->getChildren().at(0));
    ASSERT_NE(picture, nullptr);
    // The cell is as large as the picture, 774 x 460, so the middle is at 774 / 2 = 387 and 460 /
    // 2 = 230.
    EXPECT_EQ(picture->getPosition(), engine::Vec2(387, 230));

    int fairies = 0;
    for (engine::Node* child : credits->getChildren()) {
        if (dynamic_cast<SmallFairy*>(child) != nullptr) {
            ++fairies;
            EXPECT_EQ(child->getLocalZOrder(), 1);
            EXPECT_FLOAT_EQ(child->getScale(), 0.75f);
        }
    }
    // The checks in the loop run only for fairies that are found, so without this count a layer
    // with none would pass.
    EXPECT_EQ(fairies, 4);
}
