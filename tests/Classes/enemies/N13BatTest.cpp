#include "EnemyTest.h"
#include "enemies/N13Bat.h"
#include "skeleton/SkeletonNode.h"

using engine::Vec2;

class N13BatTest : public EnemyTest {
protected:
    // Awake and hunting after one frame.
    N13Bat* addBat(const Vec2& at, int type = 0) {
        N13Bat* bat = addEnemy(N13Bat::create(type, at), at);
        stepFrames(1);
        return bat;
    }

    std::vector<N13Bat*> bats() const {
        std::vector<N13Bat*> found;
        for (Enemy* enemy : level->enemies) {
            if (auto* bat = dynamic_cast<N13Bat*>(enemy)) {
                found.push_back(bat);
            }
        }
        return found;
    }

    static constexpr float kHunt = 450.0f / 60;
};

TEST_F(N13BatTest, ABulletWeakerThanTheBatSplitsItIntoBatsWithFullHitPoints) {
    struct Case {
        int type;
        int damage;
        size_t batsAfter;
        float spread;
    };
    const Case cases[] = {{0, 45, 2, 200}, {1, 69, 2, 200}, {3, 45, 3, 300}, {0, 70, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.damage);
        startLevel();
        N13Bat* bat = addBat(Vec2(1500, 1000), c.type);
        bat->retain();
        addBullet(bat->getPosition() + Vec2(0, 80), 0, c.damage);
        stepFrames(1);
        if (c.batsAfter == 0) {
            EXPECT_FALSE(listed(bat));
            EXPECT_EQ(bat->hp, 0);
            bat->release();
            continue;
        }
        EXPECT_EQ(bat->hp, bat->maxHp);
        EXPECT_FALSE(bat->isVisible());
        EXPECT_TRUE(bat->isSplitting());
        EXPECT_TRUE(hero->normalBullets.empty());
        EXPECT_EQ(playCount("sound/s062.mp3"), 1);
        const Vec2 held = bat->getPosition();
        // Hidden, it neither moves nor can be hit.
        addBullet(bat->getPosition() + Vec2(0, 80), 0, 200);
        stepSeconds(kBatBurst - 0.1f);
        EXPECT_EQ(bat->getPosition(), held);
        EXPECT_EQ(bat->hp, bat->maxHp);
        hero->normalBullets.clear();
        while (bats().size() == 1) {
            stepFrames(1);
        }
        const std::vector<N13Bat*> split = bats();
        ASSERT_EQ(split.size(), c.batsAfter);
        EXPECT_TRUE(bat->isVisible());
        // They start to the two sides of the hit point (and at it, for a third), one frame of
        // flight ago, fly out to spots at the home height, then hunt.
        const float hitX = split[0]->getPositionX() + c.spread;
        EXPECT_NEAR(split[1]->getPositionX(), hitX + c.spread, 24);
        if (c.batsAfter == 3) {
            EXPECT_NEAR(split[2]->getPositionX(), hitX, 24);
        }
        for (N13Bat* one : split) {
            EXPECT_EQ(one->hp, one->maxHp);
            EXPECT_EQ(one->getLocalZOrder(), 12);
            EXPECT_EQ(one->getStatus(), N13Bat::STATUS_SPLIT);
        }
        // Each flies out to a spot on its own side, from half the spread to twice it away, or
        // within 200 px of the hit point for a third, at the home height; then it hunts. hitX is
        // known to a frame of flight, and a hunting bat may have flown a frame more.
        const float lows[] = {-2 * c.spread, c.spread / 2, -200};
        const float highs[] = {-c.spread / 2, 2 * c.spread, 200};
        std::vector<bool> arrived(split.size(), false);
        for (int frame = 0; frame < frames(0.65f); ++frame) {
            stepFrames(1);
            for (size_t i = 0; i < split.size(); ++i) {
                if (arrived[i] || split[i]->getStatus() != N13Bat::STATUS_HUNT) {
                    continue;
                }
                SCOPED_TRACE(i);
                arrived[i] = true;
                EXPECT_GE(split[i]->getPositionX(), hitX + lows[i] - 20);
                EXPECT_LE(split[i]->getPositionX(), hitX + highs[i] + 20);
            }
        }
        for (N13Bat* one : split) {
            EXPECT_EQ(one->getStatus(), N13Bat::STATUS_HUNT);
            EXPECT_NEAR(one->getPositionY(), 1000, 1);
        }
        bat->release();
    }
}

TEST_F(N13BatTest, ABoltNearByHurtsItWithoutBeingUsedUp) {
    startLevel();
    N13Bat* bat = addBat(Vec2(1500, 1000));
    bat->retain();
    MagicSpecialBullet* bolt = addSpecial(MagicSpecialBullet::TYPE_LIGHTNING, Vec2(1500, 1290));
    ASSERT_FALSE(bolt->getBoundingBox().intersectsRect(bat->getBoundingBox()));
    stepFrames(1);
    EXPECT_FALSE(listed(bat));
    EXPECT_TRUE(hero->specialBullets.contains(bolt));
    bat->release();

    startLevel();
    N13Bat* far = addBat(Vec2(1500, 1000));
    addSpecial(MagicSpecialBullet::TYPE_LIGHTNING, Vec2(1500, 1310));
    stepFrames(1);
    EXPECT_EQ(far->hp, far->maxHp);
}

TEST_F(N13BatTest, ItSweepsToAndFroAcrossTheHeroAndSwoopsWhenDue) {
    startLevel();
    const float heroX = hero->getPositionX();
    N13Bat* bat = addBat(Vec2(heroX + 300, 1000));
    bat->setDir(N13Bat::DIR_RIGHT);
    // Within 500 px it keeps its way, away from the hero, until it is beyond that.
    stepFrames(1);
    EXPECT_FLOAT_EQ(bat->getPositionX(), heroX + 300 + kHunt);
    stepSeconds(200 / 450.0f);
    EXPECT_EQ(bat->getDir(), N13Bat::DIR_LEFT);
    EXPECT_LT(bat->getPositionX(), heroX + 510);

    // Flying back over the hero, the swoop falls due at 3 s.
    stepSeconds(3 - 200 / 450.0f - 2.0f / 60 - 0.1f);
    EXPECT_EQ(bat->getStatus(), N13Bat::STATUS_HUNT);
    stepSeconds(0.15f);
    ASSERT_EQ(bat->getStatus(), N13Bat::STATUS_SWOOP);
    const float interval = bat->getSwoopInterval();
    EXPECT_TRUE(interval == 2 || interval == 3 || interval == 4) << interval;
    const engine::Rect heroBox = hero->getBoundingBox();
    float lowest = bat->getPositionY();
    for (int i = 0; i < 240 && bat->getStatus() == N13Bat::STATUS_SWOOP; ++i) {
        stepFrames(1);
        lowest = std::min(lowest, bat->getPositionY());
    }
    EXPECT_NEAR(lowest, heroBox.getMaxY() - 140, 5);
    EXPECT_EQ(bat->getStatus(), N13Bat::STATUS_HUNT);
    EXPECT_NEAR(bat->getPositionY(), 1000, 0.5f);
}

TEST_F(N13BatTest, AStarSwallowsIt) {
    startLevel();
    N13Bat* bat = addBat(Vec2(1500, 1000));
    addSpecial(MagicSpecialBullet::TYPE_STAR, Vec2(1500, 600));
    stepFrames(1);
    EXPECT_EQ(bat->getStatus(), N13Bat::STATUS_ABSORBED);
    EXPECT_FLOAT_EQ(bat->getSkeleton()->getTimeScale(), 0);
    stepSeconds(2);
    EXPECT_TRUE(bats().empty());
    EXPECT_EQ(level->getGoldCount(), 10);
}

TEST_F(N13BatTest, ABurstOutlivesABatTakenAwayMidSplit) {
    startLevel();
    N13Bat* bat = addBat(Vec2(1500, 1000));
    addBullet(bat->getPosition() + Vec2(0, 80), 0, 45);
    stepFrames(1);
    ASSERT_TRUE(bat->isSplitting());
    level->removeEnemyFromVector(bat);
    bat->removeFromParent();
    stepSeconds(kBatBurst + 0.1f);
    EXPECT_TRUE(bats().empty());
}
