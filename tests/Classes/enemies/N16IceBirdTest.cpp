/*
 * Flies an ice bird through a running level and checks when it drops its balls, what touching it
 * costs, and how a star bullet shakes or swallows it. A test starts the level first, because the
 * bird is added to that level. The waits then stop just before and just after a change of status,
 * so a timer that runs early fails as surely as one that runs late.
 */
#include "EnemyTest.h"
#include "enemies/N16IceBird.h"
#include "skeleton/SkeletonNode.h"

using engine::Vec2;

class N16IceBirdTest : public EnemyTest {
protected:
    N16IceBird* addBird(const Vec2& at, int type = 0) {
        N16IceBird* bird = addEnemy(N16IceBird::create(type, at.x - 2000, at.x), at);
        if (bird) {
            bird->setTag(29);
        }
        stepFrames(1);
        return bird;
    }

    // One frame of flight at 120 px a second and 60 frames a second, 2 px, which is the tolerance
    // for a position read after a wait.
    static constexpr float kStep = 120.0f / 60;
};

TEST_F(N16IceBirdTest, ItDropsItsFirstBallAfterThreeSecondsOfFlightThatCagesTheHero) {
    startLevel();
    const float heroX = hero->getPositionX();
    // After 3 s at 120 px a second the bird has flown 360 of these 370 px. The ball starts 10 px
    // left of the bird, so it falls straight onto the hero.
    N16IceBird* bird = addBird(Vec2(heroX + 370, 1000));
    stepSeconds(2.95f);
    EXPECT_EQ(bird->getStatus(), N16IceBird::STATUS_FLY);
    EXPECT_NEAR(bird->getPositionX(), heroX + 370 - 2.95f * 120, kStep);
    stepSeconds(0.1f);
    ASSERT_EQ(bird->getStatus(), N16IceBird::STATUS_ATTACK);
    const float interval = bird->getAttackInterval();
    EXPECT_TRUE(interval == 2 || interval == 3 || interval == 4) << interval;
    const float x = bird->getPositionX();
    stepSeconds(kBirdFire / 2);
    EXPECT_FLOAT_EQ(bird->getPositionX(), x);
    ASSERT_EQ(shotsTagged(14), 1);
    EnemyBullet* ball = level->enemyBullets.back();
    EXPECT_EQ(ball->getEnemyBulletDamage(), 10);
    EXPECT_FLOAT_EQ(ball->getPositionX(), x - 10);
    EXPECT_GT(ball->getScale(), 0.5f);
    EXPECT_LT(ball->getScale(), 1);
    EXPECT_EQ(playCount("sound/s030.mp3"), 1);
    const int hp = hero->getHp();
    stepSeconds(0.8f);
    EXPECT_EQ(hero->getHp(), hp - 10);
    EXPECT_GT(hero->getImpisonTime(), 1.5f);
    EXPECT_EQ(shotsTagged(14), 0);
    // Back in flight, the next drop comes after the drawn interval.
    EXPECT_EQ(bird->getStatus(), N16IceBird::STATUS_FLY);
    // Part of the 0.8 s waited above was already flight, so less than the drawn interval is left.
    stepSeconds(interval - 0.7f);
    EXPECT_EQ(bird->getStatus(), N16IceBird::STATUS_FLY);
    stepSeconds(0.2f);
    EXPECT_EQ(bird->getStatus(), N16IceBird::STATUS_ATTACK);
}

TEST_F(N16IceBirdTest, ItsLaterIntervalsReachTwoAndFourSeconds) {
    for (const int interval : {2, 4}) {
        SCOPED_TRACE(interval);
        startLevel();
        // The draw is arranged before the bird exists, so its first attack gets the wanted
        // interval and not a random one.
        drawOnReseed(2, 5, interval);
        N16IceBird* bird = addBird(Vec2(hero->getPositionX() + 370, 1000));
        stepSeconds(3.05f);
        ASSERT_EQ(bird->getStatus(), N16IceBird::STATUS_ATTACK);
        EXPECT_FLOAT_EQ(bird->getAttackInterval(), static_cast<float>(interval));
        // Back in flight after its drop, it drops again once the interval has flown.
        stepSeconds(kBirdFire);
        ASSERT_EQ(bird->getStatus(), N16IceBird::STATUS_FLY);
        stepSeconds(interval - 0.25f);
        EXPECT_EQ(bird->getStatus(), N16IceBird::STATUS_FLY);
        stepSeconds(0.1f);
        EXPECT_EQ(bird->getStatus(), N16IceBird::STATUS_ATTACK);
    }
}

TEST_F(N16IceBirdTest, EitherTypeHurtsAndPaysAndFarBehindItLeavesTheLevel) {
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        startLevel();
        N16IceBird* bird = addBird(Vec2(1500, 1000), type);
        EXPECT_EQ(bird->attack, 65);
        EXPECT_EQ(bird->gold, 15);
        EXPECT_EQ(bird->maxHp, type == 0 ? 205 : 320);
        const int hp = hero->getHp();
        bird->setPosition(hero->getPosition() + Vec2(0, 100));
        stepFrames(1);
        EXPECT_EQ(hero->getHp(), hp - 65);
        EXPECT_FALSE(bird->getCatTouch());
    }

    // addBird would step a frame before returning, and this bird has to be retained before the
    // frame that removes it.
    const Vec2 behind(-2048 - 291, 1000);
    N16IceBird* far = addEnemy(N16IceBird::create(0, behind.x - 2000, behind.x), behind);
    far->setTag(29);
    far->retain();
    stepFrames(1);
    EXPECT_EQ(far->getParent(), nullptr);
    EXPECT_FALSE(listed(far));
    far->release();
}

TEST_F(N16IceBirdTest, AStrongStarSwallowsItAndAWeakOneShakesIt) {
    startLevel();
    N16IceBird* bird = addBird(Vec2(1500, 1000));
    addSpecial(MagicSpecialBullet::TYPE_STAR, Vec2(1500, 700));
    stepFrames(1);
    // 75 is less than 205: a shake, then the damage.
    EXPECT_EQ(bird->getStatus(), N16IceBird::STATUS_FLY);
    stepSeconds(1.7f);
    EXPECT_EQ(bird->hp, 205 - 75);
    EXPECT_FLOAT_EQ(bird->getHpBar()->getPositionY(), 155);

    startLevel();
    bird = addBird(Vec2(1500, 1000));
    // Equal to the star's 75, the edge at which the bird is swallowed and no longer just shaken.
    bird->hp = 75;
    // Swallowed while it drops a ball, it still lets the ball go and stays held.
    bird->setStatus(N16IceBird::STATUS_ATTACK);
    addSpecial(MagicSpecialBullet::TYPE_STAR, bird->getPosition());
    stepFrames(1);
    EXPECT_EQ(bird->getStatus(), N16IceBird::STATUS_ABSORBED);
    // The drop ends within this wait, and its end must not put the bird back into flight.
    stepSeconds(kBirdFire + 0.1f);
    EXPECT_EQ(playCount("sound/s030.mp3"), 1);
    EXPECT_EQ(bird->getStatus(), N16IceBird::STATUS_ABSORBED);
    stepSeconds(1);
    EXPECT_EQ(level->getGoldCount(), 15);
}
