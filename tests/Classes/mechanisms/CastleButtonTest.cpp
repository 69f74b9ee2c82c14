/*
 * Checks when a plate button in a floor or wall counts as pressed, how its plate moves, and what a
 * press or release passes on to the floor tied to it. A test builds a level with one button and
 * one floor, puts a presser at a chosen coordinate and calls the button's update by hand. A press
 * takes two updates: the first moves the plate to the presser, the second finds the plate near
 * enough to the base. Loops that build several levels swap in an empty scene after a case, so the
 * old level is gone before the next.
 */
#include <algorithm>
#include <string>

#include "MechanismTest.h"
#include "audio/AudioEngine.h"
#include "hud/DialogLabel.h"
#include "mechanisms/ButtonFloor.h"
#include "mechanisms/CastleButton.h"
#include "scene/Director.h"
#include "testing/AudioCalls.h"

using engine::Node;
using engine::Rect;
using engine::Vec2;
using engine::testing::playCount;
using engine::testing::TmxBuilder;

namespace {

// An up button at (3000, 200): its base reaches up to y 240 and its plate rests above, to 280.
const float kButtonX = 3000;
const float kBaseTop = 240;
const float kRestTop = 280;
// A left button at (3000, 600): its base spans x 2960 to 3000, its resting plate 2920 to 2960.
const float kWallY = 600;
const float kWallRestLeft = 2920;

}  // namespace

// The tests drive a button frame by frame through its own update, with nothing else moving.
class CastleButtonTest : public MechanismTest {
protected:
    // Returns null when the level or its button could not be made, so callers assert on the result
    // before using it. The button and the floor are both given "1", and the tests then reach that
    // floor as getFloors().at(0). The floor travels along x 4000, 1000 px away from the button, so
    // it cannot touch the plate itself.
    CastleButton* startWithButton(const std::string& dir, const std::string& pressedByFloors = "false") {
        const float y = dir == "up" ? 200 : kWallY;
        startLevel(4, [&](TmxBuilder& builder) {
            builder.objectGroup("buttonFloor");
            addObject(builder, "1", "button", kButtonX, y, {{"dir", dir}, {"isEffectByMoveFloor", pressedByFloors}});
            addObject(builder, "1", "floor", 0, 0,
                      {{"path", "floor.png"},
                       {"startX", "4000"},
                       {"startY", "400"},
                       {"endX", "4000"},
                       {"endY", "900"},
                       {"moveTime", "1"}});
        });
        CastleButton* button = level ? childOf<CastleButton>() : nullptr;
        if (button) {
            // Without this the frame loop would update the button too, and the two steps of a
            // press could not be told apart.
            button->unscheduleUpdate();
        }
        return button;
    }

    // The hero with its feet at y above the floor button.
    void heroFeetAt(float y) { hero->setPosition(kButtonX, y); }
    // The hero with its right side at x beside the wall button.
    void heroRightAt(float x) { hero->setPosition(x - hero->getBoundingBox().size.width / 2, kWallY - 100); }

    // The plate's position is relative to the button, so the two are added to get map coordinates,
    // the ones the constants above are in. The sum is taken as the plate's centre.
    static Rect plateOf(const CastleButton* button) {
        const Node* plate = button->getPlateSp();
        const Vec2 at = button->getPosition() + plate->getPosition();
        const engine::Size& size = plate->getContentSize();
        if (button->getDir() == CastleButton::DIR_UP || button->getDir() == CastleButton::DIR_DOWN) {
            return Rect(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
        }
        // On a wall the plate is turned by a quarter while its content size stays that of the
        // unturned picture, so width and height change places.
        return Rect(at.x - size.height / 2, at.y - size.width / 2, size.height, size.width);
    }
};

// The limit is inclusive: feet at 249 and 250 press the button, while feet at 251 leave the plate
// 11 px from the base and do not.
TEST_F(CastleButtonTest, TheHeroPressesAFloorButtonByPushingThePlateToWithin10PxOfTheBase) {
    struct {
        float feet;
        bool pressed;
    } cases[] = {{kBaseTop + 9, true}, {kBaseTop + 10, true}, {kBaseTop + 11, false}};
    for (const auto& c : cases) {
        CastleButton* button = startWithButton("up");
        ASSERT_NE(button, nullptr);
        heroFeetAt(c.feet);
        button->update(kFrame);
        // The plate already lies at the hero's feet here, but the press is found only on the next
        // update, even for the two cases that end pressed.
        EXPECT_FALSE(button->isStepOnButton()) << c.feet;
        EXPECT_FLOAT_EQ(plateOf(button).getMaxY(), c.feet);
        button->update(kFrame);
        EXPECT_EQ(button->isStepOnButton(), c.pressed) << c.feet;
        EXPECT_EQ(button->getFloors().at(0)->isStepOnMoving, c.pressed) << c.feet;
        runScene(engine::Scene::create());
        stepFrames(1);
    }
}

// Release has another limit than press. Feet at 245 press the button; at 275 the hero is far past
// the 10 px limit but still inside the resting plate's place, which ends at 280, so the button
// stays pressed. Only at 281 does it let go.
TEST_F(CastleButtonTest, ThePlateFollowsTheHeroOffAndSnapsBackOnceNothingTouchesItsRestPlace) {
    CastleButton* button = startWithButton("up");
    ASSERT_NE(button, nullptr);
    heroFeetAt(kBaseTop + 5);
    button->update(kFrame);
    button->update(kFrame);
    ASSERT_TRUE(button->isStepOnButton());
    heroFeetAt(kRestTop - 5);
    button->update(kFrame);
    EXPECT_TRUE(button->isStepOnButton());
    EXPECT_FLOAT_EQ(plateOf(button).getMaxY(), kRestTop - 5);
    heroFeetAt(kRestTop + 1);
    button->update(kFrame);
    EXPECT_FALSE(button->isStepOnButton());
    EXPECT_FLOAT_EQ(plateOf(button).getMaxY(), kRestTop);
    EXPECT_TRUE(button->getFloors().at(0)->isNotStepOnMoving);
}

// A right side at 2955 leaves the wall plate 5 px from its base at 2960, which presses it. Backing
// off to 2916, 4 px short of the resting plate, still holds it, and 2914 releases it. The floor
// button gets no such margin: feet at 284, also 4 px clear, release it.
TEST_F(CastleButtonTest, OnlyWallButtonsFeelAPresserUpTo5PxBeyondTheirRestingPlate) {
    CastleButton* wall = startWithButton("left");
    ASSERT_NE(wall, nullptr);
    heroRightAt(kWallRestLeft + 35);
    wall->update(kFrame);
    wall->update(kFrame);
    ASSERT_TRUE(wall->isStepOnButton());
    heroRightAt(kWallRestLeft - 4);
    wall->update(kFrame);
    EXPECT_TRUE(wall->isStepOnButton());
    heroRightAt(kWallRestLeft - 6);
    wall->update(kFrame);
    EXPECT_FALSE(wall->isStepOnButton());

    CastleButton* floor = startWithButton("up");
    ASSERT_NE(floor, nullptr);
    heroFeetAt(kBaseTop + 5);
    floor->update(kFrame);
    floor->update(kFrame);
    ASSERT_TRUE(floor->isStepOnButton());
    heroFeetAt(kRestTop + 4);
    floor->update(kFrame);
    EXPECT_FALSE(floor->isStepOnButton());
}

// With the flag "true" a node in level->blocks presses, unless its name is "castleButton", and
// stones are ignored. With "false" it is the other way round. The pressers sit at y 245, where the
// hero would press too, so only their kind decides.
TEST_F(CastleButtonTest, TheButtonsFlagChoosesWhetherSolidNodesOrStonesPressBesidesTheHero) {
    struct {
        const char* flag;
        const char* presser;
        bool pressed;
    } cases[] = {{"true", "block", true},
                 {"true", "castleButton", false},
                 {"true", "stone", false},
                 {"false", "stone", true},
                 {"false", "block", false}};
    for (const auto& c : cases) {
        CastleButton* button = startWithButton("up", c.flag);
        ASSERT_NE(button, nullptr);
        Node* presser = nullptr;
        if (std::string(c.presser) == "stone") {
            presser = addStone(kButtonX, kBaseTop + 5);
        } else {
            presser = Node::create();
            presser->setContentSize(engine::Size(100, 100));
            presser->setName(c.presser);
            level->getMap()->addChild(presser);
            presser->setPosition(kButtonX - 50, kBaseTop + 5);
            // Being a child of the map is not enough for this case: the node stands for a solid
            // one, so it also goes into the level's list of blocks.
            level->blocks.pushBack(presser);
        }
        button->update(kFrame);
        button->update(kFrame);
        EXPECT_EQ(button->isStepOnButton(), c.pressed) << c.flag << " " << c.presser;
        runScene(engine::Scene::create());
        stepFrames(1);
    }
}

TEST_F(CastleButtonTest, APressPlaysItsSoundsOnceAndASecondPressDoesNothing) {
    CastleButton* button = startWithButton("up");
    ASSERT_NE(button, nullptr);
    // Starting the level may have logged calls of its own, so the log is emptied before the
    // presses are counted.
    engine::AudioEngine::getInstance()->clearCallLog();
    button->setStepOn(true);
    button->setStepOn(true);
    EXPECT_EQ(playCount("sound/s074.mp3"), 1);
    EXPECT_EQ(playCount("sound/s027.mp3"), 1);
    EXPECT_NE(button->getFloors().at(0)->stepOnSoundId, 0u);

    // With effects switched off the release adds no second s027, yet the floor is still told to
    // move back: the setting silences the sound and not the mechanism.
    user()->setPlayEffectMusic(false);
    button->setStepOn(false);
    EXPECT_EQ(playCount("sound/s027.mp3"), 1);
    EXPECT_TRUE(button->getFloors().at(0)->isNotStepOnMoving);
}

TEST_F(CastleButtonTest, TheFirstPressShowsTipFortyOneWhileItIsNotOwned) {
    // Counts dialog panels on the running scene. The test compares the count before and after the
    // press, so panels the level opened by itself do not matter.
    auto panels = [] {
        int count = 0;
        for (Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            count += dynamic_cast<DialogLabel*>(child) != nullptr ? 1 : 0;
        }
        return count;
    };
    // The unowned case has to come first, because the 41 pushed for the second one stays in the
    // profile.
    for (bool owned : {false, true}) {
        if (owned) {
            user()->ownedTips.push_back(41);
        }
        CastleButton* button = startWithButton("up");
        ASSERT_NE(button, nullptr);
        const int before = panels();
        button->setStepOn(true);
        EXPECT_EQ(panels() - before, owned ? 0 : 1) << owned;
        runScene(engine::Scene::create());
        stepFrames(1);
    }
}
