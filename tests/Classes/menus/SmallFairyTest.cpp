/*
 * Follows a fairy made of two copies of one skeleton that take turns: one stands, flies off and is
 * hidden, and the other appears where the flight ended. The skeleton is built in memory with a
 * plain 40 by 60 body and straight flights, so end positions can be worked out by hand. The tests
 * set the first copy standing and step frames until the visible copy changes.
 */
#include "menus/SmallFairy.h"

#include <gtest/gtest.h>

#include <string>

#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/TrackEntry.h"
#include "testing/EngineTest.h"
#include "testing/SkeletonBuilder.h"

using engine::SkeletonNode;

namespace {

// Each flight carries the body 200 to the right in 1 s.
constexpr float kFlightDistance = 200;

}  // namespace

class SmallFairyTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::testing::SkeletonBuilder skeleton;
        skeleton.bone("root").slot("body", "root", "body").region("body", "body", 40, 60);
        // Both keys hold the same angle, so standing lasts 0.5 s a round without moving the body,
        // and its box stays put.
        skeleton.animation("stand").rotate("root", 0, 0).rotate("root", 0.5f, 0);
        // The six flights are alike, so it does not matter to the tests which of them the fairy
        // picks.
        for (int k = 1; k <= 6; ++k) {
            skeleton.animation("fly" + std::to_string(k))
                .translate("root", 0, 0, 0)
                .translate("root", 1, kFlightDistance, 0);
        }
        // Skeleton and atlas must be in place under these paths before a fairy is created.
        skeleton.writeToMemory("npc/n00/n00.json");
        skeleton.atlas().writeToMemory("npc/n00/n00.atlas");
    }

    SmallFairy* addFairy(float x, float y) {
        SmallFairy* fairy = SmallFairy::create();
        // An ASSERT cannot be used in a function that returns a value, so this is an EXPECT.
        EXPECT_NE(fairy, nullptr);
        fairy->setPosition(x, y);
        scene()->addChild(fairy);
        return fairy;
    }

    // An empty track has no entry; the empty name then simply fails the comparison instead of
    // crashing the test.
    static std::string current(SkeletonNode* skeleton) {
        engine::TrackEntry* entry = skeleton->getCurrent(0);
        return entry ? entry->getAnimationName() : "";
    }
};

TEST_F(SmallFairyTest, ANewFairyShowsOnlyItsFirstSkeletonAndRelaysAfterTheFlight) {
    SmallFairy* fairy = addFairy(600, 700);
    SkeletonNode* first = fairy->getSmallFairy1();
    SkeletonNode* second = fairy->getSmallFairy2();
    EXPECT_EQ(first->getOpacity(), 255);
    // The second copy is there from the start and hidden by its opacity alone.
    EXPECT_EQ(second->getOpacity(), 0);
    fairy->setStatus(first, SmallFairy::STATUS_STAND);
    EXPECT_EQ(current(first), "stand");

    // At most 6 s standing, then a flight of 1 s.
    for (int frame = 0; frame < 60 * 8 && fairy->getVisibleFairy() == 1; ++frame) {
        stepFrames(1);
        if (fairy->getStatus(first) == SmallFairy::STATUS_FLY) {
            // A match at position 0 means the name starts with "fly", whichever of the six flights
            // was picked.
            EXPECT_EQ(current(first).rfind("fly", 0), 0u);
        }
    }
    ASSERT_EQ(fairy->getVisibleFairy(), 2);
    EXPECT_EQ(fairy->getStatus(first), SmallFairy::STATUS_IDLE);
    EXPECT_EQ(fairy->getStatus(second), SmallFairy::STATUS_STAND);
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_EQ(current(second), "stand");
    EXPECT_EQ(fairy->getDir(second), fairy->getDir(first));
    // The second copy must have been moved from the origin to where the first one ended.
    EXPECT_NE(second->getPosition(), engine::Vec2::ZERO);
}

// The body is 40 x 60 on its bone, so a flight ends with the first copy's box 180 to 220 out
// along its facing and from -30 to 30 up; the second copy takes over 77 right of and 5 above that
// box's lower left corner.
TEST_F(SmallFairyTest, TheSecondCopyTakesOverAtTheFlightsEndBox) {
    SmallFairy* fairy = addFairy(600, 700);
    SkeletonNode* first = fairy->getSmallFairy1();
    SkeletonNode* second = fairy->getSmallFairy2();
    fairy->setStatus(first, SmallFairy::STATUS_STAND);
    for (int frame = 0; frame < 60 * 8 && fairy->getVisibleFairy() == 1; ++frame) {
        stepFrames(1);
    }
    ASSERT_EQ(fairy->getVisibleFairy(), 2);
    // Facing right, the box starts at 200 - 20 = 180 and the second copy stands at 257. Facing
    // left, it starts at -200 - 20 = -220 and the copy stands at -143.
    const float boxLeft = fairy->getDir(first) == SmallFairy::DIR_RIGHT ? kFlightDistance - 20 : -kFlightDistance - 20;
    EXPECT_NEAR(second->getPositionX(), boxLeft + 77, 0.01f);
    EXPECT_NEAR(second->getPositionY(), -30 + 5, 0.01f);
    // The facing is held in the sign of the horizontal scale, so equal scales mean that the second
    // copy looks the same way.
    EXPECT_FLOAT_EQ(second->getScaleX(), first->getScaleX());
}

TEST_F(SmallFairyTest, SettingTheSameStatusOrDirectionChangesNothing) {
    SmallFairy* fairy = addFairy(600, 700);
    SkeletonNode* first = fairy->getSmallFairy1();
    fairy->setStatus(first, SmallFairy::STATUS_STAND);
    // Kept to compare by address: starting the animation again would put another entry on the
    // track.
    engine::TrackEntry* standing = first->getCurrent(0);
    stepFrames(10);
    fairy->setStatus(first, SmallFairy::STATUS_STAND);
    EXPECT_EQ(first->getCurrent(0), standing);

    // The 2 is a mark. Setting the direction the copy already has must leave it alone, while a
    // real change overwrites it with -1.
    first->setScaleX(2);
    fairy->setDir(first, SmallFairy::DIR_RIGHT);
    EXPECT_FLOAT_EQ(first->getScaleX(), 2);
    fairy->setDir(first, SmallFairy::DIR_LEFT);
    EXPECT_FLOAT_EQ(first->getScaleX(), -1);
}

TEST_F(SmallFairyTest, AStandingFairyWhollyOutOfTheWindowTurnsTowardIt) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The body reaches 20 to either side of the position. At -500 it spans -520 to -480, outside
    // on the left; at -20 it spans -40 to 0 and still touches the window's edge.
    const struct {
        float x;
        bool out;
        int dir;
    } cases[] = {
        {-500, true, SmallFairy::DIR_RIGHT},
        {window.width + 500, true, SmallFairy::DIR_LEFT},
        // The box's right edge still touches the window.
        {-20, false, SmallFairy::DIR_RIGHT},
    };
    for (const auto& c : cases) {
        SmallFairy* fairy = addFairy(c.x, 700);
        SkeletonNode* first = fairy->getSmallFairy1();
        fairy->setStatus(first, SmallFairy::STATUS_STAND);
        EXPECT_EQ(fairy->isOutOfWindow(), c.out) << c.x;
        // Whether the fairy is out can be asked at once, but it turns during a frame, so one has
        // to pass before the direction is read.
        stepFrames(1);
        EXPECT_EQ(fairy->getDir(first), c.dir) << c.x;
        fairy->removeFromParent();
    }
}
