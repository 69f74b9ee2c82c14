/*
 * Drives the dark cat boss through whole levels and checks its wake-up, fight start, random
 * decisions, shots, walks, flinches, return home and defeat. The fixture registers skeletons and
 * stone pictures in memory, starts a level with a physics floor, and brings the cat either onto
 * its stones or to the floor with a fresh decision timer. Decisions are made repeatable by seeding
 * the global random generator just before a draw, so nothing else may draw in between. Tests then
 * either set a status directly or step frames, and read the cat, its copy, its stones and the
 * level's lists. Tests with case tables build a new level for each case.
 */
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "EnemyTest.h"
#include "enemies/N00Cat.h"
#include "hero/MagicCard.h"
#include "nodes/Sprite.h"
#include "physics/PhysicsBody.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"

using engine::Size;
using engine::Vec2;

// Each cat's skeleton is a 150 by 250 box that carries the hero's animations and the
// dark cat's; the dark cat's "fire2" is shorter than the 1.5 s between its new copy and its
// jump. The ground has a physics floor, so the stones (150 by 150) come to rest on it.
class N00CatTest : public EnemyTest {
protected:
    // The lengths in seconds given to the animations in SetUp. Tests wait for these plus a small
    // margin, so changing one moves the moment at which the status is expected to change.
    static constexpr float kFire1 = 0.5f;
    static constexpr float kFire2 = 0.4f;
    static constexpr float kCry = 0.5f;
    static constexpr float kStone = 150;
    // Both where the cat is created and the home it returns to. It is close enough to the hero for
    // the fight to begin within the first frames.
    static constexpr float kHomeX = 1400;
    // The cat's left bound counted in map columns. The tests that need pixels multiply it by 200,
    // which gives 400.
    static constexpr float kLeftGidX = 2;

    void SetUp() override {
        EnemyTest::SetUp();
        engine::testing::SkeletonBuilder skeleton;
        // The region's centre is 125 above the root, half its height of 250, so the box stands on
        // the cat's position: feet at 0, head at 250.
        skeleton.bone("root").slot("body", "root", "body").region("body", "body", 150, 250, 0, 125);
        const struct {
            const char* name;
            float seconds;
        } animations[] = {{"stand", 1.0f},    {"walk", 0.6f},    {"jump", 0.6f},      {"fire1", kFire1},
                          {"fire2", kFire2},  {"cry", kCry},     {"walk_new", 0.5f},  {"run", 0.5f},
                          {"runcry", 0.5f},   {"runfire", 0.5f}, {"walk_hand", 0.5f}, {"fire1_new", 0.5f},
                          {"fire2_new", 0.5f}};
        for (const auto& animation : animations) {
            // Two equal keys, at 0 and at the end, move nothing; they only give the animation its
            // length. A cat therefore keeps the same box in whichever animation it plays.
            skeleton.animation(animation.name).translate("root", 0, 0, 0).translate("root", animation.seconds, 0, 0);
        }
        for (int type = 1; type <= 5; ++type) {
            // Type 1 gives "player/cat01/cat01", to which the skeleton and atlas endings are
            // added. All five types share one skeleton, so differences in size between them can
            // only come from the cat's own scale.
            const std::string path = "player/cat0" + std::to_string(type) + "/cat0" + std::to_string(type);
            skeleton.writeToMemory(path + ".json");
            skeleton.atlas().writeToMemory(path + ".atlas");
        }
        engine::testing::registerSpriteFrame("m0922.png", Size(kStone, kStone));
        engine::testing::registerSpriteFrame("m1002.png", Size(100, 100));
    }

    // The level with the dark cat made by the factory at (x, 201), its ground a physics floor.
    N00Cat* levelWithCat(float x = kHomeX) {
        startLevel({enemyAt("cat", x, 201, {{"leftGidX", number(kLeftGidX)}})});
        engine::Node* ground = engine::Node::create();
        // An edge box is centred on its node, so placing the node at half the width and half the
        // height puts the box's top edge exactly at kGroundTop, where the stones come to rest.
        engine::PhysicsBody* body = engine::PhysicsBody::createEdgeBox(Size(kColumns * kTile, kGroundTop));
        body->setContactTestBitmask(16);
        ground->setPhysicsBody(body);
        ground->setPosition(kColumns * kTile / 2, kGroundTop / 2);
        // The ground gets tag 1, the same tag the stones are expected to carry.
        level->getMap()->addChild(ground, 0, 1);
        // Null when the factory made no enemy or one of another class, so callers have to check
        // the result before using it.
        return level->enemies.empty() ? nullptr : dynamic_cast<N00Cat*>(level->enemies.at(0));
    }

    // Until the predicate holds, at most the given seconds; true when it does.
    bool stepUntil(const std::function<bool()>& done, float seconds) {
        // The predicate is tested before each frame, so nothing is stepped when it already holds.
        // It runs several times and must have no side effects.
        for (int i = 0; i < frames(seconds) && !done(); ++i) {
            stepFrames(1);
        }
        // Asked once more because the last permitted frame may be the one that made it true.
        return done();
    }

    // Up on its stones, where its first decision, drawing r, comes in the frame it lands.
    N00Cat* catOnItsStones(int r) {
        N00Cat* cat = levelWithCat();
        if (!cat || !stepUntil([cat]() { return cat->getStatus() == N00Cat::STATUS_JUMP_ON_STONE; }, 1.2f)) {
            return nullptr;
        }
        // Seeded only once the jump is under way, so that draws made while the level starts cannot
        // use up the chosen number.
        nextDraw(r);
        // Leaving the jump status means that the decision has been made, so the cat comes back
        // already shooting or jumping down, not standing.
        return stepUntil([cat]() { return cat->getStatus() != N00Cat::STATUS_JUMP_ON_STONE; }, 2.6f) ? cat : nullptr;
    }

    // In the fight but on the floor at home, two seconds from its next decision: its start is
    // cut short before the jump.
    N00Cat* catOnTheFloor() {
        N00Cat* cat = levelWithCat();
        if (!cat || !stepUntil([cat]() { return cat->getStatus() == N00Cat::STATUS_START; }, 0.1f)) {
            return nullptr;
        }
        // Stops the callbacks scheduled on the cat itself, which would otherwise carry its start
        // on to the jump onto the stones.
        cat->unscheduleAllCallbacks();
        cat->setStatus(N00Cat::STATUS_STAND);
        // Uses up whatever time the decision timer has gathered: 22 means a walk on the floor, and
        // the timer starts again from zero. The walk is then cancelled by the next line, before it
        // has moved the cat.
        decide(cat, 22);
        cat->setStatus(N00Cat::STATUS_STAND);
        return cat;
    }

    // The generator's next draw of randInt(0, 25) will be r.
    static void nextDraw(int r) {
        // Tries seeds until one gives r as its first draw modulo 25. The trial draw has advanced
        // the generator, so the found seed is set again. An r outside 0 to 24 would never be found
        // and the loop would not end.
        for (long seed = 1;; ++seed) {
            srand48(seed);
            if (lrand48() % 25 == r) {
                srand48(seed);
                return;
            }
        }
    }

    // Calls the cat's update by hand with the full two seconds, which makes the decision due at
    // once without stepping the rest of the level. The seed has to be set first, since the draw
    // happens inside move.
    void decide(N00Cat* cat, int r) {
        nextDraw(r);
        cat->move(2.0f);
    }

    // Aims at the middle of the box, so that the bullet strikes in the next frame wherever the cat
    // stands. It takes 45 points: 1050 becomes 1005.
    void hit(N00Cat* cat) {
        const engine::Rect box = cat->getBoundingBox();
        addBullet(Vec2(box.getMidX(), box.getMidY()), 0, 45);
    }

    // Beaten by one bullet; the bar runs out and the fade begins.
    void beat(N00Cat* cat) {
        // Exactly the damage of one bullet, so the hit brings the cat to zero.
        cat->hp = 45;
        hit(cat);
        stepSeconds(0.3f);
    }

    // Counts cards of every kind among the map's direct children; which spell a card holds is not
    // looked at.
    int cardsOnTheMap() const {
        int count = 0;
        for (engine::Node* child : level->getMap()->getChildren()) {
            count += dynamic_cast<MagicCard*>(child) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(N00CatTest, ItWakesNearTheScreenAndStartsTheFightOnlyWithinFourteenHundredFiftyPixels) {
    const float window = engine::Director::getInstance()->getWinSize().width;
    // Pairs one pixel apart around the two limits. The cat wakes at up to and including 150 pixels
    // beyond the window width, while the fight needs strictly less than 1450 pixels from the
    // hero's birth place: 1449 starts it, 1450 leaves the cat standing.
    const struct {
        float x;
        N00Cat::STATUS expected;
    } cases[] = {
        {window + 151, N00Cat::STATUS_WAIT},
        {window + 150, N00Cat::STATUS_STAND},
        {kBirthX + 1450, N00Cat::STATUS_STAND},
        {kBirthX + 1449, N00Cat::STATUS_START},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        N00Cat* cat = levelWithCat(c.x);
        ASSERT_NE(cat, nullptr);
        EXPECT_EQ(cat->getTag(), 23);
        EXPECT_EQ(cat->getDir(), N00Cat::DIR_LEFT);
        EXPECT_EQ(cat->getScaleX(), -1);
        EXPECT_EQ(cat->hp, 1050);
        // A few frames are enough for the cat to pass through waiting and standing to its start,
        // but far too few for it to reach the jump.
        stepFrames(3);
        EXPECT_EQ(cat->getStatus(), c.expected);
        EXPECT_EQ(cat->isBattleStarted(), c.expected == N00Cat::STATUS_START);
    }
}

TEST_F(N00CatTest, ItsStartLeavesACopyAtHomeCallsThreeStonesAndTheFirstDecisionFollowsTheJump) {
    N00Cat* cat = levelWithCat();
    ASSERT_NE(cat, nullptr);
    ASSERT_TRUE(stepUntil([cat]() { return cat->getStatus() == N00Cat::STATUS_START; }, 0.1f));
    engine::SkeletonNode* shadow = cat->getShadow();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getPosition(), Vec2(kHomeX, 201));
    EXPECT_EQ(shadow->getScaleX(), -1);
    EXPECT_EQ(shadow->getOpacity(), 150);
    EXPECT_EQ(shadow->getLocalZOrder(), 12);
    ASSERT_EQ(cat->getStones().size(), 3u);
    // The first stone's right side touches the cat's left side: 1400 - 75 - 75 = 1250 is its
    // centre, so it reaches from 1175 to 1325, and the cat's box begins at 1325.
    const float firstX = kHomeX - kStone / 2 - 75;
    // The second stone lies 170 further left at 1080, leaving a gap of 20. The third starts at
    // 1090, almost above the second and 170 higher, so it clears it by 20 and falls onto it.
    const Vec2 drops[] = {{firstX, 600}, {firstX - kStone - 20, 600}, {firstX - kStone - 10, 770}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::Sprite* stone = cat->getStones().at(i);
        EXPECT_EQ(stone->getPosition(), drops[i]);
        EXPECT_EQ(stone->getTag(), 1);
        EXPECT_EQ(stone->getLocalZOrder(), 14);
        EXPECT_TRUE(level->blocks.contains(stone));
        EXPECT_EQ(stone->getParent(), level->getMap());
    }

    // Together with the next step this brackets the jump: still starting after 0.9 s, jumping by
    // 1.05 s.
    stepSeconds(0.9f);
    EXPECT_EQ(cat->getStatus(), N00Cat::STATUS_START);
    stepSeconds(0.15f);
    EXPECT_EQ(cat->getStatus(), N00Cat::STATUS_JUMP_ON_STONE);
    EXPECT_TRUE(cat->isOnStones());
    // The first decision comes in the frame it lands, on the upper stone, which rests on the
    // second.
    nextDraw(8);
    ASSERT_TRUE(stepUntil([cat]() { return cat->getStatus() != N00Cat::STATUS_JUMP_ON_STONE; }, 2.6f));
    EXPECT_EQ(cat->getStatus(), N00Cat::STATUS_AIMED_SHOT);
    // The status before the shot is the stand, so landing passes through the stand before the
    // decision is taken in that same frame.
    EXPECT_EQ(cat->getPrevStatus(), N00Cat::STATUS_STAND);
    const engine::Sprite* top = cat->getStones().at(2);
    EXPECT_NEAR(cat->getPositionX(), top->getPositionX(), 1);
    // Resting bodies sink into each other a little.
    EXPECT_NEAR(cat->getPositionY(), kGroundTop + 2 * kStone, 8);
}

TEST_F(N00CatTest, EightOfItsTwentyFiveDrawsAreSpecialShotsTwelveAimedShotsAndFiveMoves) {
    // Takes the first and last draw of each range: 0 to 7 special shot, 8 to 19 aimed shot, 20 to
    // 24 a move. Place matters only for the moves, which are a jump down from the stones or a walk
    // on the floor.
    const struct {
        int r;
        bool onStones;
        N00Cat::STATUS expected;
        int shotTag;
    } cases[] = {
        {0, true, N00Cat::STATUS_SPECIAL_SHOT, 31},  {7, false, N00Cat::STATUS_SPECIAL_SHOT, 31},
        {8, true, N00Cat::STATUS_AIMED_SHOT, 30},    {19, false, N00Cat::STATUS_AIMED_SHOT, 30},
        {20, true, N00Cat::STATUS_JUMP_ON_FLOOR, 0}, {24, true, N00Cat::STATUS_JUMP_ON_FLOOR, 0},
        {20, false, N00Cat::STATUS_WALK, 0},         {24, false, N00Cat::STATUS_WALK, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r << (c.onStones ? " on the stones" : " on the floor"));
        N00Cat* cat = c.onStones ? catOnItsStones(c.r) : catOnTheFloor();
        ASSERT_NE(cat, nullptr);
        // On the stones the decision has already been made while landing; on the floor it is still
        // to come. 1.9 s must not yet bring it.
        if (!c.onStones) {
            cat->move(1.9f);
            ASSERT_EQ(cat->getStatus(), N00Cat::STATUS_STAND);
            decide(cat, c.r);
        }
        EXPECT_EQ(cat->getStatus(), c.expected);
        EXPECT_EQ(level->enemyBullets.size(), c.shotTag ? 1u : 0u);
        if (c.shotTag) {
            EXPECT_EQ(shotsTagged(c.shotTag), 1);
        }
        // The timer starts again: the next decision is two seconds away.
        cat->setStatus(N00Cat::STATUS_STAND);
        // On the floor, 1.9 s and 2.0 s have gone in before this, so a timer that kept its surplus
        // of 1.9 s would decide again here. It has to restart from zero.
        cat->move(1.9f);
        EXPECT_EQ(cat->getStatus(), N00Cat::STATUS_STAND);
    }
}

TEST_F(N00CatTest, ItsShotsFlyFromItsSideToTheMiddleOfTheHeroAndTurnItToFaceHim) {
    // The last column is the angle at which the shot's picture is drawn: the aimed shot's points
    // 45 degrees up, the special shot's lies flat.
    const struct {
        N00Cat::STATUS shot;
        int tag;
        int damage;
        float pictureDegrees;
    } cases[] = {
        {N00Cat::STATUS_AIMED_SHOT, 30, 40, 45},
        {N00Cat::STATUS_SPECIAL_SHOT, 31, 80, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        N00Cat* cat = catOnTheFloor();
        ASSERT_NE(cat, nullptr);
        // The status is set directly, so neither a draw nor the timer plays a part in these shots.
        // The distance of 1000 puts the hero clearly to the left.
        cat->setPositionX(hero->getPositionX() + 1000);
        cat->setStatus(c.shot);
        ASSERT_EQ(level->enemyBullets.size(), 1u);
        EnemyBullet* shot = level->enemyBullets.at(0);
        EXPECT_EQ(shot->getTag(), c.tag);
        EXPECT_EQ(shot->getLocalZOrder(), 14);
        EXPECT_EQ(shot->getEnemyBulletDamage(), c.damage);
        // 75 is half the cat's width; half the shot's width is added so that the shot's near edge
        // touches the cat's side. 137 is the height above its feet.
        const Vec2 from(cat->getPositionX() - 75 - shot->getContentSize().width / 2, cat->getPositionY() + 137);
        EXPECT_EQ(shot->getPosition(), from);
        const engine::Rect box = hero->getBoundingBox();
        const float angle = (Vec2(box.getMidX(), box.getMidY()) - from).getAngle();
        // Node rotation runs clockwise in degrees and the vector's angle counterclockwise in
        // radians, hence the subtraction. With the hero straight to the left the angle is 180
        // degrees, so an aimed shot is turned by 45 - 180 = -135.
        EXPECT_NEAR(shot->getRotation(), c.pictureDegrees - angle * 180 / 3.141592f, 1e-3);
        stepFrames(1);
        // Compares the path really flown in one frame with the aim, since a picture could be
        // turned correctly while the shot flies elsewhere.
        const Vec2 flown = shot->getPosition() - from;
        EXPECT_NEAR(std::atan2(flown.y, flown.x), angle, 1e-3);
        EXPECT_EQ(cat->getDir(), N00Cat::DIR_LEFT);

        // A hero behind it turns it round for the next shot.
        cat->setStatus(N00Cat::STATUS_STAND);
        cat->setPositionX(hero->getPositionX() - 1000);
        cat->setStatus(c.shot);
        EXPECT_EQ(cat->getDir(), N00Cat::DIR_RIGHT);
        // Facing right, the same distances are added instead of subtracted, so the shot leaves
        // from the other side.
        EXPECT_EQ(level->enemyBullets.back()->getPositionX(),
                  cat->getPositionX() + 75 + level->enemyBullets.back()->getContentSize().width / 2);
        // Its "fire1" ends in the stand.
        stepSeconds(kFire1 + 0.05f);
        EXPECT_EQ(cat->getStatus(), N00Cat::STATUS_STAND);
        EXPECT_EQ(cat->getPrevStatus(), c.shot);
    }
}

TEST_F(N00CatTest, EachCatTypeHasItsOwnScaleAimedShotAndSpecialShot) {
    const struct {
        int type;
        float scale;
        const char* aimedFrame;
        const char* specialFrame;
        int specialDamage;
    } cases[] = {
        {1, 0.85f, "cat0101.png", "x0900.png", 80}, {2, 1, "cat0201.png", "x1000.png", 80},
        {3, 1, "cat0301.png", "x1100.png", 90},     {4, 1, "cat0401.png", "x1200.png", 85},
        {5, 1, "cat0501.png", "x1300.png", 135},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The shot takes its size and name from a sprite frame, so both pictures are registered
        // before the cat fires.
        engine::testing::registerSpriteFrame(c.aimedFrame, Size(20, 20));
        engine::testing::registerSpriteFrame(c.specialFrame, Size(200, 60));
        startLevel();
        // Made directly instead of by the factory so that the type can be chosen. The arguments
        // are the type, the left bound of 400 in pixels and the home position.
        N00Cat* cat = addEnemy(N00Cat::create(c.type, kLeftGidX * 200, Vec2(kHomeX, 201)), Vec2(kHomeX, 201));
        ASSERT_NE(cat, nullptr);
        EXPECT_FLOAT_EQ(cat->getSkeleton()->getBoundingBox().size.height, 250 * c.scale);
        cat->setStatus(N00Cat::STATUS_AIMED_SHOT);
        cat->setStatus(N00Cat::STATUS_SPECIAL_SHOT);
        // No frame is stepped between the two statuses, so both shots are still listed, in the
        // order fired.
        ASSERT_EQ(level->enemyBullets.size(), 2u);
        EXPECT_EQ(level->enemyBullets.at(0)->getSpriteFrameName(), c.aimedFrame);
        EXPECT_EQ(level->enemyBullets.at(0)->getEnemyBulletDamage(), 40);
        EXPECT_EQ(level->enemyBullets.at(1)->getSpriteFrameName(), c.specialFrame);
        EXPECT_EQ(level->enemyBullets.at(1)->getEnemyBulletDamage(), c.specialDamage);
        // Its copy is drawn at its own scale.
        cat->setStatus(N00Cat::STATUS_START);
        // Setting the start status is enough to make the copy at once. For type 1 its height is
        // 250 * 0.85 = 212.5.
        ASSERT_NE(cat->getShadow(), nullptr);
        EXPECT_FLOAT_EQ(cat->getShadow()->getBoundingBox().size.height, 250 * c.scale);
    }
}

TEST_F(N00CatTest, ItsWalksGoLeftForTwoSecondsAndEndAtHomeAtItsBoundOrWhenItFacesRight) {
    // A full walk covers 700 pixels in two seconds, 350 a second. From 500 the bound at 400 is
    // reached after about 0.3 s and sends the cat home; facing right, it goes home without having
    // moved.
    const struct {
        const char* name;
        float startX;
        N00Cat::DIR facing;
        N00Cat::STATUS expected;
        float expectedX;
    } cases[] = {
        {"a walk", kHomeX, N00Cat::DIR_LEFT, N00Cat::STATUS_STAND, kHomeX - 700},
        {"at its bound", kLeftGidX * 200 + 100, N00Cat::DIR_LEFT, N00Cat::STATUS_RETURN_HOME, kLeftGidX * 200},
        {"facing right", kHomeX, N00Cat::DIR_RIGHT, N00Cat::STATUS_RETURN_HOME, kHomeX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        N00Cat* cat = catOnTheFloor();
        ASSERT_NE(cat, nullptr);
        cat->setPositionX(c.startX);
        cat->setDir(c.facing);
        decide(cat, 22);
        ASSERT_EQ(cat->getStatus(), N00Cat::STATUS_WALK);
        ASSERT_TRUE(stepUntil([cat]() { return cat->getStatus() != N00Cat::STATUS_WALK; }, 2.1f));
        EXPECT_EQ(cat->getStatus(), c.expected);
        EXPECT_EQ(cat->getDir(), N00Cat::DIR_LEFT);
        // The margin is the distance of one frame at 350 pixels a second plus one pixel, as the
        // walk may end a frame early or late.
        EXPECT_NEAR(cat->getPositionX(), c.expectedX, 350.0f / 60 + 1);
    }
}

TEST_F(N00CatTest, ACryGivesWayToWhatItWasDoingOrToTheStandAfterAShot) {
    const struct {
        const char* name;
        std::function<N00Cat*()> bringUp;
        N00Cat::STATUS expected;
    } cases[] = {
        {"standing before the fight",
         [this]() {
             // 1600 pixels from the hero's birth place is outside the 1450 at which the fight
             // starts, so the cat is awake but only standing.
             N00Cat* cat = levelWithCat(kBirthX + 1600);
             stepFrames(2);
             return cat;
         },
         N00Cat::STATUS_STAND},
        {"standing", [this]() { return catOnTheFloor(); }, N00Cat::STATUS_STAND},
        {"after an aimed shot",
         [this]() {
             N00Cat* cat = catOnTheFloor();
             cat->setStatus(N00Cat::STATUS_AIMED_SHOT);
             return cat;
         },
         N00Cat::STATUS_STAND},
        {"walking",
         [this]() {
             N00Cat* cat = catOnTheFloor();
             decide(cat, 22);
             return cat;
         },
         N00Cat::STATUS_WALK},
        {"jumping onto the stones",
         [this]() {
             N00Cat* cat = levelWithCat();
             stepUntil([cat]() { return cat->getStatus() == N00Cat::STATUS_JUMP_ON_STONE; }, 1.2f);
             return cat;
         },
         N00Cat::STATUS_JUMP_ON_STONE},
        {"going home",
         [this]() {
             N00Cat* cat = catOnTheFloor();
             cat->setDir(N00Cat::DIR_RIGHT);
             decide(cat, 22);
             // The walk begins facing right, and the next update, however short, turns it into the
             // return home.
             cat->move(0.01f);
             return cat;
         },
         N00Cat::STATUS_RETURN_HOME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        N00Cat* cat = c.bringUp();
        ASSERT_NE(cat, nullptr);
        hit(cat);
        stepFrames(1);
        EXPECT_EQ(cat->hp, 1005);
        EXPECT_EQ(cat->getStatus(), N00Cat::STATUS_CRY);
        // When the cry ends the cat goes back to the interrupted status. A shot is the exception:
        // it is not fired again and the cat stands.
        stepSeconds(kCry);
        EXPECT_EQ(cat->getStatus(), c.expected);
    }
}

TEST_F(N00CatTest, AStarVortexOnlyShakesItAndASecondOneDuringTheShakeAddsNothing) {
    N00Cat* cat = catOnTheFloor();
    ASSERT_NE(cat, nullptr);
    addSpecial(MagicSpecialBullet::TYPE_STAR, cat->getPosition() + Vec2(-200, 100));
    stepSeconds(0.5f);
    addSpecial(MagicSpecialBullet::TYPE_STAR, cat->getPosition() + Vec2(-200, 100));
    // 1.55 s after the first vortex the damage has not come; 0.1 s later it has, once: 1050 - 75 =
    // 975. A second vortex that restarted the shake would delay the loss, and one that added to it
    // would take 150.
    stepSeconds(1.05f);
    EXPECT_EQ(cat->hp, 1050);
    stepSeconds(0.1f);
    EXPECT_EQ(cat->hp, 975);
    EXPECT_TRUE(listed(cat));
    // It is neither shrunk nor taken off the enemy list, as something swallowed would be.
    EXPECT_EQ(cat->getScaleY(), 1);
}

TEST_F(N00CatTest, AShortCopyCallAtHomeKeepsItsNewCopyAndLeadsToTheJump) {
    N00Cat* cat = catOnTheFloor();
    ASSERT_NE(cat, nullptr);
    // Away from home, so that the return really changes its position.
    cat->setPositionX(kHomeX - 500);
    cat->setDir(N00Cat::DIR_RIGHT);
    decide(cat, 22);
    cat->move(0.01f);
    ASSERT_EQ(cat->getStatus(), N00Cat::STATUS_RETURN_HOME);
    stepSeconds(kFire2 + 0.05f);
    EXPECT_EQ(cat->getPosition(), Vec2(kHomeX, 201));
    // The copy left at the start is gone once the cat is back in its place; a new one is made
    // later.
    EXPECT_EQ(cat->getShadow(), nullptr);

    stepSeconds(2.0f);
    engine::SkeletonNode* copy = cat->getShadow();
    ASSERT_NE(copy, nullptr);
    stepSeconds(kFire2 + 0.05f);
    // The "fire2" of the copy call ends here, well before the jump. Its end must not remove or
    // replace the copy just made, which is why the pointer itself is compared.
    EXPECT_EQ(cat->getShadow(), copy);
    EXPECT_EQ(copy->getParent(), level->getMap());
    EXPECT_EQ(cat->getStatus(), N00Cat::STATUS_RETURN_HOME);
    // The two steps since the copy was seen add up to 1.55 s, just past the 1.5 s until the jump.
    stepSeconds(1.5f - kFire2);
    EXPECT_EQ(cat->getStatus(), N00Cat::STATUS_JUMP_ON_STONE);
    EXPECT_EQ(cat->getShadow(), copy);
}

TEST_F(N00CatTest, BeatenItDropsTheHourglassCardUnlessKnownAndTakesItsStonesAndCopyAway) {
    // The two flags act separately: a known hourglass spell suppresses only the card, and an owned
    // tip 26 suppresses only tip 29.
    const struct {
        bool hourglassKnown;
        bool chainRead;
        int cards;
        int tips;
    } cases[] = {
        {false, false, 1, 1},
        {true, false, 0, 1},
        {false, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hourglassKnown << c.chainRead);
        N00Cat* cat = catOnItsStones(8);
        ASSERT_NE(cat, nullptr);
        // The user outlasts the levels within this test, so each case has to clear what the one
        // before it gave him.
        user()->masteredMagics.clear();
        if (c.hourglassKnown) {
            user()->masteredMagics.push_back(Global::MAGIC_HOURGLASS);
        }
        user()->ownedTips = {1};
        if (c.chainRead) {
            user()->ownedTips.push_back(26);
        }
        // Keeps the cat alive after it leaves the map, since its status and parent are read
        // afterwards. The copy is retained for the same reason, and both are released at the end
        // of the case.
        cat->retain();
        // A list of its own, so the stones can still be checked after the cat has given them up.
        const engine::Vector<engine::Sprite*> stones = cat->getStones();
        engine::SkeletonNode* copy = cat->getShadow();
        copy->retain();
        beat(cat);
        EXPECT_FALSE(listed(cat));
        EXPECT_EQ(cat->getStatus(), N00Cat::STATUS_DEAD);
        EXPECT_EQ(cardsOnTheMap(), c.cards);
        EXPECT_EQ(level->getGoldCount(), 0);
        // During the fade the stones still count as blocks; they go only with the cat.
        for (engine::Sprite* stone : stones) {
            EXPECT_TRUE(level->blocks.contains(stone));
        }

        stepSeconds(1.05f);
        EXPECT_EQ(cat->getParent(), nullptr);
        EXPECT_EQ(copy->getParent(), nullptr);
        for (engine::Sprite* stone : stones) {
            EXPECT_FALSE(level->blocks.contains(stone));
            EXPECT_EQ(stone->getParent(), nullptr);
        }
        EXPECT_EQ(tipsShown(29), c.tips);
        copy->release();
        cat->release();
    }
}
