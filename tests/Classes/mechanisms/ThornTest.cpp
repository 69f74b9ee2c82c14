/*
 * Tests a thorned ceiling that shakes, falls, rests and rises while the hero is within a stretch
 * of columns, and the harm its thorns do on contact. makeSpellLevel has to run before addCeiling,
 * which needs the level and its map. The movement tests use a thorn box at kClearY, so that no
 * blow interferes. The damage tests name a stretch far from the hero, so the ceiling stays up and
 * contact alone is measured.
 */
#include <string>

#include "../hero/MagicTest.h"
#include "core/GameConstants.h"
#include "mechanisms/Thorn.h"
#include "physics/PhysicsBody.h"
#include "testing/RegisterResources.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

ValueMap box(const char* type, int x, int y, int width, int height) {
    return {
        {"type", Value(type)}, {"x", Value(x)}, {"y", Value(y)}, {"width", Value(width)}, {"height", Value(height)}};
}

ValueMap stretch(int fromColumn, int toColumn) {
    return {{"type", Value("thornInfo")}, {"startGidX", Value(fromColumn)}, {"endGidX", Value(toColumn)}};
}

}  // namespace

// The spell level with a ceiling of one block and one thorn box; the hero stands at x 300 on
// y 129 and is 140 x 240 px. A box placed 400 px below the hero touches it while the ceiling
// is up.
class ThornTest : public MagicTest {
protected:
    void SetUp() override {
        MagicTest::SetUp();
        engine::testing::registerSpriteFrame("moon1.png", engine::Size(200, 40));
        engine::testing::registerSpriteFrame("moon2.png", engine::Size(200, 40));
        engine::testing::registerAnimation(ANIM_MOON_EFFECT, {"moon1.png", "moon2.png"}, 0.1f);
    }

    // A box's height on the map is its own y plus the ceiling's, which is 400 when raised and 0 at
    // rest. kTouchingY is -221, so the raised box spans 179 to 279, within the hero's 129 to 369.
    // kClearY is 429, which is above the hero's head even when the ceiling is down.
    Thorn* addCeiling(int fromColumn, int toColumn, int thornY) {
        ValueVector objects{Value(box("floor", 1000, 600, 400, 100)), Value(box("thorn", 250, thornY, 100, 100)),
                            Value(stretch(fromColumn, toColumn))};
        Thorn* ceiling = Thorn::create(objects, nullptr, level);
        if (ceiling) {
            map()->addChild(ceiling, 7, 53);
            ceiling->setPosition(0, 400);
        }
        return ceiling;
    }

    // A thorn box that, raised, overlaps the hero.
    static constexpr int kTouchingY = 129 - 400 + 50;
    // A thorn box that, raised, stays clear above the hero.
    static constexpr int kClearY = 129 + 300;
};

TEST_F(ThornTest, BoxesJoinTheirListsAsStaticFloorsAndTheStretchIsInColumnsOf200) {
    makeSpellLevel();
    // The level may hold blocks of its own, so the test compares the growth of the list and takes
    // the last entry as the ceiling's.
    const size_t blocksBefore = level->blocks.size();
    Thorn* ceiling = addCeiling(3, 7, kClearY);
    ASSERT_NE(ceiling, nullptr);
    // Column 3 starts at 3 * 200 = 600, and the end column 7 gives 7 * 200 = 1400.
    EXPECT_FLOAT_EQ(ceiling->getStartX(), 600);
    EXPECT_FLOAT_EQ(ceiling->getEndX(), 1400);
    ASSERT_EQ(level->thorns.size(), 1u);
    ASSERT_EQ(level->blocks.size(), blocksBefore + 1);
    engine::Node* block = level->blocks.back();
    engine::Sprite* thorn = level->thorns.at(0);
    EXPECT_EQ(block->getParent(), ceiling);
    // Boxes are given by their corner but nodes are placed by their centre: 1000 + 400 / 2 and 600
    // + 100 / 2.
    EXPECT_EQ(block->getPosition(), Vec2(1200, 650));
    EXPECT_EQ(thorn->getPosition(), Vec2(300, kClearY + 50));
    for (engine::Node* node : {block, static_cast<engine::Node*>(thorn)}) {
        EXPECT_EQ(node->getTag(), 1);
        EXPECT_EQ(node->getLocalZOrder(), 10);
        ASSERT_NE(node->getPhysicsBody(), nullptr);
        EXPECT_FALSE(node->getPhysicsBody()->isDynamic());
        EXPECT_EQ(node->getPhysicsBody()->getContactTestBitmask(), 16);
    }
}

// One pass is 6.4 s: shaking 0.4 s, falling 2 s, resting 0.5 s, rising 1.5 s and waiting 2 s.
TEST_F(ThornTest, RestsOnlyBetweenTheFallAndTheRiseOfEachPass) {
    makeSpellLevel();
    Thorn* ceiling = addCeiling(0, 5, kClearY);
    // The ceiling notices where the hero is during a frame, so one has to pass before isActive can
    // be asked.
    stepFrames(1);
    ASSERT_TRUE(ceiling->isActive());
    struct Sample {
        float at;
        bool resting;
    };
    // The first rest runs from 0.4 + 2 = 2.4 s to 2.9 s, and the second one 6.4 s later, from 8.8
    // s to 9.3 s. Most samples sit 0.05 s to either side of these edges.
    const Sample samples[] = {{0.3f, false}, {2.35f, false}, {2.45f, true}, {2.85f, true}, {2.95f, false},
                              {6.3f, false}, {8.85f, true},  {8.95f, true}, {9.35f, false}};
    float now = 0;
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.at);
        // Sample times count from the start while stepSeconds takes a difference, so the samples
        // must stay in ascending order.
        stepSeconds(sample.at - now);
        now = sample.at;
        EXPECT_EQ(ceiling->isArriveButtom(), sample.resting);
        if (sample.resting) {
            EXPECT_NEAR(ceiling->getPositionY(), 0, 0.01f);
        }
    }
}

TEST_F(ThornTest, LeavingTheStretchPutsTheCeilingUpAtOnceAndReentryShakesAgain) {
    Cat* hero = makeSpellLevel();
    Thorn* ceiling = addCeiling(1, 5, kClearY);
    // Columns 1 to 5 span x 200 to 1000 with both ends included: 1000 is inside here, 1001 is
    // outside below, and 200 is inside again.
    hero->setPositionX(1000);
    stepFrames(1);
    ASSERT_TRUE(ceiling->isActive());
    stepSeconds(1.0f);
    EXPECT_LT(ceiling->getPositionY(), 390);
    hero->setPositionX(1001);
    stepFrames(1);
    EXPECT_FALSE(ceiling->isActive());
    EXPECT_EQ(ceiling->getPosition(), Vec2(0, 400));
    // Half a second more shows that the movement was stopped too, and that the ceiling was not
    // just moved up for one frame.
    stepSeconds(0.5f);
    EXPECT_EQ(ceiling->getPosition(), Vec2(0, 400));

    hero->setPositionX(200);
    stepFrames(1);
    EXPECT_TRUE(ceiling->isActive());
    // This falls within the 0.4 s shake, which dips by less than 10 px. A pass resumed from where
    // it broke off would already be far lower.
    stepSeconds(0.05f);
    EXPECT_LT(ceiling->getPositionY(), 400);
    EXPECT_GT(ceiling->getPositionY(), 390);
}

// Put back up from its rest, the ceiling no longer lets the cat-head spell through.
TEST_F(ThornTest, LeavingDuringTheRestEndsTheRest) {
    Cat* hero = makeSpellLevel();
    Thorn* ceiling = addCeiling(0, 5, kClearY);
    stepFrames(1);
    // 2.6 s lies inside the rest from 2.4 s to 2.9 s.
    stepSeconds(2.6f);
    ASSERT_TRUE(ceiling->isArriveButtom());
    // The stretch ends at 5 * 200 = 1000, so 1100 is outside it.
    hero->setPositionX(1100);
    stepFrames(1);
    EXPECT_FALSE(ceiling->isArriveButtom());
    stepSeconds(1.0f);
    EXPECT_FALSE(ceiling->isArriveButtom());
}

TEST_F(ThornTest, OneContactCostsFiftyHitPointsOnceUntilTheHeroIsClearForAFrame) {
    Cat* hero = makeSpellLevel();
    // Columns 10 to 12 start at x 2000 and the hero stands at 300, so the ceiling never sets off.
    addCeiling(10, 12, kTouchingY);
    const int full = hero->getHp();
    stepFrames(1);
    EXPECT_EQ(hero->getHp(), full - 50);
    stepSeconds(1.0f);
    EXPECT_EQ(hero->getHp(), full - 50);
    EXPECT_EQ(childrenShowing(map(), "m2003.png"), 0);

    // The thorn box covers x 250 to 350. One frame at 1000 ends the contact, and coming back
    // counts as a new one that costs another 50.
    hero->setPositionX(1000);
    stepFrames(1);
    hero->setPositionX(300);
    stepFrames(1);
    EXPECT_EQ(hero->getHp(), full - 100);
}

TEST_F(ThornTest, AGliderTakesTheBlowAndNoHitPointsAreLostWhileTheContactLasts) {
    Cat* hero = makeSpellLevel();
    engine::Sprite* glider = engine::Sprite::createWithSpriteFrameName("x0800.png");
    // The flag, the pointer and the child node are set together by hand, because the glider is not
    // picked up through play here.
    hero->hasGuilder = true;
    hero->guilder = glider;
    hero->addChild(glider);
    glider->setPosition(0, 140);
    addCeiling(10, 12, kTouchingY);
    const int full = hero->getHp();
    stepFrames(1);
    // The blow lands in the first frame. A second later the glider is gone and the hero still
    // touches the thorns, but the same contact neither plays the sound again nor costs hit points.
    EXPECT_EQ(playCount("sound/s013.mp3"), 1);
    stepSeconds(1.0f);
    EXPECT_EQ(hero->getGuilder(), nullptr);
    EXPECT_EQ(hero->getHp(), full);
    EXPECT_EQ(playCount("sound/s013.mp3"), 1);
}
