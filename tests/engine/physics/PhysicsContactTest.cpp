/*
 * Checks what contact callbacks can decide and what they may safely do in the middle of a step.
 * Bodies are dropped on or placed over floors, and the outcome is read from callback counts,
 * velocities and whether the box stays above the floor. Begin accepts or refuses a whole contact,
 * pre-solve adjusts or skips it step by step, and bitmasks settle beforehand whether bodies notify
 * or collide. Nodes and bodies removed or added by a callback take effect after the step, so a
 * later callback in that step still sees the old world.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

namespace physics_test {
namespace {

class PhysicsContactTest : public PhysicsTest {};

// Counts its destruction, so a test can tell when a removed node is really gone.
class CountedNode : public Node {
public:
    // The counter is held by pointer and written by the destructor, so it must outlive the node.
    static CountedNode* create(int* destroyed) {
        auto* node = new CountedNode(destroyed);
        node->init();
        node->autorelease();
        return node;
    }
    ~CountedNode() override { ++*_destroyed; }

private:
    explicit CountedNode(int* destroyed) : _destroyed(destroyed) {}
    int* _destroyed;
};

// Follows shape to body to node. It expects a shape that is attached to a body.
Node* nodeOf(const engine::PhysicsShape* shape) { return shape->getBody()->getNode(); }

// The order of the two shapes in a contact is not fixed, so this compares nodes instead of relying
// on A or B. The known node must be one of the pair; otherwise the result is simply the node of
// shape A.
Node* otherNode(const PhysicsContact& contact, const Node* known) {
    Node* a = nodeOf(contact.getShapeA());
    return a == known ? nodeOf(contact.getShapeB()) : a;
}

TEST_F(PhysicsContactTest, FalseBeginLetsTheBodyPassUntilTheContactSeparates) {
    Node* floor = addFloor(500);
    // Notification needs both sides to agree, so the floor and the box each set the mask.
    floor->getPhysicsBody()->setContactTestBitmask(PhysicsBody::kAllBits);
    PhysicsBody* body = PhysicsBody::createBox(Size(40, 40), kStoneMaterial);
    body->setContactTestBitmask(PhysicsBody::kAllBits);
    // The box's lower edge starts at 540, 40 above the floor.
    Node* box = addBodyNode(body, Vec2(0, 560));

    int begins = 0;
    int preSolves = 0;
    int separates = 0;
    PhysicsContactListener* listener = addListener();
    // The count goes up before the comparison: the first begin gives 1 > 1, false, and the second
    // gives 2 > 1, true.
    listener->onContactBegin = [&](PhysicsContact&) { return ++begins > 1; };
    // True for each call; the comparison is there to count and accept in one expression.
    listener->onContactPreSolve = [&](PhysicsContact&, PhysicsContactPreSolve&) { return ++preSolves > 0; };
    listener->onContactSeparate = [&](PhysicsContact&) { ++separates; };

    stepSeconds(1);
    // It fell through in one contact, overlapping the floor for several steps without a new begin.
    EXPECT_EQ(begins, 1);
    // A contact refused in begin gets no pre-solve calls.
    EXPECT_EQ(preSolves, 0);
    EXPECT_EQ(separates, 1);
    ASSERT_LT(box->getPositionY(), 400);

    // Thrown back up, it meets the floor in a new contact, which now collides from below.
    box->setPositionY(440);
    body->setVelocity(Vec2(0, 600));
    stepSeconds(0.5f);
    EXPECT_EQ(begins, 2);
    EXPECT_GT(preSolves, 0);
    // The floor stops it from below, so its centre cannot pass 500.
    EXPECT_LT(box->getPositionY(), 500);
}

// One row of masks for two bodies: A is the falling box and B the floor. The last two fields say
// whether begin is called and whether the box is held up.
struct MaskCase {
    const char* name;
    int categoryA, collisionA, contactTestA;
    int categoryB, collisionB, contactTestB;
    bool notified;
    bool collides;
};

void PrintTo(const MaskCase& c, std::ostream* out) { *out << c.name; }

constexpr int kAll = PhysicsBody::kAllBits;

// A pair is notified when each category shares a bit with the other's contact test mask, and
// collides when the same holds for the collision masks. In "notified without colliding", 1 & 1 and
// 2 & 2 are both set for contact testing, but B's category 2 against A's collision mask 0 gives
// nothing. In "collision one way only", 1 & 1 passes but 2 & 4 is 0, so the box falls through.
const MaskCase kMaskCases[] = {
    {"defaults", kAll, kAll, 0, kAll, kAll, 0, false, true},
    {"only one side tests", kAll, kAll, kAll, kAll, kAll, 0, false, true},
    {"both sides test", kAll, kAll, kAll, kAll, kAll, kAll, true, true},
    {"shot meets floor", 16, 1, 1, kAll, kAll, 16, true, true},
    {"notified without colliding", 1, 0, 2, 2, kAll, 1, true, false},
    {"collision one way only", 1, 4, 0, 2, 1, 0, false, false},
    {"categories miss the masks", 8, 8, 8, 1, 1, 1, false, false},
};

class PhysicsMaskTest : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(PhysicsMaskTest, NotifyAndCollideNeedBothDirections) {
    const MaskCase& c = GetParam();
    PhysicsBody* falling = PhysicsBody::createBox(Size(40, 40), kStoneMaterial);
    falling->setCategoryBitmask(c.categoryA);
    falling->setCollisionBitmask(c.collisionA);
    falling->setContactTestBitmask(c.contactTestA);
    Node* box = addBodyNode(falling, Vec2(0, 560));
    PhysicsBody* ground = addFloor(500)->getPhysicsBody();
    ground->setCategoryBitmask(c.categoryB);
    ground->setCollisionBitmask(c.collisionB);
    ground->setContactTestBitmask(c.contactTestB);
    int begins = 0;
    // Accepts each contact, so the masks alone decide whether the box is stopped.
    addListener()->onContactBegin = [&](PhysicsContact&) { return ++begins > 0; };

    stepSeconds(1);

    // Compared as a flag, because a box that bounces may begin more than one contact.
    EXPECT_EQ(begins > 0, c.notified);
    // After a second the box has either come to rest above 500 or fallen past it.
    EXPECT_EQ(box->getPositionY() > 500, c.collides);
}

INSTANTIATE_TEST_SUITE_P(Masks, PhysicsMaskTest, ::testing::ValuesIn(kMaskCases),
                         [](const ::testing::TestParamInfo<MaskCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 // GoogleTest allows only letters, digits and underscores in
                                 // parameter names, so the spaces in the row names are replaced.
                                 if (ch == ' ') {
                                     ch = '_';
                                 }
                             }
                             return name;
                         });

// One pre-solve behaviour with the horizontal speed and resting state it should lead to. The
// callback also receives the box's node, so that a row can tell which shape is which.
struct PreSolveCase {
    const char* name;
    float startVelocityX;
    std::function<bool(PhysicsContact&, PhysicsContactPreSolve&, const Node* box)> preSolve;
    float expectedVelocityX;
    bool restsOnFloor;
};

void PrintTo(const PreSolveCase& c, std::ostream* out) { *out << c.name; }

class PhysicsPreSolveTest : public PhysicsTest, public ::testing::WithParamInterface<PreSolveCase> {};

TEST_P(PhysicsPreSolveTest, PreSolveShapesTheCollision) {
    const PreSolveCase& c = GetParam();
    addFloor(500)->getPhysicsBody()->setContactTestBitmask(16);
    PhysicsBody* body = PhysicsBody::createBox(Size(40, 40), kStoneMaterial);
    body->setContactTestBitmask(16);
    // Without rotation the box cannot tip, so friction acts on its sliding speed alone.
    body->setRotationEnable(false);
    // The lower edge is at 501, so the box meets the floor almost at once and nearly the whole
    // half second is spent in contact.
    Node* box = addBodyNode(body, Vec2(0, 521));
    body->setVelocity(Vec2(c.startVelocityX, 0));
    addListener()->onContactPreSolve = [&c, box](PhysicsContact& contact, PhysicsContactPreSolve& solve) {
        return c.preSolve(contact, solve, box);
    };

    stepSeconds(0.5f);

    EXPECT_NEAR(body->getVelocity().x, c.expectedVelocityX, 1);
    EXPECT_EQ(box->getPositionY() > 500, c.restsOnFloor);
}

// The rows differ in what pre-solve changes. Starting at 200, untouched friction brings the box to
// 0, while zero friction leaves it at 200. A surface velocity drags a box at rest up to 100.
// Returning false and calling ignore() both let the box fall, the first by refusing each step and
// the second even though the callback returns true.
const PreSolveCase kPreSolveCases[] = {
    {"full_friction_stops_a_slide", 200, [](PhysicsContact&, PhysicsContactPreSolve&, const Node*) { return true; }, 0,
     true},
    {"no_friction_keeps_it", 200,
     [](PhysicsContact&, PhysicsContactPreSolve& solve, const Node*) {
         solve.setFriction(0);
         return true;
     },
     200, true},
    {"surface_velocity_carries_a_resting_box", 0,
     [](PhysicsContact& contact, PhysicsContactPreSolve& solve, const Node* box) {
         // Shape A moves at the velocity relative to B, whichever of the two the box is.
         const float sign = nodeOf(contact.getShapeA()) == box ? 1 : -1;
         solve.setSurfaceVelocity(Vec2(100 * sign, 0));
         return true;
     },
     100, true},
    {"false_skips_each_step", 0, [](PhysicsContact&, PhysicsContactPreSolve&, const Node*) { return false; }, 0, false},
    {"ignore_drops_the_contact", 0,
     [](PhysicsContact&, PhysicsContactPreSolve& solve, const Node*) {
         solve.ignore();
         return true;
     },
     0, false},
};

// These row names already use underscores and can serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(PreSolve, PhysicsPreSolveTest, ::testing::ValuesIn(kPreSolveCases),
                         [](const ::testing::TestParamInfo<PreSolveCase>& info) { return info.param.name; });

TEST_F(PhysicsContactTest, PairValuesAreProductsUntilPreSolveSetsThem) {
    addBodyNode(PhysicsBody::createEdgeSegment(Vec2(-500, 0), Vec2(500, 0), PhysicsMaterial(1, 0.5f, 0.4f)),
                Vec2(0, 500))
        ->getPhysicsBody()
        ->setContactTestBitmask(kAll);
    PhysicsBody* body = PhysicsBody::createBox(Size(40, 40), PhysicsMaterial(1, 0.8f, 0.5f));
    body->setContactTestBitmask(kAll);
    // One unit above the floor, close enough for contact within the single frame stepped below.
    addBodyNode(body, Vec2(0, 521));
    std::vector<float> seen;
    addListener()->onContactPreSolve = [&seen](PhysicsContact&, PhysicsContactPreSolve& solve) {
        // Read before the setter on the next line, so these are the values computed for the pair.
        seen = {solve.getRestitution(), solve.getFriction()};
        solve.setRestitution(0);
        return true;
    };

    stepFrames(1);

    ASSERT_EQ(seen.size(), 2u);
    // Restitution is 0.5 * 0.8 = 0.4 and friction is 0.4 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(seen[0], 0.4f);
    EXPECT_FLOAT_EQ(seen[1], 0.2f);
}

TEST_F(PhysicsContactTest, NodeRemovedInBeginLeavesAfterTheStep) {
    int destroyed = 0;
    CountedNode* shot = CountedNode::create(&destroyed);
    PhysicsBody* shotBody = PhysicsBody::createCircle(10, kStoneMaterial);
    shotBody->setCategoryBitmask(16);
    shotBody->setContactTestBitmask(1);
    shot->setPhysicsBody(shotBody);
    // The circle has radius 10 and both floors lie 5 below its centre. They span -25 to 15 and -15
    // to 25, so each passes under it.
    shot->setPosition(Vec2(0, 500));
    physicsScene()->addChild(shot);
    // Two floors under the shot at once: both contacts begin in the same step.
    for (float x : {-5.0f, 5.0f}) {
        addBodyNode(PhysicsBody::createEdgeSegment(Vec2(-20, 0), Vec2(20, 0), kFloorMaterial), Vec2(x, 495))
            ->getPhysicsBody()
            ->setContactTestBitmask(16);
    }
    // Drops the pending autorelease, leaving the scene as the shot's owner. Removing it could then
    // destroy it at once, which is what the callback checks does not happen.
    drainPool();

    std::vector<bool> shotHadParent;
    PhysicsBody* spawned = nullptr;
    addListener()->onContactBegin = [&](PhysicsContact& contact) {
        Node* a = nodeOf(contact.getShapeA());
        Node* b = nodeOf(contact.getShapeB());
        EXPECT_NE(a, nullptr);
        EXPECT_NE(b, nullptr);
        // The shot must still be alive in the second callback, after the first has removed it.
        EXPECT_EQ(destroyed, 0);
        Node* hit = a == shot ? a : b;
        // Recorded before the removal: the first contact sees a parent and the second does not.
        shotHadParent.push_back(hit->getParent() != nullptr);
        // The second contact skips this block, so the shot is removed once and one body is
        // spawned.
        if (hit->getParent()) {
            hit->removeFromParent();
            // A body made and attached inside the step joins the world after it.
            spawned = PhysicsBody::createCircle(5);
            addBodyNode(spawned, Vec2(300, 300));
            EXPECT_FALSE(inWorld(spawned));
        }
        // Even after its node has left the scene, the body stays in the world until the step ends.
        EXPECT_TRUE(inWorld(shotBody));
        return false;
    };

    stepFrames(1);

    EXPECT_EQ(shotHadParent, (std::vector<bool>{true, false}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(inWorld(spawned));
    // The two floors and the spawned circle remain; the shot's body is gone.
    EXPECT_EQ(world()->getAllBodies().size(), 3u);
}

TEST_F(PhysicsContactTest, ListenersOfPausedNodesAreSkippedAndAnyFalseWins) {
    Node* floor = addFloor(500);
    floor->getPhysicsBody()->setContactTestBitmask(kAll);
    PhysicsBody* body = PhysicsBody::createBox(Size(40, 40), kStoneMaterial);
    body->setContactTestBitmask(kAll);
    Node* box = addBodyNode(body, Vec2(0, 560));
    Node* pausedOwner = Node::create();
    physicsScene()->addChild(pausedOwner);
    // Pausing the owner must silence its listener, so "paused" should not appear in the calls.
    pausedOwner->pause();

    std::vector<std::string> calls;
    addListener(pausedOwner)->onContactBegin = [&](PhysicsContact&) {
        calls.push_back("paused");
        return true;
    };
    addListener()->onContactBegin = [&](PhysicsContact& contact) {
        calls.push_back("accepting");
        EXPECT_EQ(otherNode(contact, box), floor);
        return true;
    };
    PhysicsContactListener* rejecting = PhysicsContactListener::create();
    rejecting->onContactBegin = [&](PhysicsContact&) {
        calls.push_back("rejecting");
        return false;
    };
    // Registered by priority rather than through a node. It is expected to run after the scene's
    // own listener.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(rejecting, 1);

    stepSeconds(1);

    // Both active listeners are called once for the one contact, and the single false is enough to
    // let the box fall through.
    EXPECT_EQ(calls, (std::vector<std::string>{"accepting", "rejecting"}));
    EXPECT_LT(box->getPositionY(), 400);
}

}  // namespace
}  // namespace physics_test
