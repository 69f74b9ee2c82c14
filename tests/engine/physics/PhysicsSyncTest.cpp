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

TEST_F(PhysicsSyncTest, DynamicBodyWritesBackIntoItsParentSpace) {
    world()->setGravity(Vec2::ZERO);
    Node* parent = Node::create();
    parent->setPosition(Vec2(300, 200));
    parent->setRotation(30);
    physicsScene()->addChild(parent);
    PhysicsBody* body = PhysicsBody::createBox(Size(20, 20));
    Node* child = addBodyNode(body, Vec2(100, 0), parent);
    child->setRotation(10);

    EXPECT_TRUE(parent->convertToWorldSpace(child->getPosition()).fuzzyEquals(body->getPosition(), 1e-3f));
    EXPECT_NEAR(body->getRotation(), 40, 1e-3f);

    body->setVelocity(Vec2(60, -30));
    body->setAngularVelocity(1);
    stepFrames(30);

    // Half a second of drift: the scene moves by velocity · time, the node reads it in parent space.
    const Vec2 expectedScene = parent->convertToWorldSpace(Vec2(100, 0)) + Vec2(30, -15);
    EXPECT_TRUE(body->getPosition().fuzzyEquals(expectedScene, 0.5f));
    EXPECT_TRUE(parent->convertToWorldSpace(child->getPosition()).fuzzyEquals(body->getPosition(), 1e-2f));
    // Counter-clockwise spin lowers the clockwise node rotation; the parent's share is taken off.
    EXPECT_NEAR(body->getRotation(), 40 - 0.5f * kDegreesPerRadian, 0.1f);
    EXPECT_NEAR(child->getRotation(), body->getRotation() - 30, 1e-3f);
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
