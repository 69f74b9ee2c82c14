#include <gtest/gtest.h>

#include "scene/Node.h"
#include "testing/EngineTest.h"

using engine::Node;

class NodeTreeTest : public engine::testing::EngineTest {};

TEST_F(NodeTreeTest, ChildrenSortByZThenArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    ASSERT_EQ(parent->getChildrenCount(), 3u);
    EXPECT_EQ(parent->getChildren().at(0), b);
    EXPECT_EQ(parent->getChildren().at(1), a);
    EXPECT_EQ(parent->getChildren().at(2), c);
}
