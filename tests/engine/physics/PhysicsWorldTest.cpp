#include <cmath>

#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

class PhysicsWorldTest : public PhysicsTest {};

// Drives the world by hand, the way a level does once it takes the stepping over.
class ManualStepper : public Node {
public:
    static ManualStepper* create(PhysicsWorld* world) {
        auto* node = new ManualStepper(world);
        node->init();
        node->autorelease();
        return node;
    }
    void update(float) override {
        for (int i = 0; i < 3; ++i) {
            _world->step(kSubStep);
        }
    }

private:
    explicit ManualStepper(PhysicsWorld* world) : _world(world) {}
    PhysicsWorld* _world;
};

TEST_F(PhysicsWorldTest, BoxFallingOntoEdgeBoxComesToRestOnIt) {
    addBodyNode(PhysicsBody::createEdgeBox(Size(1000, 20), kFloorMaterial), Vec2(500, 100));
    Node* box = addBodyNode(PhysicsBody::createBox(Size(40, 40), kStoneMaterial), Vec2(500, 400));
    // The node's scale leaves the shape alone: the box still rests on its 40-unit size.
    box->setScale(2);

    stepSeconds(3);

    // Edge box top at 110, plus its border of 1, plus half the box.
    EXPECT_NEAR(box->getPositionY(), 131, 0.5f);
    EXPECT_NEAR(box->getPositionX(), 500, 0.1f);
    EXPECT_NEAR(box->getRotation(), 0, 0.01f);
    EXPECT_LT(box->getPhysicsBody()->getVelocity().length(), 0.5f);
}

TEST_F(PhysicsWorldTest, AutoStepAdvancesByTheFrameTimeButNotAtZero) {
    PhysicsBody* body = PhysicsBody::createCircle(10);
    Node* ball = addBodyNode(body, Vec2(100, 1000));

    stepFrames(3, 0);
    EXPECT_EQ(ball->getPosition(), Vec2(100, 1000));
    EXPECT_EQ(body->getVelocity(), Vec2::ZERO);

    // Chipmunk moves by the old velocity before adding gravity, so two steps show both.
    stepFrames(2);
    EXPECT_NEAR(body->getVelocity().y, 2 * kGravityY / 60, 1e-3f);
    EXPECT_NEAR(ball->getPositionY(), 1000 + kGravityY / 3600, 1e-3f);
}

TEST_F(PhysicsWorldTest, ManualSubStepsWithAutoStepOff) {
    world()->setAutoStep(false);
    EXPECT_FALSE(world()->isAutoStep());
    PhysicsBody* body = PhysicsBody::createCircle(10);
    Node* ball = addBodyNode(body, Vec2(100, 1000));

    stepFrames(2);
    EXPECT_EQ(ball->getPosition(), Vec2(100, 1000));

    ManualStepper* stepper = ManualStepper::create(world());
    physicsScene()->addChild(stepper);
    stepper->scheduleUpdate();
    stepFrames(2);

    // Two frames of three sub-steps each: six velocity increments of g / 180.
    EXPECT_NEAR(body->getVelocity().y, 6 * kGravityY * kSubStep, 1e-3f);
    // Each sub-step moves by the velocity before its own increment: (0 + 1 + ... + 5) · g · dt².
    EXPECT_NEAR(ball->getPositionY(), 1000 + 15 * kGravityY * kSubStep * kSubStep, 1e-3f);
}

TEST_F(PhysicsWorldTest, BodiesFollowTheirNodesInAndOutOfTheWorld) {
    Node* holder = Node::create();
    physicsScene()->addChild(holder);
    PhysicsBody* first = PhysicsBody::createBox(Size(10, 10));
    Node* node = addBodyNode(first, Vec2(50, 50), holder);
    EXPECT_TRUE(inWorld(first));
    EXPECT_EQ(first->getWorld(), world());
    EXPECT_EQ(first->getNode(), node);

    // Leaving without cleanup keeps the body, which returns with the node.
    node->retain();
    node->removeFromParentAndCleanup(false);
    EXPECT_FALSE(inWorld(first));
    EXPECT_EQ(first->getNode(), node);
    physicsScene()->addChild(node);
    EXPECT_TRUE(inWorld(first));
    node->release();

    node->removeFromPhysicsWorld();
    EXPECT_FALSE(inWorld(first));
    EXPECT_EQ(node->getPhysicsBody(), first);

    PhysicsBody* second = PhysicsBody::createCircle(5);
    node->setPhysicsBody(second);
    EXPECT_EQ(first->getNode(), nullptr);
    EXPECT_TRUE(inWorld(second));

    // Removal with cleanup takes the body out of the world and off the node.
    second->retain();
    node->removeFromParent();
    EXPECT_FALSE(inWorld(second));
    EXPECT_EQ(second->getNode(), nullptr);
    second->release();
    EXPECT_TRUE(world()->getAllBodies().empty());

    // A parent's removal takes its children's bodies along.
    PhysicsBody* third = PhysicsBody::createCircle(5);
    addBodyNode(third, Vec2(0, 0), holder);
    EXPECT_TRUE(inWorld(third));
    holder->removeFromParent();
    EXPECT_TRUE(world()->getAllBodies().empty());
}

TEST_F(PhysicsWorldTest, BodyOutsideAPhysicsSceneStaysOutOfAnyWorld) {
    Scene* plain = Scene::create();
    PhysicsBody* body = PhysicsBody::createBox(Size(10, 10));
    Node* node = Node::create();
    node->setPhysicsBody(body);
    plain->addChild(node);
    runScene(plain);
    EXPECT_TRUE(node->isRunning());
    EXPECT_EQ(body->getWorld(), nullptr);
    stepFrames(2);
    EXPECT_EQ(node->getPosition(), Vec2::ZERO);
}

}  // namespace
}  // namespace physics_test
