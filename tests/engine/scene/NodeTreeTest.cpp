/*
 * Checks the node tree: order of children, entering and leaving, lifetime, transforms, opacity and
 * drawing order. Several tests go after values that nodes keep between reads. They read a value
 * first so that it is kept, make one change from a table, and compare the next read with one
 * worked out afresh. Nodes start out autoreleased, so a test that reads a node after its removal,
 * or clears the pool, must first retain it or rely on the pool not having been drained yet.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SceneTestNodes.h"
#include "base/AutoreleasePool.h"
#include "nodes/Sprite.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "testing/EngineTest.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using scene_test::ProbeNode;
using scene_test::Trace;

class NodeTreeTest : public engine::testing::EngineTest {
protected:
    Trace trace;
    // Probe nodes given this address add to it when they are destroyed.
    int deaths = 0;
};

TEST_F(NodeTreeTest, ChildrenSortByZThenArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    EXPECT_EQ(parent->getChildren().data(), (std::vector<Node*>{b, a, c}));
    // The value is the one it already had, yet setting it counts as a new arrival: "a" goes behind
    // "c" among the children with z 1.
    a->setLocalZOrder(1);
    EXPECT_EQ(parent->getChildren().data(), (std::vector<Node*>{b, c, a}));
    parent->reorderChild(b, 5);
    EXPECT_EQ(parent->getChildren().data(), (std::vector<Node*>{c, a, b}));
}

TEST_F(NodeTreeTest, TagsAndNames) {
    Node* parent = Node::create();
    Node* first = Node::create();
    Node* second = Node::create();
    parent->addChild(first, 0, 7);
    // The third argument may be a tag or a name; a child added by name keeps the invalid tag.
    parent->addChild(second, 0, "hero");
    EXPECT_EQ(first->getTag(), 7);
    EXPECT_EQ(second->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(parent->getChildByTag(7), first);
    EXPECT_EQ(parent->getChildByName("hero"), second);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(NodeTreeTest, EnterAndExitOrder) {
    ProbeNode* parent = ProbeNode::create(&trace, "parent");
    ProbeNode* child = ProbeNode::create(&trace, "child");
    parent->addChild(child);
    scene()->addChild(parent);
    // Nothing entered while the parent stood outside the running scene. Joining it enters the
    // whole subtree, children before their parent.
    EXPECT_EQ(trace, (Trace{"child:enter", "parent:enter"}));
    EXPECT_TRUE(child->isRunning());

    trace.clear();
    ProbeNode* late = ProbeNode::create(&trace, "late");
    parent->addChild(late);
    // The parent is already running, so the new child enters as it is added, and the others don't
    // enter again.
    EXPECT_EQ(trace, (Trace{"late:enter"}));

    trace.clear();
    parent->removeFromParent();
    EXPECT_EQ(trace, (Trace{"child:exit", "late:exit", "parent:exit"}));
    // The removed nodes can still be read because no frame has been stepped, so the autorelease
    // pool still holds them.
    EXPECT_FALSE(late->isRunning());
}

TEST_F(NodeTreeTest, AutoreleasedNodeNeverAddedIsFreed) {
    ProbeNode::create(nullptr, "orphan", &deaths);
    ProbeNode* kept = ProbeNode::create(nullptr, "kept", &deaths);
    scene()->addChild(kept);
    // The frame drains the pool. The orphan loses its only reference and dies, while the scene
    // still holds the other node.
    stepFrames(1);
    EXPECT_EQ(deaths, 1);
    // The pool's reference is gone by now, so leaving the parent drops the last one and frees the
    // node at once.
    kept->removeFromParent();
    EXPECT_EQ(deaths, 2);
}

TEST_F(NodeTreeTest, BadChildOperationsAreRefused) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(nullptr);
    EXPECT_TRUE(logCapture().contains("null child"));
    parent->addChild(child);
    // A child that has a parent is refused, and must stay with the first one.
    Node::create()->addChild(child);
    EXPECT_TRUE(logCapture().contains("already has a parent"));
    EXPECT_EQ(child->getParent(), parent);
    // A node can't be its own child. If this were accepted, the count of 0 below would fail.
    parent->addChild(parent);
    // Lets the test read the child after its removal and after the pool is drained.
    child->retain();
    parent->removeChild(child);
    parent->removeChild(child);
    child->removeFromParent();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    drainPool();
    // Only the test's own reference may be left. A refused add that kept a reference, or a
    // repeated removal that released twice, would show in this count. The parent is not read after
    // the drain, as nothing holds it any more.
    EXPECT_EQ(child->getReferenceCount(), 1u);
    child->release();
}

TEST_F(NodeTreeTest, BoundingBoxFollowsAnchorScaleAndRotation) {
    struct Case {
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Rect box;
    };
    // With the anchor in the middle, the 40x20 box at (100, 50) starts at (80, 40). Scale -2 makes
    // it 80 wide from 100 - 40 = 60, with the width still positive. A turn of 90 degrees swaps the
    // sides to 20x40, starting at 100 - 10 = 90 and 50 - 20 = 30.
    const Case cases[] = {
        {{0, 0}, 1, 1, 0, {100, 50, 40, 20}},
        {{0.5f, 0.5f}, 1, 1, 0, {80, 40, 40, 20}},
        {{0.5f, 0.5f}, -2, 1, 0, {60, 40, 80, 20}},
        {{0.5f, 0.5f}, 1, 1, 90, {90, 30, 20, 40}},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        node->setContentSize(Size(40, 20));
        node->setAnchorPoint(c.anchor);
        node->setPosition(100, 50);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        const Rect box = node->getBoundingBox();
        // Sine and cosine leave small rounding errors, so the box is compared within a tolerance.
        EXPECT_NEAR(box.origin.x, c.box.origin.x, 1e-3f);
        EXPECT_NEAR(box.origin.y, c.box.origin.y, 1e-3f);
        EXPECT_NEAR(box.size.width, c.box.size.width, 1e-3f);
        EXPECT_NEAR(box.size.height, c.box.size.height, 1e-3f);
    }
}

// The transform is kept once read: every change of what it is made of must show in the next read,
// of the node itself and of what lies below it.
TEST_F(NodeTreeTest, TransformReadAfterEachChangeIsRight) {
    struct Case {
        const char* name;
        void (*change)(Node* node);
    };
    const Case cases[] = {
        {"position", [](Node* node) { node->setPosition(-35, 80); }},
        {"anchor", [](Node* node) { node->setAnchorPoint(Vec2(1, 0.25f)); }},
        {"content size", [](Node* node) { node->setContentSize(Size(70, 90)); }},
        {"scale", [](Node* node) { node->setScale(-1.5f, 3); }},
        {"rotation", [](Node* node) { node->setRotation(-120); }},
        {"anchor ignored", [](Node* node) { node->setIgnoreAnchorPointForPosition(true); }},
    };
    // Gives each node the same starting state. A change passed in is applied before any transform
    // is read, so such a node can't answer with an outdated one.
    auto arranged = [](void (*change)(Node*)) {
        Node* node = Node::create();
        node->setContentSize(Size(40, 20));
        node->setAnchorPoint(Vec2(0.5f, 0.5f));
        node->setPosition(100, 50);
        node->setScale(2);
        node->setRotation(30);
        if (change) {
            change(node);
        }
        return node;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = arranged(nullptr);
        Node* child = Node::create();
        child->setPosition(7, 3);
        node->addChild(child);
        // These two reads make the node and its child keep their transforms. Without them the
        // change would meet nothing that could go stale.
        const engine::AffineTransform before = node->getNodeToParentTransform();
        const Vec2 childBefore = child->convertToWorldSpace(Vec2::ZERO);

        c.change(node);

        const Node* fresh = arranged(c.change);
        EXPECT_NE(node->getNodeToParentTransform(), before);
        // An exact comparison works because both nodes went through the same setters with the same
        // values.
        EXPECT_EQ(node->getNodeToParentTransform(), fresh->getNodeToParentTransform());
        EXPECT_TRUE(node->getBoundingBox().equals(fresh->getBoundingBox()));
        EXPECT_NE(child->convertToWorldSpace(Vec2::ZERO), childBefore);
        // The node has no parent and the child is only moved to (7, 3), so the child's origin in
        // the world is that point put through the node's transform.
        EXPECT_EQ(child->convertToWorldSpace(Vec2::ZERO), fresh->getNodeToParentTransform().apply(Vec2(7, 3)));
    }
}

// The transform to the world is kept once read as well: a change of any node on the way up to the
// root, a move to another parent and the loss of a parent must each show in the next read.
TEST_F(NodeTreeTest, WorldTransformReadAfterEachChangeOnTheChainIsRight) {
    // The root holds "grand" and "other"; "grand" holds "parent", which holds "child". "other" is
    // the place to move to.
    struct Chain {
        Node* root;
        Node* grand;
        Node* parent;
        Node* child;
        Node* other;
    };
    struct Case {
        const char* name;
        void (*change)(Chain& chain);
    };
    const Case cases[] = {
        {"own position", [](Chain& c) { c.child->setPosition(-35, 80); }},
        {"own scale", [](Chain& c) { c.child->setScale(-1.5f, 3); }},
        {"own rotation", [](Chain& c) { c.child->setRotation(-120); }},
        {"parent's position", [](Chain& c) { c.parent->setPosition(12, -40); }},
        {"grandparent's rotation", [](Chain& c) { c.grand->setRotation(45); }},
        {"grandparent's scale", [](Chain& c) { c.grand->setScale(0.5f); }},
        {"moved to another parent",
         [](Chain& c) {
             // The removal has to come first, since addChild refuses a node that still has a
             // parent.
             c.child->removeFromParent();
             c.other->addChild(c.child);
         }},
        {"taken off its parent", [](Chain& c) { c.child->removeFromParent(); }},
        {"parent moved under another",
         [](Chain& c) {
             c.parent->removeFromParent();
             c.other->addChild(c.parent);
         }},
        {"grandparent taken off the root", [](Chain& c) { c.grand->removeFromParent(); }},
        {"parent destroyed",
         [](Chain& c) {
             c.parent->removeFromParent();
             c.parent->release();
             // Three references keep the parent: its own parent's, the test's and the pool's. The
             // removal, the release and the clearing below drop them in turn, and the null tells
             // the checks and the final releases to pass it over. The child lives on by the test's
             // reference.
             c.parent = nullptr;
             engine::AutoreleasePool::getInstance()->clear();
         }},
    };
    auto placed = [](float x, float y, float scale, float rotation) {
        Node* node = Node::create();
        // Keeps each node alive while it is off the tree and when the pool is cleared; the loop at
        // the end of each case releases it.
        node->retain();
        node->setPosition(x, y);
        node->setScale(scale);
        node->setRotation(rotation);
        return node;
    };
    // Works out the expected transform from the local ones, going up parent by parent, and so
    // never uses a kept world transform.
    auto chainTransform = [](const Node* node) {
        engine::AffineTransform transform = node->getNodeToParentTransform();
        for (const Node* p = node->getParent(); p; p = p->getParent()) {
            transform = transform.concat(p->getNodeToParentTransform());
        }
        return transform;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain{placed(300, 200, 2, 0), placed(-50, 10, 1, 30), placed(20, 5, 1.5f, -10), placed(7, 3, 1, 15),
                    placed(900, -400, 3, 60)};
        chain.root->addChild(chain.grand);
        chain.root->addChild(chain.other);
        chain.grand->addChild(chain.parent);
        chain.parent->addChild(chain.child);
        // Reads the world transforms so that they are kept before the change. "other" is read as
        // well, because a subtree moved under it must combine with its transform and not with that
        // of the old parent.
        const engine::AffineTransform before = chain.child->getNodeToWorldTransform();
        chain.parent->getNodeToWorldTransform();
        chain.other->getNodeToWorldTransform();

        c.change(chain);

        // Each change in the table moves the child in the world, so an unchanged result means an
        // outdated one was returned.
        EXPECT_NE(chain.child->getNodeToWorldTransform(), before);
        EXPECT_EQ(chain.child->getNodeToWorldTransform(), chainTransform(chain.child));
        EXPECT_EQ(chain.child->convertToWorldSpace(Vec2(4, -6)), chainTransform(chain.child).apply(Vec2(4, -6)));
        if (chain.parent) {
            EXPECT_EQ(chain.parent->getNodeToWorldTransform(), chainTransform(chain.parent));
        }
        for (Node* node : {chain.child, chain.parent, chain.grand, chain.other, chain.root}) {
            if (node) {
                node->release();
            }
        }
    }
}

TEST_F(NodeTreeTest, SpaceConversionsRoundTrip) {
    Node* map = Node::create();
    map->setPosition(-300, 20);
    Node* item = Node::create();
    item->setContentSize(Size(10, 10));
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(400, 100);
    item->setScale(2);
    map->addChild(item);
    scene()->addChild(map);
    // The item's anchor lands at (400 - 300, 100 + 20) = (100, 120). Scaled by 2 it is 20x20, so
    // its corner lies 10 lower on both axes, at (90, 110). The AR calls measure from the anchor
    // instead of the corner.
    EXPECT_EQ(item->convertToWorldSpace(Vec2(0, 0)), Vec2(90, 110));
    EXPECT_EQ(item->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(100, 120));
    EXPECT_EQ(item->convertToNodeSpace(Vec2(90, 110)), Vec2(0, 0));
    EXPECT_EQ(item->convertToNodeSpaceAR(Vec2(100, 120)), Vec2(0, 0));
}

TEST_F(NodeTreeTest, LayersAreFullWindowAndPlacedByTheirCorner) {
    engine::Layer* layer = engine::Layer::create();
    layer->setPosition(10, 20);
    EXPECT_EQ(layer->getContentSize(), Size(2048, 1536));
    // The box starts at the position itself, with no shift by half the window as a middle anchor
    // would give.
    EXPECT_EQ(layer->getBoundingBox(), Rect(10, 20, 2048, 1536));
}

TEST_F(NodeTreeTest, OpacityCascadesOnlyThroughCascadingParents) {
    Node* holder = Node::create();
    engine::Sprite* sprite = engine::Sprite::create();
    engine::Sprite* badge = engine::Sprite::create();
    holder->addChild(sprite);
    sprite->addChild(badge);
    holder->setOpacity(0);
    // A plain node does not pass its opacity on by default, so the sprite stays at 255; the
    // sprites below do pass theirs on.
    EXPECT_EQ(sprite->getDisplayedOpacity(), 255);
    sprite->setOpacity(128);
    EXPECT_EQ(badge->getDisplayedOpacity(), 128);
    badge->setOpacity(128);
    // Opacities multiply as parts of 255: 128 * 128 / 255 is about 64.25, kept as 64.
    EXPECT_EQ(badge->getDisplayedOpacity(), 64);
    // Turning this on must apply the opacity of 0 set earlier, down through both sprites.
    holder->setCascadeOpacityEnabled(true);
    EXPECT_EQ(sprite->getDisplayedOpacity(), 0);
    EXPECT_EQ(badge->getDisplayedOpacity(), 0);
    sprite->setColor(engine::Color3B(255, 0, 0));
    EXPECT_EQ(badge->getDisplayedColor(), engine::Color3B(255, 0, 0));
}

TEST_F(NodeTreeTest, VisitGivesDrawingOrderAndSkipsInvisibleSubtrees) {
    Node* parent = Node::create();
    Node* behind = Node::create();
    Node* front = Node::create();
    Node* hidden = Node::create();
    Node* underHidden = Node::create();
    // Added in another order than they are drawn, so that the indices can't come out right by
    // arrival alone.
    parent->addChild(front, 1);
    parent->addChild(behind, -1);
    parent->addChild(hidden, 2);
    hidden->addChild(underHidden);
    hidden->setVisible(false);
    scene()->addChild(parent);
    stepFrames(1);
    // Children with a negative z are drawn before their parent, the others after it.
    EXPECT_LT(behind->getDrawIndex(), parent->getDrawIndex());
    EXPECT_LT(parent->getDrawIndex(), front->getDrawIndex());
    EXPECT_EQ(hidden->getDrawIndex(), -1);
    // This node is visible itself; its index of -1 comes from the hidden parent above it.
    EXPECT_EQ(underHidden->getDrawIndex(), -1);
}

// Frames that change nothing drawn skip the visit; after any change the next frame's indices are
// those a full visit gives.
TEST_F(NodeTreeTest, DrawIndicesFollowEveryChangeOfTheDrawingOrder) {
    struct Tree {
        Node* parent;
        Node* first;
        Node* second;
        Node* grandchild;
    };
    struct Case {
        const char* name;
        void (*change)(const Tree& tree);
    };
    const Case cases[] = {
        {"child added in front", [](const Tree& tree) { tree.first->addChild(Node::create(), 1); }},
        {"child added behind", [](const Tree& tree) { tree.parent->addChild(Node::create(), -5); }},
        {"child removed", [](const Tree& tree) { tree.first->removeFromParent(); }},
        {"z order changed", [](const Tree& tree) { tree.first->setLocalZOrder(3); }},
        {"hidden", [](const Tree& tree) { tree.first->setVisible(false); }},
        {"shown again",
         [](const Tree& tree) {
             // The second child starts hidden, so this swaps which of the two branches is drawn.
             tree.second->setVisible(true);
             tree.first->setVisible(false);
         }},
        {"part of the tree visited on its own",
         [](const Tree& tree) {
             // A visit with its own counter from 0 overwrites indices in this branch, and the
             // frames that follow must put them right.
             int counter = 0;
             tree.first->visit(counter);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Scene* scene = engine::Scene::create();
        runScene(scene);
        const Tree tree{Node::create(), Node::create(), Node::create(), Node::create()};
        tree.parent->addChild(tree.first, 1);
        tree.parent->addChild(tree.second, 2);
        tree.second->addChild(tree.grandchild);
        scene->addChild(tree.parent);
        // Hidden from the start, so that the case that shows it again has something to change.
        tree.second->setVisible(false);
        // Settles the indices before the change, so that a frame could skip its visit if it missed
        // that change.
        stepFrames(2);

        // Held, so that a removed node can still be read.
        const std::vector<Node*> nodes{scene, tree.parent, tree.first, tree.second, tree.grandchild};
        for (Node* node : nodes) {
            node->retain();
        }

        c.change(tree);
        // The second frame has nothing new to draw and may skip the visit; the indices must hold
        // through it as well.
        stepFrames(2);

        auto drawIndices = [&nodes] {
            std::vector<int> indices;
            for (const Node* node : nodes) {
                indices.push_back(node->getDrawIndex());
            }
            return indices;
        };
        // Copied before the full visit below, which writes the indices anew and so gives the
        // values to compare with.
        const std::vector<int> shown = drawIndices();
        int counter = 0;
        scene->visit(counter);
        EXPECT_EQ(shown, drawIndices());
        for (Node* node : nodes) {
            node->release();
        }
    }
}
