#include <functional>

#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

class PhysicsSyncTest : public PhysicsTest {};

constexpr float kDegreesPerRadian = 57.2957795f;

TEST_F(PhysicsSyncTest, StaticBodyFollowsAScrollingParentAndCarriesNobody) {
    Node* map = Node::create();
    physicsScene()->addChild(map);
    Node* floor = addFloor(100, 2000, map);
    PhysicsBody* floorBody = floor->getPhysicsBody();
    // One box rides in the map, one stands in the scene on the same floor.
    Node* inMap = addBodyNode(PhysicsBody::createBox(Size(40, 40), kStoneMaterial), Vec2(300, 125), map);
    Node* inScene = addBodyNode(PhysicsBody::createBox(Size(40, 40), kStoneMaterial), Vec2(600, 125));
    // Floor top at 101 plus half a box, less chipmunk's allowed overlap.
    const float restY = 121;

    for (int frame = 1; frame <= 60; ++frame) {
        map->setPositionX(-5.0f * frame);
        stepFrames(1);
    }

    EXPECT_EQ(floorBody->getPosition(), Vec2(-300, 100));
    // The map's box kept its place in the map, the scene's box its place in the scene.
    EXPECT_NEAR(inMap->getPositionX(), 300, 0.1f);
    EXPECT_NEAR(inMap->getPositionY(), restY, 0.5f);
    EXPECT_NEAR(inMap->getPhysicsBody()->getPosition().x, 0, 0.1f);
    EXPECT_NEAR(inScene->getPositionX(), 600, 0.1f);
    EXPECT_NEAR(inScene->getPositionY(), restY, 0.5f);
    EXPECT_LT(inScene->getPhysicsBody()->getVelocity().length(), 0.5f);
}

TEST_F(PhysicsSyncTest, ScrollingTheRootMovesNoBody) {
    Node* map = Node::create();
    physicsScene()->addChild(map);
    world()->setRoot(map);
    Node* floor = addFloor(100, 2000, map);
    Node* inMap = addBodyNode(PhysicsBody::createBox(Size(40, 40), kStoneMaterial), Vec2(300, 125), map);
    Node* inScene = addBodyNode(PhysicsBody::createBox(Size(40, 40), kStoneMaterial), Vec2(600, 125));
    const float restY = 121;

    for (int frame = 1; frame <= 60; ++frame) {
        map->setPositionX(-5.0f * frame);
        stepFrames(1);
    }

    EXPECT_EQ(world()->getRoot(), map);
    EXPECT_EQ(floor->getPhysicsBody()->getPosition(), Vec2(0, 100));
    EXPECT_NEAR(inMap->getPhysicsBody()->getPosition().x, 300, 0.1f);
    EXPECT_NEAR(inMap->getPositionY(), restY, 0.5f);
    // The scene's box keeps its place on screen, so in the map it has moved along with the scroll.
    EXPECT_NEAR(inScene->getPositionX(), 600, 0.1f);
    EXPECT_NEAR(inScene->getPositionY(), restY, 0.5f);
    EXPECT_NEAR(inScene->getPhysicsBody()->getPosition().x, 900, 0.1f);
    EXPECT_LT(inScene->getPhysicsBody()->getVelocity().length(), 0.5f);
}

TEST_F(PhysicsSyncTest, FloorMovedByAnAncestorBelowTheRootLiftsButDoesNotCarry) {
    Node* map = Node::create();
    physicsScene()->addChild(map);
    world()->setRoot(map);
    Node* platform = Node::create();
    map->addChild(platform);
    Node* floor = addFloor(100, 300, platform);
    Node* box = addBodyNode(PhysicsBody::createBox(Size(40, 40), kStoneMaterial), Vec2(0, 125), map);
    stepSeconds(0.5f);

    for (int frame = 1; frame <= 60; ++frame) {
        map->setPositionX(-5.0f * frame);
        platform->setPosition(platform->getPosition() + Vec2(1, 2));
        stepFrames(1);
    }

    EXPECT_EQ(floor->getPhysicsBody()->getPosition(), Vec2(60, 220));
    EXPECT_GT(box->getPositionY(), 220);
    EXPECT_LT(box->getPositionY(), 250);
    // A static floor gives what rests on it no velocity, however it is moved.
    EXPECT_NEAR(box->getPositionX(), 0, 0.5f);
}

// A static body stands exactly where its node is, seen from the root, after any change of the
// chain between them: the cached placement must notice each one.
TEST_F(PhysicsSyncTest, BodyFollowsEveryChangeOfItsChainToTheRoot) {
    struct Case {
        const char* name;
        bool outsideRoot;
        void (*change)(Node* map, Node* parent, Node* node, Node* otherParent);
    };
    const Case cases[] = {
        {"parent moves", false, [](Node*, Node* parent, Node*, Node*) { parent->setPosition(Vec2(40, -70)); }},
        {"grandparent moves", false,
         [](Node*, Node* parent, Node*, Node*) { parent->getParent()->setPosition(Vec2(-15, 25)); }},
        {"parent scales", false, [](Node*, Node* parent, Node*, Node*) { parent->setScale(2, 0.5f); }},
        {"parent rotates", false, [](Node*, Node* parent, Node*, Node*) { parent->setRotation(30); }},
        {"parent's anchor moves", false,
         [](Node*, Node* parent, Node*, Node*) {
             parent->setContentSize(Size(100, 60));
             parent->setAnchorPoint(Vec2(0.5f, 0.5f));
         }},
        {"node changes parent", false,
         [](Node*, Node*, Node* node, Node* otherParent) {
             node->retain();
             node->removeFromParentAndCleanup(false);
             otherParent->addChild(node);
             node->release();
         }},
        {"root scrolls", false, [](Node* map, Node*, Node*, Node*) { map->setPositionX(-480); }},
        {"root scrolls, node outside", true, [](Node* map, Node*, Node*, Node*) { map->setPositionX(-480); }},
        {"root rotates, node outside", true, [](Node* map, Node*, Node*, Node*) { map->setRotation(-20); }},
        {"parent outside moves", true, [](Node*, Node* parent, Node*, Node*) { parent->setPosition(Vec2(5, 9)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* map = addMovedRoot();
        Node* grandparent = Node::create();
        grandparent->setPosition(Vec2(10, 20));
        (c.outsideRoot ? static_cast<Node*>(physicsScene()) : map)->addChild(grandparent);
        Node* parent = Node::create();
        parent->setPosition(Vec2(100, 50));
        grandparent->addChild(parent);
        Node* otherParent = Node::create();
        otherParent->setPosition(Vec2(333, 444));
        map->addChild(otherParent);
        Node* node = addBodyNode(PhysicsBody::createEdgeSegment(Vec2(-10, 0), Vec2(10, 0)), Vec2(7, 3), parent);
        node->setRotation(10);
        stepFrames(1);

        c.change(map, parent, node, otherParent);
        stepFrames(1);

        const Vec2 expected = map->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
        EXPECT_TRUE(node->getPhysicsBody()->getPosition().fuzzyEquals(expected, 1e-3f))
            << node->getPhysicsBody()->getPosition().x << ", " << node->getPhysicsBody()->getPosition().y;
        float rotation = 0;
        for (const Node* n = node; n->getParent(); n = n->getParent()) {
            rotation += n->getRotation();
        }
        EXPECT_NEAR(node->getPhysicsBody()->getRotation(), rotation - map->getRotation(), 1e-3f);
        map->removeFromParent();
        grandparent->removeFromParent();
    }
}

// Standing static bodies are looked at only when their chain to the root moves; however a static
// body came to stand beside its siblings, it must still follow its parent.
TEST_F(PhysicsSyncTest, StaticBodyFollowsItsMovedParentHoweverItCameToStand) {
    struct Case {
        const char* name;
        // Builds the bodies under the parent, moves the parent, and returns the node to check.
        std::function<Node*(Node* parent)> arrange;
    };
    const Case cases[] = {
        {"beside a sibling",
         [this](Node* parent) {
             addFloor(0, 50, parent);
             Node* floor = addFloor(80, 50, parent);
             stepFrames(1);
             parent->setPosition(Vec2(140, 60));
             return floor;
         }},
        {"after its sibling left",
         [this](Node* parent) {
             Node* sibling = addFloor(0, 50, parent);
             Node* floor = addFloor(80, 50, parent);
             stepFrames(1);
             sibling->removeFromParent();
             stepFrames(1);
             parent->setPosition(Vec2(140, 60));
             return floor;
         }},
        {"turned static, then its parent moved",
         [this](Node* parent) {
             Node* box = addBodyNode(PhysicsBody::createBox(Size(20, 20)), Vec2(30, 80), parent);
             stepFrames(1);
             box->getPhysicsBody()->setDynamic(false);
             stepFrames(1);
             parent->setPosition(Vec2(140, 60));
             return box;
         }},
        {"turned static after its parent moved",
         [this](Node* parent) {
             addFloor(0, 50, parent);
             Node* box = addBodyNode(PhysicsBody::createBox(Size(20, 20)), Vec2(30, 80), parent);
             stepFrames(1);
             parent->setPosition(Vec2(140, 60));
             box->getPhysicsBody()->setDynamic(false);
             return box;
         }},
    };
    world()->setGravity(Vec2::ZERO);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* map = addMovedRoot();
        Node* parent = Node::create();
        parent->setPosition(Vec2(100, 50));
        map->addChild(parent);
        Node* node = c.arrange(parent);
        stepFrames(1);

        EXPECT_EQ(node->getPhysicsBody()->getPosition(), parent->getPosition() + node->getPosition());
        map->removeFromParent();
    }
}

TEST_F(PhysicsSyncTest, NamingAnotherRootPlacesEveryBodyInItsSpace) {
    Node* map = Node::create();
    map->setPosition(Vec2(-300, 40));
    physicsScene()->addChild(map);
    Node* inMap = addFloor(100, 50, map);
    Node* inScene = addFloor(200, 50);

    world()->setRoot(map);
    EXPECT_EQ(inMap->getPhysicsBody()->getPosition(), Vec2(0, 100));
    EXPECT_EQ(inScene->getPhysicsBody()->getPosition(), Vec2(300, 160));

    // Out of the scene the root names no space: its bodies leave, the others stand in the scene.
    map->retain();
    map->removeFromParentAndCleanup(false);
    stepFrames(1);
    EXPECT_EQ(inScene->getPhysicsBody()->getPosition(), Vec2(0, 200));
    physicsScene()->addChild(map);
    map->release();
    stepFrames(1);
    EXPECT_EQ(inScene->getPhysicsBody()->getPosition(), Vec2(300, 160));

    world()->setRoot(nullptr);
    EXPECT_EQ(world()->getRoot(), physicsScene());
    EXPECT_EQ(inMap->getPhysicsBody()->getPosition(), Vec2(-300, 140));
    EXPECT_EQ(inScene->getPhysicsBody()->getPosition(), Vec2(0, 200));
}

TEST_F(PhysicsSyncTest, DynamicBodyWritesBackIntoItsParentSpace) {
    world()->setGravity(Vec2::ZERO);
    // Under the scene, and under a scrolled and turned root that the parent lies in.
    for (const bool namedRoot : {false, true}) {
        SCOPED_TRACE(namedRoot ? "named root" : "scene");
        Node* root = physicsScene();
        if (namedRoot) {
            root = Node::create();
            root->setPosition(Vec2(-700, 60));
            root->setRotation(-15);
            physicsScene()->addChild(root);
        }
        world()->setRoot(root);
        Node* parent = Node::create();
        parent->setPosition(Vec2(300, 200));
        parent->setRotation(30);
        root->addChild(parent);
        PhysicsBody* body = PhysicsBody::createBox(Size(20, 20));
        Node* child = addBodyNode(body, Vec2(100, 0), parent);
        child->setRotation(10);
        auto inRoot = [root, parent](const Vec2& p) {
            return root->convertToNodeSpace(parent->convertToWorldSpace(p));
        };

        EXPECT_TRUE(inRoot(child->getPosition()).fuzzyEquals(body->getPosition(), 1e-3f));
        EXPECT_NEAR(body->getRotation(), 40, 1e-3f);

        body->setVelocity(Vec2(60, -30));
        body->setAngularVelocity(1);
        stepFrames(30);

        // Half a second of drift: the root space moves by velocity · time, the node reads it in
        // parent space.
        const Vec2 expected = inRoot(Vec2(100, 0)) + Vec2(30, -15);
        EXPECT_TRUE(body->getPosition().fuzzyEquals(expected, 0.5f));
        EXPECT_TRUE(inRoot(child->getPosition()).fuzzyEquals(body->getPosition(), 1e-2f));
        // Counter-clockwise spin lowers the clockwise node rotation; the parent's share is taken off.
        EXPECT_NEAR(body->getRotation(), 40 - 0.5f * kDegreesPerRadian, 0.1f);
        EXPECT_NEAR(child->getRotation(), body->getRotation() - 30, 1e-3f);
        parent->removeFromParent();
    }
}

TEST_F(PhysicsSyncTest, SettingANodePlaceTeleportsItsBodyKeepingVelocity) {
    world()->setGravity(Vec2::ZERO);
    PhysicsBody* body = PhysicsBody::createCircle(10);
    Node* ball = addBodyNode(body, Vec2(100, 100));
    body->setVelocity(Vec2(50, 0));

    ball->setPosition(Vec2(400, 700));
    ball->setRotation(90);

    EXPECT_EQ(body->getPosition(), Vec2(400, 700));
    EXPECT_NEAR(body->getRotation(), 90, 1e-4f);
    EXPECT_EQ(body->getVelocity(), Vec2(50, 0));
}

TEST_F(PhysicsSyncTest, StaticFloorMovedByItsNodeStillHoldsABox) {
    Node* floor = addFloor(100, 300);
    Node* box = addBodyNode(PhysicsBody::createBox(Size(40, 40), kStoneMaterial), Vec2(0, 125));
    stepSeconds(0.5f);

    // A rising platform: moved by its node, its body is re-indexed and lifts the box with it.
    for (int frame = 0; frame < 60; ++frame) {
        floor->setPositionY(floor->getPositionY() + 2);
        stepFrames(1);
    }

    EXPECT_EQ(floor->getPhysicsBody()->getPosition(), Vec2(0, 220));
    EXPECT_GT(box->getPositionY(), 220);
    EXPECT_LT(box->getPositionY(), 250);
}

}  // namespace
}  // namespace physics_test
