/*
 * Runs a tile fade on a grid node and on a plain node, stepping frames by hand. Starting the
 * action gives the node its grid, and each update then writes progress that can be read from both
 * the action and the node.
 */
#include <gtest/gtest.h>

#include "actions/TilesFadeOut.h"
#include "nodes/GridNode.h"
#include "testing/EngineTest.h"

using engine::GridNode;
using engine::Size;
using engine::TilesFadeOut;

namespace {

// A power of two is exact in binary floating point, so frame times add up to the durations used
// here without rounding error.
constexpr float kDt = 1.0f / 64;

}  // namespace

class GridNodeTest : public engine::testing::EngineTest {};

TEST_F(GridNodeTest, TilesFadeOutProgressesOverItsDuration) {
    GridNode* grid = GridNode::create();
    scene()->addChild(grid);
    EXPECT_FALSE(grid->hasGrid());

    auto* fade = TilesFadeOut::create(0.5f, Size(16, 12));
    grid->runAction(fade);
    EXPECT_TRUE(grid->hasGrid());
    EXPECT_EQ(grid->getGridSize(), Size(16, 12));
    EXPECT_FLOAT_EQ(grid->getGridProgress(), 0);

    // 8 / 64 is 0.125 s, a quarter of the 0.5 s fade; the 24 frames after that complete it.
    stepFrames(8, kDt);
    EXPECT_FLOAT_EQ(fade->getGridProgress(), 0.25f);
    EXPECT_FLOAT_EQ(grid->getGridProgress(), 0.25f);
    stepFrames(24, kDt);
    EXPECT_FLOAT_EQ(grid->getGridProgress(), 1);
    EXPECT_EQ(grid->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(grid->getGridSize(), Size(16, 12));
}

TEST_F(GridNodeTest, TilesFadeOutClonesAndHasNoReverse) {
    auto* fade = TilesFadeOut::create(2, Size(4, 3));
    TilesFadeOut* copy = fade->clone();
    EXPECT_FLOAT_EQ(copy->getDuration(), 2);
    EXPECT_EQ(copy->getGridSize(), Size(4, 3));
    EXPECT_EQ(fade->reverse(), nullptr);
}

TEST_F(GridNodeTest, TilesFadeOutOnAPlainNodeOnlyLogs) {
    engine::Node* node = engine::Node::create();
    scene()->addChild(node);
    auto* fade = TilesFadeOut::create(0.25f, Size(2, 2));
    node->runAction(fade);
    EXPECT_TRUE(logCapture().contains("GridNode"));
    stepFrames(16, kDt);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
