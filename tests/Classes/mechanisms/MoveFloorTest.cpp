/*
 * Checks how a moving platform travels, turns, and carries or pushes what it meets. Most tests get
 * one platform from startWithFloor, set its direction with head, place a rider and then call move
 * for a single frame, so the result can be compared with kStep. The tests of the group's range and
 * of the physics body let whole frames run instead, because the group and the physics world have
 * to take part. The direction must be set before the rider is placed, since head moves the
 * platform away and back.
 */
#include <set>
#include <string>

#include "MechanismTest.h"
#include "enemies/Enemy.h"
#include "mechanisms/FloorRider.h"
#include "mechanisms/MoveFloor.h"
#include "mechanisms/MoveFloorInfo.h"
#include "physics/PhysicsBody.h"

using engine::Node;
using engine::Vec2;
using engine::testing::TmxBuilder;

namespace {

// The fixed speed of 125 px per second over one frame of 1/60 s, about 2.08 px.
const float kStep = 125.0f / 60;
// The platforms of these groups stand at (1150, 650), well above the ground.
const float kFloorX = 1150;
const float kFloorY = 650;

// An enemy of a given kind that does nothing of its own.
class StillEnemy : public Enemy {
public:
    // The enemy is autoreleased, so a test must add it to the map before frames run. The tag is
    // what tells the platform which kind of enemy it is.
    static StillEnemy* create(int tag) {
        auto* enemy = new StillEnemy();
        enemy->init();
        enemy->autorelease();
        enemy->setContentSize(engine::Size(100, 100));
        enemy->setTag(tag);
        return enemy;
    }

    void move(float) override {}
    void collision(Node*) override {}
};

}  // namespace

class MoveFloorTest : public MechanismTest {
protected:
    // Returns null when the level, the group or its single platform is missing, so callers assert
    // on the result first. The columns 4 and 30 of the group stand for x = 400 and 3000.
    MoveFloor* startWithFloor(const std::string& moveType, bool randomSpeed = false, int mapId = 2) {
        const Attributes floor = {{"path", "floor.png"},
                                  {"floorWidth", "300"},
                                  {"floorHeight", "100"},
                                  {"moveType", moveType},
                                  {"randomSpeed", randomSpeed ? "true" : "false"},
                                  {"startX", "600"},
                                  {"endX", "2000"},
                                  {"startY", "400"},
                                  {"endY", "1200"}};
        startLevel(mapId, [&floor](TmxBuilder& builder) {
            builder.objectGroup("moveFloor");
            addObject(builder, "1", "floorInfo", 0, 0, {{"startGidX", "4"}, {"endGidX", "30"}});
            addObject(builder, "1", "floor", 1000, 600, floor);
        });
        auto* group = level ? childOf<MoveFloorInfo>() : nullptr;
        return group && group->getChildrenCount() == 1 ? dynamic_cast<MoveFloor*>(group->getChildren().at(0)) : nullptr;
    }

    // Turns the platform, if need be, so that it heads the given way, and puts it back.
    void head(MoveFloor* floor, int dir) {
        // A platform past the end of its path spends one move on turning and stays where it is.
        // Putting it 10000 px out on the side opposite to the wanted direction forces that turn:
        // to head up, for example, it goes to y = -10000, far below its lower end at 400.
        const Vec2 at = floor->getPosition();
        if (floor->getDir() != dir) {
            const bool vertical = floor->getMoveType() == MoveFloor::MOVE_VERTICAL;
            const bool wantsUpOrRight = dir == MoveFloor::DIR_UP || dir == MoveFloor::DIR_RIGHT;
            const float beyond = wantsUpOrRight ? -10000 : 10000;
            floor->setPosition(vertical ? Vec2(at.x, beyond) : Vec2(beyond, at.y));
            floor->move(kFrame);
        }
        floor->setPosition(at);
    }
};

TEST_F(MoveFloorTest, AFixedSpeedStepIs125PxPerSecondAndATurningFrameMovesNothing) {
    MoveFloor* floor = startWithFloor("vertical");
    ASSERT_NE(floor, nullptr);
    head(floor, MoveFloor::DIR_UP);
    floor->move(kFrame);
    EXPECT_NEAR(floor->getPositionY(), kFloorY + kStep, kMargin);

    // Half a pixel past the upper end at 1200, so the next move only turns the platform. The hero
    // stands on it to show that a turning frame doesn't shift the rider either.
    floor->setPositionY(1200.5f);
    standOn(floor);
    const Vec2 heroAt = hero->getPosition();
    floor->move(kFrame);
    EXPECT_EQ(floor->getDir(), MoveFloor::DIR_DOWN);
    EXPECT_FLOAT_EQ(floor->getTargetPos().y, 400);
    EXPECT_FLOAT_EQ(floor->getPositionY(), 1200.5f);
    EXPECT_EQ(hero->getPosition(), heroAt);
}

TEST_F(MoveFloorTest, ARandomSpeedIsDrawnEveryFrameFrom125To299PxPerSecond) {
    MoveFloor* floor = startWithFloor("horizontal", true);
    ASSERT_NE(floor, nullptr);
    head(floor, MoveFloor::DIR_RIGHT);
    std::set<int> speeds;
    // Even at 299 px per second, 60 frames cover at most 299 px, so the platform gets from 1150 to
    // 1449 at the furthest. It can't reach its end at 2000, where a turning frame would measure as
    // a speed of 0.
    for (int i = 0; i < 60; ++i) {
        const float before = floor->getPositionX();
        floor->move(kFrame);
        const float speed = (floor->getPositionX() - before) / kFrame;
        EXPECT_GE(speed, 125 - kMargin);
        EXPECT_LE(speed, 299 + kMargin);
        speeds.insert(static_cast<int>(speed + 0.5f));
    }
    // A speed drawn once and kept would leave a single value in the set.
    EXPECT_GT(speeds.size(), 1u);
}

TEST_F(MoveFloorTest, ARiderEndsJustAboveARisingOrSinkingPlatform) {
    MoveFloor* floor = startWithFloor("vertical");
    ASSERT_NE(floor, nullptr);
    struct {
        int dir;
        float gap;
    } cases[] = {{MoveFloor::DIR_UP, 0.2f}, {MoveFloor::DIR_DOWN, 0.1f}};
    for (const auto& c : cases) {
        head(floor, c.dir);
        standOn(floor);
        // The hero starts 0.1 px above the platform, yet a rising one leaves it at 0.2 px. Several
        // frames are run to show that the gap is set anew each time and doesn't add up.
        for (int frame = 0; frame < 3; ++frame) {
            floor->move(kFrame);
            EXPECT_NEAR(bottom(hero) - top(floor), c.gap, kMargin) << c.dir << " frame " << frame;
        }
    }
}

TEST_F(MoveFloorTest, APlatformStandingRuleReachesDeeperForAFlyDragon) {
    MoveFloor* floor = startWithFloor("vertical");
    ASSERT_NE(floor, nullptr);
    Node* rider = Node::create();
    rider->setContentSize(engine::Size(50, 50));
    level->getMap()->addChild(rider);
    struct {
        int tag;
        float gap;
        const FloorRider::Rules* rules;
        bool stands;
    } cases[] = {
        {0, 1.9f, &FloorRider::kMoveFloor, true},   {0, 2.5f, &FloorRider::kMoveFloor, false},
        {0, 2.5f, &FloorRider::kCircleFloor, true}, {25, 55, &FloorRider::kMoveFloor, true},
        {25, 55, &FloorRider::kCircleFloor, true},  {25, 55, &FloorRider::kLineFloor, false},
        {25, 61, &FloorRider::kMoveFloor, false},
    };
    // The gaps bracket the limits: an ordinary rider on kMoveFloor stands at 1.9 px but not at
    // 2.5, while tag 25 stands at 55 px but not at 61. The same gap can pass one set of rules and
    // fail another, as 55 px does for kLineFloor.
    for (const auto& c : cases) {
        rider->setTag(c.tag);
        rider->setPosition(kFloorX, top(floor) + c.gap);
        EXPECT_EQ(FloorRider::isFloorBlockedDown(rider, floor, *c.rules), c.stands) << c.tag << " " << c.gap;
    }
}

TEST_F(MoveFloorTest, ASidewaysPlatformCarriesItsRiderAndPushesTheHeroItMeets) {
    MoveFloor* floor = startWithFloor("horizontal");
    ASSERT_NE(floor, nullptr);
    head(floor, MoveFloor::DIR_LEFT);
    standOn(floor);
    const float riding = hero->getPositionX();
    floor->move(kFrame);
    EXPECT_NEAR(hero->getPositionX(), riding - kStep, kMargin);

    // The hero hangs beside the platform's left edge, 10 px into it.
    hero->setPosition(floor->getBoundingBox().getMinX() - hero->getBoundingBox().size.width / 2 + 10,
                      bottom(floor) + 1);
    // The hero's feet are near the platform's lower edge, so it is beside the platform and not
    // riding it. The move has to clear the 10 px overlap and leave 0.2 px between them.
    floor->move(kFrame);
    EXPECT_NEAR(hero->getBoundingBox().getMaxX(), floor->getBoundingBox().getMinX() - 0.2f, kMargin);
}

TEST_F(MoveFloorTest, AStoneRidingAPlatformCarriesTheHeroStandingOnIt) {
    MoveFloor* floor = startWithFloor("horizontal");
    ASSERT_NE(floor, nullptr);
    head(floor, MoveFloor::DIR_RIGHT);
    MagicSpecialBullet* stone = addStone(kFloorX, top(floor));
    // The hero touches only the stone, so its shift has to be passed on through the stone, within
    // the same move.
    hero->setPosition(kFloorX, top(stone));
    const float stoneX = stone->getPositionX();
    const float heroX = hero->getPositionX();
    floor->move(kFrame);
    EXPECT_NEAR(stone->getPositionX(), stoneX + kStep, kMargin);
    EXPECT_NEAR(hero->getPositionX(), heroX + kStep, kMargin);
}

TEST_F(MoveFloorTest, TheGroupMovesOnlyWhileTheHeroIsInsideItsRange) {
    MoveFloor* floor = startWithFloor("vertical");
    ASSERT_NE(floor, nullptr);
    struct {
        float heroX;
        bool moves;
    } cases[] = {{400, true}, {3000, true}, {399, false}, {3001, false}};
    // Both ends of the range count as inside. The platform is at 650, far from its turning points
    // at 400 and 1200, so a frame without movement can't be mistaken for a turn.
    for (const auto& c : cases) {
        hero->setPositionX(c.heroX);
        const Vec2 before = floor->getPosition();
        stepFrames(1);
        EXPECT_EQ(floor->getPosition() != before, c.moves) << c.heroX;
    }
}

TEST_F(MoveFloorTest, OnTheLastMapTheRidingEnemyKindsAreCarriedToo) {
    struct {
        int mapId;
        int tag;
        bool carried;
    } cases[] = {{10, 26, true}, {10, 28, true}, {10, 24, false}, {2, 26, false}};
    for (const auto& c : cases) {
        MoveFloor* floor = startWithFloor("horizontal", false, c.mapId);
        ASSERT_NE(floor, nullptr);
        head(floor, MoveFloor::DIR_RIGHT);
        StillEnemy* enemy = StillEnemy::create(c.tag);
        level->getMap()->addChild(enemy);
        level->enemies.pushBack(enemy);
        // The bracket is the distance from the enemy's position to the bottom of its box, so the
        // box ends up 1 px above the platform wherever the anchor is. That is within the standing
        // limit of an ordinary rider.
        enemy->setPosition(kFloorX, top(floor) + 1 + (enemy->getPositionY() - bottom(enemy)));
        const float before = enemy->getPositionX();
        floor->move(kFrame);
        EXPECT_NEAR(enemy->getPositionX() - before, c.carried ? kStep : 0, kMargin) << c.mapId << " " << c.tag;
        runScene(engine::Scene::create());
        stepFrames(1);
    }
}

TEST_F(MoveFloorTest, APlatformsStaticBodyFollowsItInTheMapWithoutVelocity) {
    MoveFloor* floor = startWithFloor("vertical");
    ASSERT_NE(floor, nullptr);
    engine::PhysicsBody* body = floor->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    const Vec2 start = floor->getPosition();
    stepFrames(30);
    // Without this check, a platform that never moved would pass the comparison below. It also
    // needs the hero's birth point to lie within the group's range.
    ASSERT_NE(floor->getPosition(), start);
    stepFrames(1);
    EXPECT_TRUE(body->getPosition().fuzzyEquals(floor->getPosition(), kMargin))
        << body->getPosition().x << ", " << body->getPosition().y;
    EXPECT_EQ(body->getVelocity(), Vec2::ZERO);
}
