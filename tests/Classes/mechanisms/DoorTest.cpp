/*
 * Checks how a pair of portals takes the hero in, carries it across and lets it go. The tests open
 * a pair with openDoor, place the hero with heroAt and call the door's update by hand, so the
 * outcome follows from one chosen position. A transit is a timed action, so the tests that follow
 * one to its end also advance the scene with stepSeconds.
 */
#include "MechanismTest.h"
#include "mechanisms/Door.h"
#include "scene/Director.h"

using engine::Vec2;

namespace {

// Portal pictures are 150 px wide, so each hit strip is 30 px; the hero's box is 140 px wide.
const float kHalfHero = 70;

}  // namespace

class DoorTest : public MechanismTest {
protected:
    void SetUp() override {
        MechanismTest::SetUp();
        startLevel(2);
        level->getDoorInfo().assign(1, 0);
        // The hero comes to rest on the ground.
        stepFrames(2);
    }

    // A pair is entered in three places: the map, level->doors and the door info. SetUp makes a
    // single info entry, so index 0 is the only one a test can use.
    Door* openDoor(const Vec2& left, const Vec2& right) {
        Door* door = Door::create(0, left, right);
        level->getMap()->addChild(door, 5);
        level->doors.pushBack(door);
        level->getDoorInfo()[0] = 1;
        return door;
    }

    void heroAt(float x, float y = kStandY, Cat::DIR dir = Cat::DIR_RIGHT) {
        hero->setPosition(x, y);
        hero->setDir(dir);
    }
};

TEST_F(DoorTest, TheHitStripsLieJustOutsideTheEnds) {
    Door* door = openDoor(Vec2(1000, kStandY), Vec2(2000, kStandY));
    EXPECT_EQ(door->getLeftBoundingBox(), engine::Rect(970, kStandY, 30, 250));
    EXPECT_EQ(door->getRightBoundingBox(), engine::Rect(2000, kStandY, 30, 250));
    EXPECT_EQ(door->getLocalZOrder(), 5);
}

TEST_F(DoorTest, TouchingAStripEntersTheDoorStateAndLeavingThePassageEndsIt) {
    Door* door = openDoor(Vec2(1000, kStandY), Vec2(2000, kStandY));
    // The left strip begins at 970 and the hero reaches 70 px to each side: at 899 its right edge
    // is 969, just short, and at 901 it is 971, inside.
    heroAt(900 - 1);
    door->update(kFrame);
    EXPECT_FALSE(hero->isInDoor());
    heroAt(900 + 1);
    door->update(kFrame);
    EXPECT_TRUE(hero->isInDoor());
    EXPECT_EQ(hero->getLocalZOrder(), 6);
    EXPECT_FALSE(hero->inTransit);
    heroAt(899, kStandY, Cat::DIR_LEFT);
    door->update(kFrame);
    EXPECT_FALSE(hero->isInDoor());
    EXPECT_EQ(hero->getLocalZOrder(), 13);
}

TEST_F(DoorTest, NothingChangesWhileTheHeroIsInTheAir) {
    const float window = engine::Director::getInstance()->getWinSize().width;
    Door* door = openDoor(Vec2(window + 500, kStandY), Vec2(window + 1500, kStandY));
    // Removal takes the door out of both the list and the map, so this reference keeps it alive
    // for the parent check below.
    door->retain();
    heroAt(window + 450);
    hero->setAIR(true);
    door->update(kFrame);
    EXPECT_FALSE(hero->isInDoor());
    EXPECT_EQ(level->doors.size(), 1u);
    hero->setAIR(false);
    door->update(kFrame);
    EXPECT_TRUE(level->doors.empty());
    EXPECT_EQ(level->getDoorInfo()[0], 0);
    EXPECT_EQ(door->getParent(), nullptr);
    door->release();
}

TEST_F(DoorTest, ATransitShrinksTheHeroMovesItToTheFarEndAndRunsOnceAtATime) {
    Door* door = openDoor(Vec2(1000, kStandY), Vec2(2000, kStandY));
    heroAt(1000 + kHalfHero + 20);
    hero->setInDoor(true);
    const float mapX = level->getMap()->getPositionX();
    door->update(kFrame);
    ASSERT_TRUE(hero->inTransit);
    // A second update during the transit must not start another action.
    door->update(kFrame);
    EXPECT_EQ(hero->getNumberOfRunningActions(), 1u);
    stepSeconds(0.32f);
    EXPECT_EQ(hero->getPosition(), Vec2(2000 - 60, kStandY));
    EXPECT_LT(level->getMap()->getPositionX(), mapX);
    EXPECT_TRUE(hero->inTransit);
    stepSeconds(0.3f);
    EXPECT_FALSE(hero->inTransit);
    EXPECT_FLOAT_EQ(hero->getScale(), 1);
    EXPECT_TRUE(hero->isInDoor());
}

TEST_F(DoorTest, EndsOfDifferentHeightsNeedTheHeroAwayFromTheDestinationsHeight) {
    struct {
        float rightY;
        float heroY;
        bool transits;
    } cases[] = {
        {kStandY + 5, kStandY, true},
        {kStandY + 300, kStandY, true},
        {kStandY + 300, kStandY + 296, false},
        {kStandY + 300, kStandY + 294, true},
    };
    // The limit lies between 4 and 6 px: a hero at 296 is 4 px from the far end's 300 and stays,
    // one at 294 is 6 px away and goes.
    for (const auto& c : cases) {
        Door* door = openDoor(Vec2(1000, kStandY), Vec2(2000, c.rightY));
        heroAt(1200, c.heroY);
        hero->setInDoor(true);
        door->update(kFrame);
        EXPECT_EQ(hero->inTransit, c.transits) << c.rightY << " " << c.heroY;
        hero->stopAllActions();
        hero->inTransit = false;
        level->removeDoor(door);
    }
}

TEST_F(DoorTest, APairThatGoesReleasesTheHeroAtOnceOrWhenItsTransitEnds) {
    Door* door = openDoor(Vec2(1000, kStandY), Vec2(2000, kStandY));
    heroAt(1000);
    door->update(kFrame);
    ASSERT_TRUE(hero->isInDoor());
    level->removeDoor(door);
    EXPECT_FALSE(hero->isInDoor());
    EXPECT_EQ(hero->getLocalZOrder(), 13);

    door = openDoor(Vec2(1000, kStandY), Vec2(2000, kStandY));
    heroAt(1200);
    hero->setInDoor(true);
    door->update(kFrame);
    ASSERT_TRUE(hero->inTransit);
    // In mid-transit the door state outlives the pair, and the hero still arrives at 2000 - 60 =
    // 1940 before it is released.
    level->removeDoors();
    EXPECT_TRUE(hero->isInDoor());
    stepSeconds(0.65f);
    EXPECT_FALSE(hero->inTransit);
    EXPECT_FALSE(hero->isInDoor());
    EXPECT_EQ(hero->getPosition(), Vec2(1940, kStandY));
}
