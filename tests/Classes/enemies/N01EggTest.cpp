/*
 * Checks what an egg enemy does when it wakes, is hit, is beaten or is swallowed, and what comes
 * out of it. The fixture sets the user's map and level, starts that level and steps one frame so
 * that the egg is awake and jumping. Tests then beat it with one strong bullet or pull it in with
 * a star vortex, and read the hatchling from the end of the enemy list, or the cards and tips. The
 * outcome depends on the map, the level, the egg's type and its appear number together.
 */
#include "EnemyTest.h"
#include "enemies/N01Egg.h"
#include "enemies/N07FlyDragon.h"
#include "enemies/N13Bat.h"
#include "hero/MagicCard.h"
#include "skeleton/SkeletonNode.h"

using engine::Vec2;

class N01EggTest : public EnemyTest {
protected:
    // The level of (map, level), with the egg awake and jumping.
    N01Egg* startWithEgg(int mapId, int levelId, int type, int appear = 0, const std::string& jump = "left") {
        // The user's map and level are set before the level starts, and the same numbers go to
        // startLevel, so that both agree when the egg asks where it is.
        user()->setPlayMapId(mapId);
        user()->setPlayLevelId(levelId);
        startLevel({}, mapId, levelId);
        N01Egg* egg = addEnemy(N01Egg::create(type, jump, appear), Vec2(1500, 201));
        stepFrames(1);
        return egg;
    }

    // The point is taken from the egg's present box, because the box moves with the jump. The
    // damage of 100 is more than an egg's points, so one hit is enough.
    void beat(N01Egg* egg) {
        addBullet(egg->getBoundingBox().origin + Vec2(70, 60), 0, 100);
        stepFrames(1);
    }

    int cardsOnMap() const {
        int count = 0;
        for (engine::Node* child : level->getMap()->getChildren()) {
            count += dynamic_cast<MagicCard*>(child) ? 1 : 0;
        }
        return count;
    }

    // A hatchling is added at the end of the list. Null when the list is empty or its last enemy
    // is of another class.
    template <class T>
    T* lastListed() const {
        return level->enemies.empty() ? nullptr : dynamic_cast<T*>(level->enemies.back());
    }
};

TEST_F(N01EggTest, OnMapNineABeatenEggHatchesByItsType) {
    for (int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        N01Egg* egg = startWithEgg(9, 1, type);
        // The egg is still asked for its visibility and parent after it has been beaten, so it is
        // kept alive until the end of the pass.
        egg->retain();
        beat(egg);
        EXPECT_FALSE(listed(egg));
        stepSeconds(0.3f);
        EXPECT_FALSE(egg->isVisible());
        EXPECT_EQ(level->getGoldCount(), type == 0 ? 2 : 3);
        if (type == 1) {
            EXPECT_TRUE(level->enemies.empty());
            // Type 1 hatches nothing, and its hidden egg is still on the map at this moment.
            EXPECT_NE(egg->getParent(), nullptr);
        } else if (type == 0) {
            N13Bat* bat = lastListed<N13Bat>();
            ASSERT_NE(bat, nullptr);
            EXPECT_TRUE(bat->hatching);
            EXPECT_EQ(bat->getStatus(), N13Bat::STATUS_HUNT);
            EXPECT_EQ(bat->getTag(), -1);
            EXPECT_EQ(bat->maxHp, 70);
            // The time needed for 1500 pixels at 450 a second, about 3.33 s; by then the bat has
            // finished hatching and the egg is gone.
            stepSeconds(1500 / 450.0f);
            EXPECT_FALSE(bat->hatching);
            EXPECT_GE(bat->getPositionY(), 1000);
            EXPECT_LT(bat->getPositionY(), 1310);
            EXPECT_EQ(egg->getParent(), nullptr);
        } else {
            N07FlyDragon* dragon = lastListed<N07FlyDragon>();
            ASSERT_NE(dragon, nullptr);
            EXPECT_TRUE(dragon->hatching);
            EXPECT_EQ(dragon->getTag(), 25);
            EXPECT_EQ(dragon->getStatus(), N07FlyDragon::STATUS_FLY);
            stepSeconds(0.25f);
            EXPECT_FALSE(dragon->hatching);
            // The dragon's hatching is short and ends 45 above the egg's place, at 246.
            EXPECT_FLOAT_EQ(dragon->getPositionY(), 201 + 45);
            EXPECT_EQ(egg->getParent(), nullptr);
        }
        egg->release();
    }
}

TEST_F(N01EggTest, TheFirstLevelsTeachTipFourAndDropTheSeedAndDoorCards) {
    struct Case {
        int level;
        int appear;
        bool swallowed;
        int tips;
        int cards;
    };
    // On level 1 the appear number decides: 1 shows the tip, 2 drops a card, 0 does nothing. Level
    // 3 drops its card even with 0, and level 2 ignores a 1 that would show the tip on level 1.
    const Case cases[] = {
        {1, 1, false, 1, 0}, {1, 2, false, 0, 1}, {1, 0, false, 0, 0},
        {3, 0, false, 0, 1}, {3, 0, true, 0, 1},  {2, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.appear << " " << c.swallowed);
        N01Egg* egg = startWithEgg(1, c.level, 0, c.appear);
        egg->retain();
        if (c.swallowed) {
            addSpecial(MagicSpecialBullet::TYPE_STAR, egg->getPosition() + Vec2(0, 300));
            stepFrames(1);
            EXPECT_EQ(egg->getStatus(), N01Egg::STATUS_ABSORBED);
            // A swallowed egg gives its card as soon as it is absorbed; the count is repeated
            // below to show that no second one follows.
            EXPECT_EQ(cardsOnMap(), c.cards);
        } else {
            beat(egg);
            stepSeconds(0.3f);
            EXPECT_EQ(egg->getStatus(), N01Egg::STATUS_DEAD);
        }
        EXPECT_EQ(tipsShown(4), c.tips);
        EXPECT_EQ(cardsOnMap(), c.cards);
        egg->release();
    }

    // Tip 4 and the seed spell, once had, are not taught again.
    user()->ownedTips.push_back(4);
    user()->masteredMagics.push_back(Global::MAGIC_SEED);
    // The same two eggs that gave a tip and a card above now give neither.
    for (int appear : {1, 2}) {
        N01Egg* egg = startWithEgg(1, 1, 0, appear);
        beat(egg);
        stepSeconds(0.3f);
        EXPECT_EQ(tipsShown(4), 0);
        EXPECT_EQ(cardsOnMap(), 0);
    }
}

TEST_F(N01EggTest, ItsJumpIsChosenOnceOnWaking) {
    struct Case {
        const char* jumpType;
        std::vector<std::string> animations;
    };
    const Case cases[] = {
        {"stayBack", {"jump stay back"}},
        {"left", {"jump left"}},
        {"right", {"jump right"}},
        {"random", {"jump left", "jump right"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jumpType);
        N01Egg* egg = startWithEgg(2, 1, 1, 0, c.jumpType);
        ASSERT_EQ(egg->getStatus(), N01Egg::STATUS_JUMP);
        engine::TrackEntry* entry = egg->getSkeleton()->getCurrent(0);
        ASSERT_NE(entry, nullptr);
        const std::string chosen = entry->getAnimationName();
        EXPECT_NE(std::find(c.animations.begin(), c.animations.end(), chosen), c.animations.end()) << chosen;
        // Long enough for the jump to repeat, so a random egg that drew again on each jump could
        // be caught changing sides.
        stepSeconds(3);
        EXPECT_EQ(egg->getSkeleton()->getCurrent(0)->getAnimationName(), chosen);
    }
}

TEST_F(N01EggTest, ItsHitBoxAndBarFollowTheJumpingEgg) {
    N01Egg* egg = startWithEgg(2, 1, 2);
    // Stops in the middle of the jump, where the skeleton's box differs from the one at rest.
    stepSeconds(0.4f);
    const engine::Rect skeletonBox = egg->getSkeleton()->getBoundingBox();
    EXPECT_EQ(egg->getBoundingBox().origin, egg->getPosition() + skeletonBox.origin);
    EXPECT_EQ(egg->getBoundingBox().size, skeletonBox.size);
    addBullet(egg->getBoundingBox().origin + Vec2(70, 60), 0, 10);
    stepFrames(1);
    EXPECT_EQ(egg->hp, 60);
    // Read again because the egg has moved on by a frame since the first box. The bar is placed in
    // the egg's own coordinates, so the egg's position is not added.
    const engine::Rect now = egg->getSkeleton()->getBoundingBox();
    EXPECT_EQ(egg->getHpBar()->getPosition(), Vec2(now.getMidX(), now.getMaxY() + 30));
}

TEST_F(N01EggTest, AHatchingOutlivesAnEggTakenAwayMeanwhile) {
    N01Egg* egg = startWithEgg(9, 1, 0);
    beat(egg);
    stepSeconds(0.3f);
    N13Bat* bat = lastListed<N13Bat>();
    ASSERT_NE(bat, nullptr);
    // Nothing retains the egg here, so it may be freed at this point and must not be used
    // afterwards. The bat has to finish its hatching without it.
    egg->removeFromParent();
    stepSeconds(1500 / 450.0f);
    EXPECT_FALSE(bat->hatching);
}
