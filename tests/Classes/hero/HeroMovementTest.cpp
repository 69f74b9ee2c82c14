/*
 * Moves the hero frame by frame and compares its position with distances worked out by hand. Tests
 * dig pits or fill walls into the tile rows before the level is built from them, then place the
 * hero or start a walk or jump and step. Speeds are in px/s and act for a frame of 1/60 s, so the
 * expected numbers hold for that step alone. Besides walls, ceilings and gravity, the tests cover
 * the trailing light, respawn points, portals, bridges and moves made by carrying floors.
 */
#include <cmath>
#include <string>
#include <vector>

#include "HeroTest.h"
#include "hero/Light.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsShape.h"

using engine::Vec2;

namespace {

constexpr float kFrame = 1.0f / 60;
// About 6.67 px. It also serves as the tolerance where the hero or its light may end up anywhere
// within one step.
constexpr float kWalkStep = 400 * kFrame;
// Per frame at 60 fps: every falling frame adds 75 px/s.
constexpr float kFirstFall = 75 * kFrame;

}  // namespace

class HeroMovementTest : public HeroTest {
protected:
    Cat* levelWithHero(const Rows& floor = groundRows()) {
        Cat* hero = makeLevel(floor);
        if (hero) {
            stepFrames(1);
        }
        return hero;
    }

    // Turns first, then passes the present attack state on unchanged, so that starting to walk
    // does not end an attack. From then on the stepped frames move the hero until something blocks
    // it.
    static void walk(Cat* hero, Cat::DIR dir) {
        hero->setDir(dir);
        hero->setAttackStatus(Cat::STATUS_WALK, hero->getAttackStatus());
        hero->setStatus(Cat::STATUS_WALK);
    }

    // Walking right scrolls the map to the left, so this goes below 0.
    float mapX() const { return level->getMap()->getPositionX(); }

    // The light's x in the tile map, where the camera plays no part.
    static float lightMapX(const Cat* hero) { return hero->getPositionX() + hero->light->getPositionX(); }

    // False when the condition still fails after 10 s.
    template <class Condition>
    bool stepUntil(Condition condition) {
        // The condition is tested before the first step, so one that already holds costs no frame.
        for (int frame = 0; frame < 600 && !condition(); ++frame) {
            stepFrames(1);
        }
        return condition();
    }

    // The hero's y after each of n frames.
    std::vector<float> heights(Cat* hero, int frames) {
        // ys[0] is the height after the first step; the height before it is not in the list.
        std::vector<float> ys;
        for (int i = 0; i < frames; ++i) {
            stepFrames(1);
            ys.push_back(hero->getPositionY());
        }
        return ys;
    }
};

TEST_F(HeroMovementTest, AJumpRisesFor23FramesAbout335PxThenFallsFromTheRestingSpeed) {
    Cat* hero = levelWithHero();
    ASSERT_NE(hero, nullptr);
    const float start = hero->getPositionY();
    hero->jump();
    EXPECT_TRUE(hero->isAIR());
    const std::vector<float> ys = heights(hero, 30);

    int rising = 0;
    float previous = start;
    for (float y : ys) {
        if (y <= previous) {
            break;
        }
        ++rising;
        previous = y;
    }
    EXPECT_EQ(rising, 23);
    // 1700 + 1625 + ... + 50 px/s, one frame each.
    EXPECT_NEAR(ys[22] - start, 20125 * kFrame, 0.05f);
    // Carrying on by 75 from 50 would give -25 px/s, a drop of 0.42 px. The fall starts at 75
    // instead, so the first frame drops 1.25 px and the second 2.5.
    EXPECT_NEAR(ys[22] - ys[23], kFirstFall, 1e-3f);
    EXPECT_NEAR(ys[23] - ys[24], 2 * kFirstFall, 1e-3f);
}

TEST_F(HeroMovementTest, ALandingAfterAJumpRefillsTheJumpsAndAnEdgeFallKeepsThem) {
    user()->setPlayCatType(3);
    Rows floor = groundRows();
    dig(floor, 12, 15);
    Cat* hero = levelWithHero(floor);
    ASSERT_NE(hero, nullptr);
    // Counting uses the jumps up, so a second count means something only after a refill. Four
    // tries are one more than cat 3 has, and no frame passes between them.
    auto jumpsLeft = [this, hero] {
        int jumps = 0;
        for (int attempt = 0; attempt < 4; ++attempt) {
            const int before = playCount("sound/s048.mp3");
            hero->jump();
            jumps += playCount("sound/s048.mp3") - before;
        }
        return jumps;
    };

    EXPECT_EQ(jumpsLeft(), 3);
    stepSeconds(2);
    ASSERT_FALSE(hero->isAIR());
    EXPECT_FALSE(hero->isJump());

    // Walked off the edge of the pit, with no jump used.
    hero->setPosition(12 * kTile + 100, kStandY);
    // At x 868 the feet, 80 px wide, span 828 to 908 and lie wholly over the pit, which begins at
    // 768.
    stepFrames(5);
    ASSERT_TRUE(hero->isAIR());
    // Shows two things: the landing gave back the three jumps spent above, and a fall without a
    // jump takes none.
    EXPECT_EQ(jumpsLeft(), 3);
}

TEST_F(HeroMovementTest, AFallGainsSpeedEveryFrameUntilTheGroundHoldsIt) {
    Cat* hero = levelWithHero();
    ASSERT_NE(hero, nullptr);
    hero->setPosition(kBirthX, kStandY + 100);
    const float start = hero->getPositionY();
    const std::vector<float> ys = heights(hero, 60);
    // The drops are 1.25, 2.5, 3.75, 5 and 6.25 px, 18.75 in all, so the ground 100 px below plays
    // no part yet.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_NEAR((frame == 0 ? start : ys[frame - 1]) - ys[frame], (frame + 1) * kFirstFall, 1e-3f) << frame;
    }
    EXPECT_FALSE(hero->isAIR());
    EXPECT_FLOAT_EQ(ys[58], ys[59]);
    EXPECT_GE(ys[59], kGroundY);
    EXPECT_LT(ys[59], kGroundY + 20);
}

TEST_F(HeroMovementTest, AHeadThatHitsACeilingFallsWithTheSpeedItHad) {
    Rows floor = groundRows();
    // A ceiling from y 448 over the hero's head.
    fill(floor, 3, 6, 7 * kTile, 1);
    Cat* hero = levelWithHero(floor);
    ASSERT_NE(hero, nullptr);
    hero->setPosition(kBirthX, 200);
    hero->setSpeedUp(1000);
    // The head is at 200 + 240 = 440. A step of 1000 / 60 = 16.7 px would take it past the ceiling
    // at 448, so the whole step is refused and y stays 200.
    stepFrames(1);
    EXPECT_FLOAT_EQ(hero->getPositionY(), 200);
    // The speed turns downwards at full size instead of dropping to 0, so this frame falls 16.7
    // px.
    stepFrames(1);
    EXPECT_NEAR(200 - hero->getPositionY(), 1000 * kFrame, 1e-3f);
}

TEST_F(HeroMovementTest, AWallStopsTheStepButNotGravity) {
    Rows floor = groundRows();
    // A wall three tiles high at x 512 to 576.
    fill(floor, 8, 8, kGroundY, 3);
    Cat* hero = levelWithHero(floor);
    ASSERT_NE(hero, nullptr);
    walk(hero, Cat::DIR_RIGHT);
    stepSeconds(1);
    const float stoppedX = hero->getPositionX();
    // A step that would enter the wall is refused, not shortened, so the hero may stop up to 6.67
    // px before x 512.
    EXPECT_LE(hero->getBoundingBox().getMaxX(), 8 * kTile);
    EXPECT_GT(hero->getBoundingBox().getMaxX(), 8 * kTile - kWalkStep);
    const float stoppedMapX = mapX();
    const float stoppedLightX = hero->light->getPositionX();

    stepFrames(10);
    EXPECT_FLOAT_EQ(hero->getPositionX(), stoppedX);
    EXPECT_FLOAT_EQ(mapX(), stoppedMapX);
    EXPECT_FLOAT_EQ(hero->light->getPositionX(), stoppedLightX);

    // Still walking against the wall, which reaches higher than this: x is held while the first
    // falling frame takes its 1.25 px.
    hero->setPositionY(kStandY + 50);
    stepFrames(1);
    EXPECT_FLOAT_EQ(hero->getPositionX(), stoppedX);
    EXPECT_NEAR(hero->getPositionY(), kStandY + 50 - kFirstFall, 1e-3f);
}

TEST_F(HeroMovementTest, TheLightKeepsItsPlaceUntilTheHeroIsItsDistancePastIt) {
    Cat* hero = levelWithHero();
    ASSERT_NE(hero, nullptr);
    // Walking right from the start, it trails at once.
    walk(hero, Cat::DIR_RIGHT);
    stepFrames(20);
    EXPECT_NEAR(hero->light->getPositionX(), -148, kWalkStep + 1e-3f);
    EXPECT_LT(mapX(), 0);

    // Put ahead of the hero, it stays where it is in the map while the hero passes.
    hero->light->setPositionX(100);
    // From 100 px ahead to 148 px behind, the hero has 248 px to walk, about 37 frames. After 30
    // frames the light still stands; after 60 it is being pulled along.
    const float lightX = lightMapX(hero);
    stepSeconds(0.5f);
    EXPECT_NEAR(lightMapX(hero), lightX, 1e-2f);
    stepSeconds(0.5f);
    EXPECT_NEAR(hero->light->getPositionX(), -148, kWalkStep);
    EXPECT_GT(lightMapX(hero), lightX);
}

TEST_F(HeroMovementTest, TheRespawnPointIsTheLastTakeOffWithGroundBehindIt) {
    const struct {
        const char* name;
        int pitFrom;
        int pitTo;
        float takeOffX;
        // Where the hero comes back after falling into the pit.
        Vec2 revive;
    } cases[] = {
        // 140 px behind the take-off, 2 px up, with solid ground under it.
        {"ground behind", 12, 15, 12 * kTile + 40, Vec2(12 * kTile + 40 - 140, kStandY + 2)},
        {"pit behind", 9, 15, 12 * kTile + 40, Vec2(kBirthX, kStandY)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user()->setPlayCatType(4);
        Rows floor = groundRows();
        dig(floor, c.pitFrom, c.pitTo);
        Cat* hero = levelWithHero(floor);
        ASSERT_NE(hero, nullptr);
        // The feet now span x 768 to 848 over the pit, so the fall begins at once. The point 140
        // px back is x 668: solid ground when the pit starts at tile 12 (x 768), but inside the
        // pit when it starts at tile 9 (x 576), where the birth point stays in force.
        hero->setPosition(c.takeOffX, kStandY);
        stepUntil([hero] { return hero->isFallingOut; });
        stepUntil([hero] { return !hero->isFallingOut; });
        EXPECT_EQ(hero->lifeNum, 2);
        // The frame of the respawn also runs the hero's own step, which may let it settle.
        EXPECT_FLOAT_EQ(hero->getPositionX(), c.revive.x);
        EXPECT_NEAR(hero->getPositionY(), c.revive.y, 2 * kFirstFall);
        level->removeFromParent();
        hudLayer->removeFromParent();
    }
}

TEST_F(HeroMovementTest, FallingOffTheMapCostsALifeButNoHitPoints) {
    user()->setPlayCatType(4);
    Rows floor = groundRows();
    dig(floor, 12, 15);
    Cat* hero = levelWithHero(floor);
    ASSERT_NE(hero, nullptr);
    // Below the full 650, so that keeping the hit points in the fall and refilling them at the
    // respawn give different numbers.
    hero->setHp(600);
    stepSeconds(0.6f);
    hero->setPosition(13 * kTile, kStandY);
    ASSERT_TRUE(stepUntil([hero] { return hero->isFallingOut; }));
    EXPECT_EQ(hero->lifeNum, 2);
    EXPECT_EQ(hero->getHp(), 600);
    stepSeconds(0.7f);
    EXPECT_FALSE(hero->isFallingOut);
    EXPECT_EQ(hero->getHp(), 650);
    EXPECT_EQ(hero->getStatus(), Cat::STATUS_STAND);

    // With the last life the hero dies.
    hero->lifeNum = 1;
    hero->setPosition(13 * kTile, kStandY);
    stepSeconds(2);
    EXPECT_EQ(hero->lifeNum, 0);
    EXPECT_EQ(hero->getStatus(), Cat::STATUS_DEAD);
}

TEST_F(HeroMovementTest, APortalPassageIgnoresWallsAndGravityAndACarryingPortalHoldsTheHero) {
    Rows floor = groundRows();
    fill(floor, 8, 8, kGroundY, 3);
    Cat* hero = levelWithHero(floor);
    ASSERT_NE(hero, nullptr);
    hero->setInDoor(true);
    EXPECT_EQ(hero->getLocalZOrder(), 6);
    // With feet at 300 the hero would run into the wall, which reaches up to 320. One second of
    // walking takes it from 400 to about 800, beyond the wall's right side at 576.
    hero->setPosition(400, 300);
    walk(hero, Cat::DIR_RIGHT);
    stepSeconds(1);
    EXPECT_GT(hero->getPositionX(), 9 * kTile);
    EXPECT_FLOAT_EQ(hero->getPositionY(), 300);

    // The walking state is still set; the flag alone has to hold the hero in place.
    hero->inTransit = true;
    const float carriedX = hero->getPositionX();
    stepFrames(10);
    EXPECT_FLOAT_EQ(hero->getPositionX(), carriedX);

    hero->setInDoor(false);
    EXPECT_EQ(hero->getLocalZOrder(), 13);
}

TEST_F(HeroMovementTest, OnABridgeTheHeroWalksAlongTheSlopeAndAJumpLeavesTheBridgeFirst) {
    Cat* hero = levelWithHero();
    ASSERT_NE(hero, nullptr);
    hero->setPosition(kBirthX, 300);
    // A grown bridge of slope 1/2 under the hero's feet, so the level loop keeps it on.
    level->getCaneInfo().push_back({true, 0, Vec2(kBirthX - 1000, -200), Vec2(kBirthX + 1000, 800)});
    hero->setOnBridge(true);
    hero->setBridgeRadian(std::atan(0.5f));
    engine::PhysicsBody* body = hero->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isRotationEnabled());
    EXPECT_EQ(body->getContactTestBitmask(), 1);
    EXPECT_NEAR(body->getMass(), 100 * 80 * 240, 1);

    stepFrames(10);
    EXPECT_EQ(hero->getPosition(), Vec2(kBirthX, 300));
    walk(hero, Cat::DIR_RIGHT);
    stepFrames(1);
    // The slope does not shorten the step: x gains the full 6.67 px and y half of that, 3.33.
    EXPECT_NEAR(hero->getPositionX(), kBirthX + kWalkStep, 1e-3f);
    EXPECT_NEAR(hero->getPositionY(), 300 + kWalkStep / 2, 1e-3f);

    hero->jump();
    EXPECT_FALSE(hero->isOnBridge());
    EXPECT_EQ(hero->getPhysicsBody(), nullptr);
}

TEST_F(HeroMovementTest, LeavingABridgeLiftsFeetThatSankIntoTheGround) {
    Cat* hero = levelWithHero();
    ASSERT_NE(hero, nullptr);
    hero->setOnBridge(true);
    // Set while the bridge still holds the hero, 8 px too deep; the call that leaves the bridge
    // has to do the lifting.
    hero->setPosition(kBirthX, kGroundY - 8);
    hero->setOnBridge(false);
    EXPECT_FLOAT_EQ(hero->getPositionY(), kGroundY + 0.5f);
}

TEST_F(HeroMovementTest, CarriedMovesTestTheWayExceptOnCirclingFloors) {
    Rows floor = groundRows();
    fill(floor, 8, 8, kGroundY, 3);
    Cat* hero = levelWithHero(floor);
    ASSERT_NE(hero, nullptr);
    const float besideWall = 8 * kTile - 70 - 1;
    hero->setPosition(besideWall, kStandY);

    // The box ends at x 511, one pixel before the wall. Both calls ask for 5 px, the second as 300
    // px/s for 1/60 s, and both are refused.
    hero->catMoveRight(5);
    hero->catMoveRight(kFrame, 300);
    EXPECT_FLOAT_EQ(hero->getPositionX(), besideWall);
    // This variant skips the test and goes 5 px into the wall.
    hero->catMoveRight_1(kFrame, 300);
    EXPECT_FLOAT_EQ(hero->getPositionX(), besideWall + 5);
    hero->catMoveLeft(10);
    EXPECT_FLOAT_EQ(hero->getPositionX(), besideWall - 5);

    // From y 129 this would end at 124, below the ground's top at 128, so it is refused; the way
    // up is free.
    hero->catMoveDown(5);
    EXPECT_FLOAT_EQ(hero->getPositionY(), kStandY);
    hero->catMoveUp(5);
    EXPECT_FLOAT_EQ(hero->getPositionY(), kStandY + 5);
}
