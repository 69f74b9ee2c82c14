#include <gtest/gtest.h>

#include <cstdint>

#include "SceneTestNodes.h"
#include "base/AutoreleasePool.h"
#include "scene/KeptCast.h"
#include "scene/Node.h"
#include "testing/EngineTest.h"

using engine::KeptCast;
using engine::Node;
using scene_test::ProbeNode;

namespace {

// The size of a probe node but of another kind, so that the allocator may hand a freed probe's
// memory to one of these.
class LookAlikeNode : public Node {
public:
    static LookAlikeNode* create() {
        auto* node = new LookAlikeNode();
        node->init();
        node->autorelease();
        return node;
    }

private:
    char _padding[sizeof(ProbeNode) - sizeof(Node)] = {};
};

// Held by the test alone, so that a release frees it.
template <typename T>
T* owned(T* node) {
    node->retain();
    engine::AutoreleasePool::getInstance()->clear();
    return node;
}

}  // namespace

class KeptCastTest : public engine::testing::EngineTest {};

// Between two asks about the same child, each change that can give it another parent.
TEST_F(KeptCastTest, ParentsAnswerFollowsEveryChangeOfTheParent) {
    struct Tree {
        ProbeNode* probeParent;
        Node* plainParent;
        Node* child;
    };
    struct Case {
        const char* name;
        void (*change)(Tree& tree);
        bool parentIsProbe;
    };
    const Case cases[] = {
        {"nothing changes", [](Tree&) {}, true},
        {"the child moves", [](Tree& t) { t.child->setPositionX(40); }, true},
        {"the child leaves its parent", [](Tree& t) { t.child->removeFromParent(); }, false},
        {"the child moves to another kind of parent",
         [](Tree& t) {
             t.child->removeFromParent();
             t.plainParent->addChild(t.child);
         },
         false},
        {"the parent is destroyed",
         [](Tree& t) {
             t.probeParent->release();
             t.probeParent = nullptr;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree{owned(ProbeNode::create(nullptr, "parent")), owned(Node::create()), owned(Node::create())};
        tree.probeParent->addChild(tree.child);
        KeptCast<ProbeNode> parentAsProbe;
        ASSERT_EQ(parentAsProbe.parentOf(tree.child), tree.probeParent);

        c.change(tree);

        EXPECT_EQ(parentAsProbe.parentOf(tree.child) != nullptr, c.parentIsProbe);
        for (Node* node : {static_cast<Node*>(tree.probeParent), tree.plainParent, tree.child}) {
            if (node) {
                node->release();
            }
        }
    }
}

TEST_F(KeptCastTest, AnswersEachNodeAskedInTurn) {
    KeptCast<ProbeNode> asProbe;
    auto* probe = ProbeNode::create(nullptr, "probe");
    Node* plain = Node::create();
    EXPECT_EQ(asProbe.of(probe), probe);
    EXPECT_EQ(asProbe.of(plain), nullptr);
    EXPECT_EQ(asProbe.of(probe), probe);
    EXPECT_EQ(asProbe.of(nullptr), nullptr);
    EXPECT_EQ(asProbe.parentOf(nullptr), nullptr);
}

// A node made where a freed one stood is not the freed one, though it may have its address.
TEST_F(KeptCastTest, ANodeMadeInAFreedNodesPlaceIsAskedAgain) {
    KeptCast<ProbeNode> asProbe;
    ProbeNode* probe = owned(ProbeNode::create(nullptr, "probe"));
    ASSERT_EQ(asProbe.of(probe), probe);
    const uint64_t freedStamp = probe->getTransformStamp();
    probe->release();
    for (int i = 0; i < 8; ++i) {
        LookAlikeNode* other = owned(LookAlikeNode::create());
        EXPECT_GT(other->getTransformStamp(), freedStamp);
        EXPECT_EQ(asProbe.of(other), nullptr);
        other->release();
    }
}
