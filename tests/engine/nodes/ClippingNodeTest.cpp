/*
 * Checks who holds a clipping node's stencil and when that stencil runs. The stencil stays outside
 * the child list, so the tests follow it by reference count, running flag or scheduled update
 * while the clipping node enters and leaves the scene. drainPool() must run before a count is
 * read, because create() leaves a pending autorelease that would still be included.
 */
#include <gtest/gtest.h>

#include "nodes/ClippingNode.h"
#include "nodes/Sprite.h"
#include "testing/EngineTest.h"

using engine::ClippingNode;
using engine::Node;
using engine::Sprite;

class ClippingNodeTest : public engine::testing::EngineTest {};

TEST_F(ClippingNodeTest, StencilIsHeldButIsNotAChild) {
    Sprite* stencil = Sprite::create();
    stencil->setContentSize(engine::Size(50, 30));
    ClippingNode* clip = ClippingNode::create(stencil);
    scene()->addChild(clip);
    drainPool();

    EXPECT_EQ(clip->getStencil(), stencil);
    EXPECT_EQ(clip->getChildrenCount(), 0u);
    EXPECT_EQ(stencil->getParent(), nullptr);
    EXPECT_EQ(stencil->getContentSize(), engine::Size(50, 30));
    EXPECT_EQ(stencil->getReferenceCount(), 1u);
    EXPECT_TRUE(stencil->isRunning());

    // Removing the clipping node frees the stencil with it; ASan reports any late access.
    clip->removeFromParent();
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    stepFrames(2);
}

TEST_F(ClippingNodeTest, ReplacedStencilIsReleasedAndExited) {
    Sprite* first = Sprite::create();
    first->retain();
    ClippingNode* clip = ClippingNode::create(first);
    scene()->addChild(clip);
    EXPECT_TRUE(first->isRunning());
    drainPool();
    // One reference is the test's retain() and the other belongs to the clipping node, so swapping
    // the stencil must bring the count down to 1.
    EXPECT_EQ(first->getReferenceCount(), 2u);

    Node* second = Node::create();
    clip->setStencil(second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_TRUE(second->isRunning());
    // This drops the last reference, so first must not be touched below.
    first->release();

    clip->setInverted(true);
    clip->setAlphaThreshold(0.05f);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);

    clip->removeFromParent();
    EXPECT_FALSE(second->isRunning());
}

TEST_F(ClippingNodeTest, StencilActionsStopWithTheClippingNode) {
    Node* stencil = Node::create();
    ClippingNode* clip = ClippingNode::create(stencil);
    scene()->addChild(clip);
    stencil->scheduleUpdate();
    EXPECT_TRUE(stencil->isUpdateScheduled());
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isUpdateScheduled());
}
