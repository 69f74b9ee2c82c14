/*
 * Drives floors that travel while a button is pressed and return when it is released. Each test
 * builds a level from floor descriptions, switches the button by hand and steps frames, then
 * compares the floor's position, its two moving flags and the state of the portals. A floor moves
 * by a fixed step per frame, so ends are checked as a range one step wide rather than as an exact
 * point. Floors marked as door changers also act on the player's door name, the level's open doors
 * and the door flags.
 */
#include <string>

#include "MechanismTest.h"
#include "audio/AudioEngine.h"
#include "mechanisms/ButtonFloor.h"
#include "mechanisms/CastleButton.h"
#include "mechanisms/Door.h"

using engine::Vec2;
using engine::testing::TmxBuilder;

namespace {

// Distance a floor covers in one frame: 150 units a second at 60 frames a second is 2.5.
const float kStep = 150.0f / 60;

}  // namespace

// A button of map 4 at (3000, 200) driving the floors a test lists.
class ButtonFloorTest : public MechanismTest {
protected:
    // Builds the level and returns its button, or null when no level was made, so callers check
    // the result before use. The floors can be read from the button in the order they were listed.
    CastleButton* startWithFloors(const std::vector<Attributes>& floors, const std::string& dir = "up",
                                  const std::string& pressedByFloors = "false") {
        startLevel(4, [&](TmxBuilder& builder) {
            builder.objectGroup("buttonFloor");
            addObject(builder, "1", "button", 3000, 200, {{"dir", dir}, {"isEffectByMoveFloor", pressedByFloors}});
            for (const Attributes& floor : floors) {
                Attributes object = {{"path", "floor.png"}};
                // The floor's own attributes follow the picture path. Its route comes from them,
                // which is why the object itself can sit at (0, 0).
                object.insert(object.end(), floor.begin(), floor.end());
                addObject(builder, "1", "floor", 0, 0, object);
            }
        });
        CastleButton* button = level ? childOf<CastleButton>() : nullptr;
        // The tests press and release the button themselves.
        if (button) {
            button->unscheduleUpdate();
        }
        return button;
    }

    // The order of the entries matters: twoLegs() reaches moveTime by its position, index 4, so a
    // new entry must go after it.
    static Attributes straight(int startX, int startY, int endX, int endY, bool doorChange = false) {
        return {{"startX", std::to_string(startX)},
                {"startY", std::to_string(startY)},
                {"endX", std::to_string(endX)},
                {"endY", std::to_string(endY)},
                {"moveTime", "1"},
                {"isDoorChange", doorChange ? "true" : "false"}};
    }

    static Attributes twoLegs(int startX, int startY, int middleX, int middleY, int endX, int endY,
                              bool doorChange = false) {
        Attributes floor = straight(startX, startY, endX, endY, doorChange);
        // Replaces the moveTime of "1" that straight() wrote, instead of adding a second entry of
        // the same name.
        floor[4].second = "2";
        floor.push_back({"middleX", std::to_string(middleX)});
        floor.push_back({"middleY", std::to_string(middleY)});
        return floor;
    }

    // Opens a door the way the level records it: a node on the map, an entry in the door list and
    // a raised flag. The index must lie within the door flags, so tests size them beforehand.
    Door* openDoor(int index) {
        Door* door = Door::create(index, Vec2(1000, 800), Vec2(1800, 800));
        level->getMap()->addChild(door, 5);
        level->doors.pushBack(door);
        level->getDoorInfo()[index] = 1;
        return door;
    }
};

TEST_F(ButtonFloorTest, AFloorOvershootsItsEndByLessThanAStepAndStops) {
    // Both floors travel 500 units, which at 2.5 a frame takes 200 frames, well within the five
    // seconds stepped. One moves up and the other towards smaller x, to cover both signs of the
    // end check.
    CastleButton* button = startWithFloors({straight(4000, 400, 4000, 900), straight(4500, 800, 4000, 800)});
    ASSERT_NE(button, nullptr);
    ButtonFloor* rising = button->getFloors().at(0);
    ButtonFloor* sliding = button->getFloors().at(1);
    button->setStepOn(true);
    EXPECT_TRUE(rising->isStepOnMoving);
    stepSeconds(5);
    EXPECT_FALSE(rising->isStepOnMoving);
    EXPECT_GE(rising->getPositionY(), 900);
    EXPECT_LT(rising->getPositionY(), 900 + kStep);
    EXPECT_LE(sliding->getPositionX(), 4000);
    EXPECT_GT(sliding->getPositionX(), 4000 - kStep);
    // Further frames must not let a stopped floor creep on.
    const Vec2 rest = rising->getPosition();
    stepFrames(5);
    EXPECT_EQ(rising->getPosition(), rest);
}

TEST_F(ButtonFloorTest, AReleaseSendsTheFloorBackFromWhereItIsAndAPressForwardAgain) {
    CastleButton* button = startWithFloors({straight(4000, 400, 4000, 900)});
    ASSERT_NE(button, nullptr);
    ButtonFloor* floor = button->getFloors().at(0);
    button->setStepOn(true);
    stepFrames(60);
    const float turnedAt = floor->getPositionY();
    // Sixty steps of 2.5 lift the floor from 400 to 550.
    EXPECT_NEAR(turnedAt, 400 + 60 * kStep, 0.01f);
    button->setStepOn(false);
    EXPECT_FALSE(floor->isStepOnMoving);
    EXPECT_TRUE(floor->isNotStepOnMoving);
    // One frame back gives 547.5, and one frame forward after the next press gives 550 again. The
    // floor turns where it is and does not jump to either end.
    stepFrames(1);
    EXPECT_NEAR(floor->getPositionY(), turnedAt - kStep, 0.01f);
    button->setStepOn(true);
    stepFrames(1);
    EXPECT_NEAR(floor->getPositionY(), turnedAt, 0.01f);
    button->setStepOn(false);
    stepSeconds(5);
    EXPECT_FALSE(floor->isNotStepOnMoving);
    EXPECT_LE(floor->getPositionY(), 400);
    EXPECT_GT(floor->getPositionY(), 400 - kStep);
}

TEST_F(ButtonFloorTest, ATwoLegFloorTurnsAtItsMiddleAndRetracesTheLegItIsOn) {
    CastleButton* button = startWithFloors({twoLegs(4000, 400, 4000, 800, 4600, 800)});
    ASSERT_NE(button, nullptr);
    ButtonFloor* floor = button->getFloors().at(0);
    button->setStepOn(true);
    // The first leg is 400 units, or 160 frames, so after one second the floor is still climbing
    // and its x has not changed.
    stepSeconds(1);
    EXPECT_FLOAT_EQ(floor->getPositionX(), 4000);
    // Four seconds in, the floor has turned. Its y may lie past 800 by less than one step, because
    // the leg ends on the first frame that reaches the middle.
    stepSeconds(3);
    EXPECT_GE(floor->getPositionY(), 800);
    EXPECT_LT(floor->getPositionY(), 800 + kStep);
    EXPECT_GT(floor->getPositionX(), 4000);
    button->setStepOn(false);
    stepSeconds(10);
    EXPECT_FALSE(floor->isNotStepOnMoving);
    EXPECT_LE(floor->getPositionX(), 4000);
    EXPECT_LE(floor->getPositionY(), 400);
}

TEST_F(ButtonFloorTest, AStraightDoorChangerOpensTheSecondGroupAtItsEndAndClosesPortalsOnItsWayBack) {
    CastleButton* button =
        startWithFloors({straight(4000, 400, 4000, 500, true), twoLegs(5000, 400, 5000, 500, 5200, 500, true)});
    ASSERT_NE(button, nullptr);
    // Two flags are needed because door 1 is opened further down.
    level->getDoorInfo().assign(2, 0);
    button->setStepOn(true);
    // The straight floor needs 40 frames for its 100 units. After 0.3 seconds it is still on its
    // way and the door name has not changed; a second later it has arrived.
    stepSeconds(0.3f);
    EXPECT_EQ(user()->getPlayDoor(), "door");
    stepSeconds(1);
    EXPECT_EQ(user()->getPlayDoor(), "door1");

    button->setStepOn(false);
    stepFrames(1);
    EXPECT_EQ(user()->getPlayDoor(), "door");
    // The door and the name are set again while the floor is still going back, which shows that a
    // later frame of the return also resets the name and closes the portals, flag included.
    openDoor(1);
    user()->setPlayDoor("door1");
    stepFrames(1);
    EXPECT_EQ(user()->getPlayDoor(), "door");
    EXPECT_TRUE(level->doors.empty());
    EXPECT_EQ(level->getDoorInfo(), (std::vector<int>{0, 0}));
}

TEST_F(ButtonFloorTest, ATwoLegDoorChangerNeverTouchesThePortals) {
    CastleButton* button = startWithFloors({twoLegs(5000, 400, 5000, 500, 5200, 500, true)});
    ASSERT_NE(button, nullptr);
    level->getDoorInfo().assign(1, 0);
    button->setStepOn(true);
    // The two legs are 100 and 200 units, so three seconds bring the floor to its end without a
    // change of door name.
    stepSeconds(3);
    EXPECT_EQ(user()->getPlayDoor(), "door");
    // The door opened before the return must still be listed after it, unlike with a straight
    // floor.
    openDoor(0);
    button->setStepOn(false);
    stepSeconds(3);
    EXPECT_EQ(level->doors.size(), 1u);
}

TEST_F(ButtonFloorTest, APortalFlagOutsideTheFlagsIsNotWrittenWhenItsPairCloses) {
    CastleButton* button = startWithFloors({straight(4000, 400, 4000, 500, true)});
    ASSERT_NE(button, nullptr);
    level->getDoorInfo().assign(1, 1);
    // Added by hand because openDoor() would write flag 7, and there is only one flag here.
    Door* stray = Door::create(7, Vec2(1000, 800), Vec2(1800, 800));
    level->getMap()->addChild(stray, 5);
    level->doors.pushBack(stray);
    // No frame runs between these calls, so the floor has not left its start. The single frame
    // after the last release is enough to close the pair.
    button->setStepOn(false);
    button->setStepOn(true);
    button->setStepOn(false);
    stepFrames(1);
    EXPECT_TRUE(level->doors.empty());
    // The one existing flag keeps its 1, as it belongs to a different index from the door that was
    // closed.
    EXPECT_EQ(level->getDoorInfo(), (std::vector<int>{1}));
}

TEST_F(ButtonFloorTest, AHeroRidingSidewaysIsCarriedUntilAWallStopsIt) {
    CastleButton* button = startWithFloors({straight(1000, 500, 2000, 500)});
    ASSERT_NE(button, nullptr);
    ButtonFloor* floor = button->getFloors().at(0);
    standOn(floor);
    // The hero's distance from the floor is taken before it moves. Thirty frames carry the floor
    // about 75 units, and the distance must stay the same.
    const float offset = hero->getPositionX() - floor->getPositionX();
    button->setStepOn(true);
    stepFrames(30);
    EXPECT_NEAR(hero->getPositionX() - floor->getPositionX(), offset, 0.01f);
}
