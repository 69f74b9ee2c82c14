/*
 * Puts the big dragon through its choice of moves, its three attacks, its hit box, its spoken
 * lines and its departure. The skeletons are made up with known animation lengths, so each wait
 * can be worked out from the constants of the fixture. Most tests set a status or call an attack
 * directly and then look for the resulting shot, animation or speech bubble. The dialogue tests
 * also depend on the user's current map and owned tips, which have to be set before the level
 * starts.
 */
#include <cmath>

#include "EnemyTest.h"
#include "core/GameConstants.h"
#include "enemies/FireBullet.h"
#include "enemies/N18BigDragon.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/TrackEntry.h"

using engine::Size;
using engine::Vec2;

// The dragon is a 700 by 600 box on its origin. Its attacks fire their events at mid-time.
class N18BigDragonTest : public EnemyTest {
protected:
    static constexpr float kAttack = 1.0f;
    static constexpr float kJump = 0.4f;
    static constexpr float kFlyGo = 0.6f;
    static constexpr float kHeight = 600;

    void SetUp() override {
        EnemyTest::SetUp();
        // Both skeletons get the same animations and lengths, so the waits below hold whichever of
        // them a dragon loads.
        for (const char* key : {"npc/n18/n18", "npc/n1866/n1866"}) {
            writeSkeleton(key, 700, kHeight,
                          {{"stand", 1.5f, {}},
                           {"speak", 1.0f, {}},
                           {"standfire", kAttack, {"s008"}},
                           {"standfire2", kAttack, {"s016"}},
                           {"jump", kJump, {"s020"}},
                           {"flystand", 1.0f, {}},
                           {"flyup", 1.0f, {}},
                           {"flyfire", kAttack, {"s005"}},
                           {"flydown", 0.4f, {}},
                           {"flygo", kFlyGo, {}}});
        }
        for (const char* frame : {"x1600.png", "x1601.png", "x1602.png", "x1800.png", "n1800.png"}) {
            engine::testing::registerSpriteFrame(frame, Size(100, 100));
        }
        registerAnimation(ANIM_N18_WIND, {"x1800.png", "x1801.png"}, Size(100, 100), 0.12f);
    }

    // On the screen, 1500 px right of the hero; awake after one frame.
    N18BigDragon* addDragon(int type = 0, float y = 201) {
        // At 1500 px the dragon is still too far from the hero to start its introduction line, so
        // a test can bring the hero closer when it wants the line.
        N18BigDragon* dragon = addEnemy(N18BigDragon::create(type), Vec2(hero->getPositionX() + 1500, y));
        dragon->setTag(23);
        stepFrames(1);
        return dragon;
    }

    std::string playing(const N18BigDragon* dragon) const {
        const engine::TrackEntry* entry = dragon->getSkeleton()->getCurrent(0);
        // An empty track gives an empty name, so a comparison fails cleanly and no null entry is
        // read.
        return entry ? entry->getAnimationName() : "";
    }

    EnemyBullet* lastShot(int tag) const {
        // Walks from the newest shot to the oldest, because the fireball test adds several shots
        // with the same tag and wants the one just made. The decrement inside the condition lets
        // the unsigned index stop at zero without wrapping.
        for (size_t i = level->enemyBullets.size(); i-- > 0;) {
            if (level->enemyBullets.at(i)->getTag() == tag) {
                return level->enemyBullets.at(i);
            }
        }
        return nullptr;
    }

    // The fire column is looked up among the map's children, while the other shots are found in
    // the level's bullet list. The result is null when no child has the tag or when that child is
    // of another class.
    FireBullet* column() const { return dynamic_cast<FireBullet*>(level->getMap()->getChildByTag(15)); }

    // Hit points fall by a bullet's damage in the frame after it is shot into the body.
    void shoot(const N18BigDragon* dragon, int damage) {
        // The body stands on its origin, so half its height up is the middle of the hit box, out
        // of reach of rounding at the edges.
        addBullet(dragon->getPosition() + Vec2(0, kHeight / 2), 0, damage);
        stepFrames(1);
    }

    // Looks for an open speech bubble with this text among the dragon's children and returns null
    // if there is none. Other children, such as plain sprites, fail the cast and are passed over.
    DialogLabel* bubbleOf(const N18BigDragon* dragon, int textId) const {
        for (engine::Node* child : dragon->getChildren()) {
            auto* bubble = dynamic_cast<DialogLabel*>(child);
            if (bubble && bubble->getTextId() == textId) {
                return bubble;
            }
        }
        return nullptr;
    }
};

TEST_F(N18BigDragonTest, EachDrawPicksTheNextMoveByItsTable) {
    using S = N18BigDragon::STATUS;
    // The choosing functions take the draw as an argument, so their tables can be checked without
    // a level and without chance. The draws are the first and last of each range. From the ground,
    // for example, 0 to 3 fly up and 4 to 10 hover, while STANDFIRE2 owns two separate ranges, 11
    // to 12 and 23 to 32.
    const struct {
        S (*choose)(int);
        int draw;
        S status;
    } cases[] = {
        {N18BigDragon::chooseFromGround, 0, S::STATUS_FLY_UP},
        {N18BigDragon::chooseFromGround, 3, S::STATUS_FLY_UP},
        {N18BigDragon::chooseFromGround, 4, S::STATUS_HOVER},
        {N18BigDragon::chooseFromGround, 10, S::STATUS_HOVER},
        {N18BigDragon::chooseFromGround, 11, S::STATUS_STANDFIRE2},
        {N18BigDragon::chooseFromGround, 12, S::STATUS_STANDFIRE2},
        {N18BigDragon::chooseFromGround, 13, S::STATUS_STANDFIRE},
        {N18BigDragon::chooseFromGround, 22, S::STATUS_STANDFIRE},
        {N18BigDragon::chooseFromGround, 23, S::STATUS_STANDFIRE2},
        {N18BigDragon::chooseFromGround, 32, S::STATUS_STANDFIRE2},
        {N18BigDragon::chooseFromHover, 0, S::STATUS_FLY_UP},
        {N18BigDragon::chooseFromHover, 4, S::STATUS_FLY_UP},
        {N18BigDragon::chooseFromHover, 5, S::STATUS_FLYFIRE},
        {N18BigDragon::chooseFromHover, 10, S::STATUS_FLYFIRE},
        {N18BigDragon::chooseFromHover, 11, S::STATUS_GROUND},
        {N18BigDragon::chooseFromHover, 19, S::STATUS_GROUND},
        {N18BigDragon::chooseFromFlyUp, 0, S::STATUS_HOVER},
        {N18BigDragon::chooseFromFlyUp, 4, S::STATUS_HOVER},
        {N18BigDragon::chooseFromFlyUp, 5, S::STATUS_FLYFIRE},
        {N18BigDragon::chooseFromFlyUp, 12, S::STATUS_FLYFIRE},
        {N18BigDragon::chooseFromFlyUp, 13, S::STATUS_GROUND},
        {N18BigDragon::chooseFromFlyUp, 19, S::STATUS_GROUND},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.choose(c.draw), c.status) << c.draw;
    }
}

TEST_F(N18BigDragonTest, ItChoosesEveryTwoSecondsOnTheGroundAndEverySecondInTheAir) {
    startLevel();
    N18BigDragon* dragon = addDragon();
    ASSERT_EQ(dragon->getStatus(), N18BigDragon::STATUS_GROUND);
    stepSeconds(1.95f);
    EXPECT_EQ(dragon->getStatus(), N18BigDragon::STATUS_GROUND);
    stepSeconds(0.1f);
    // The move itself is random, but no draw checked in the table above leads from the ground back
    // to the ground, so it is enough that the status changed. The same holds for hovering below.
    EXPECT_NE(dragon->getStatus(), N18BigDragon::STATUS_GROUND);

    dragon->setStatus(N18BigDragon::STATUS_HOVER);
    stepSeconds(0.95f);
    EXPECT_EQ(dragon->getStatus(), N18BigDragon::STATUS_HOVER);
    stepSeconds(0.1f);
    EXPECT_NE(dragon->getStatus(), N18BigDragon::STATUS_HOVER);
}

TEST_F(N18BigDragonTest, TakingOffJumpsFromTheGroundAndLandingFliesDown) {
    startLevel();
    N18BigDragon* dragon = addDragon();
    // The animation depends on the status being left as well as on the new one. From the ground
    // the dragon needs "jump" before "flyup", and coming down from hovering it starts with
    // "flydown", so the order of these calls matters.
    dragon->setStatus(N18BigDragon::STATUS_FLY_UP);
    EXPECT_EQ(playing(dragon), "jump");
    // The jump's sound event fires at 0.2 s and its end comes at 0.4 s, so at 0.45 s both the
    // sound and the change to "flyup" are due.
    stepSeconds(kJump + 0.05f);
    EXPECT_EQ(playing(dragon), "flyup");
    EXPECT_EQ(playCount("sound/s020.mp3"), 1);
    dragon->setStatus(N18BigDragon::STATUS_HOVER);
    EXPECT_EQ(playing(dragon), "flystand");
    dragon->setStatus(N18BigDragon::STATUS_GROUND);
    EXPECT_EQ(playing(dragon), "flydown");
}

TEST_F(N18BigDragonTest, ItsAttacksComeFromItsAnimationsAndHandBackTheStatusAtTheirEnd) {
    const struct {
        N18BigDragon::STATUS attack;
        int shotTag;
        N18BigDragon::STATUS after;
    } cases[] = {{N18BigDragon::STATUS_STANDFIRE, 15, N18BigDragon::STATUS_GROUND},
                 {N18BigDragon::STATUS_STANDFIRE2, 16, N18BigDragon::STATUS_GROUND},
                 {N18BigDragon::STATUS_FLYFIRE, 17, N18BigDragon::STATUS_HOVER}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attack);
        startLevel();
        N18BigDragon* dragon = addDragon(0, 500);
        dragon->setStatus(c.attack);
        // The event comes at 0.5 s and the attack ends at 1 s. At 0.55 s the shot is out while the
        // attack still runs, and the second wait reaches 1.05 s, past its end.
        stepSeconds(kAttack / 2 + 0.05f);
        if (c.shotTag == 15) {
            EXPECT_NE(column(), nullptr);
        } else {
            EXPECT_NE(lastShot(c.shotTag), nullptr);
        }
        stepSeconds(kAttack / 2);
        EXPECT_EQ(dragon->getStatus(), c.after);
    }
}

TEST_F(N18BigDragonTest, TheFireColumnStandsBesideItsMouthWithTheDamageOfItsType) {
    const int damages[] = {80, 90};
    for (int type = 0; type < 2; ++type) {
        SCOPED_TRACE(type);
        startLevel();
        N18BigDragon* dragon = addDragon(type);
        // Called directly, without the animation, so the column can be measured in its starting
        // place before a frame has passed.
        dragon->addFire();
        FireBullet* fire = column();
        ASSERT_NE(fire, nullptr);
        EXPECT_EQ(fire->getPosition(), dragon->getPosition() + Vec2(-200, 510));
        EXPECT_FLOAT_EQ(fire->getRotation(), 28);
        EXPECT_EQ(fire->getLocalZOrder(), 7);
        EXPECT_EQ(fire->getEnemyBulletDamage(), damages[type]);
        EXPECT_EQ(playCount("sound/s008.mp3"), 1);
    }
}

TEST_F(N18BigDragonTest, TheWindSweepsLeftAcrossTwoWindowsInThreeSeconds) {
    const int damages[] = {75, 80};
    for (int type = 0; type < 2; ++type) {
        SCOPED_TRACE(type);
        startLevel();
        N18BigDragon* dragon = addDragon(type, 1000);
        dragon->fanning();
        EnemyBullet* wind = lastShot(16);
        ASSERT_NE(wind, nullptr);
        // 200 px below the middle of a 600 px body, which is 100 px above the dragon's feet.
        const Vec2 start = dragon->getPosition() + Vec2(-200, kHeight / 2 - 200);
        EXPECT_EQ(wind->getPosition(), start);
        EXPECT_FLOAT_EQ(wind->getScale(), 2.5f);
        EXPECT_EQ(wind->getLocalZOrder(), 14);
        EXPECT_EQ(wind->getEnemyBulletDamage(), damages[type]);
        EXPECT_EQ(playCount("sound/s016.mp3"), 1);
        // A quarter of the 3 s flight. Two windows are 4096 px, so the wind has gone 1024 px, and
        // the tolerance of two frames is about 45 px.
        stepSeconds(0.75f);
        EXPECT_NEAR(wind->getPositionX(), start.x - 1024, 2 * 4096 / 180.0f);
    }
}

TEST_F(N18BigDragonTest, TheFireballsFanOutFromSteepToShallowAndStartAgain) {
    startLevel();
    N18BigDragon* dragon = addDragon(1, 500);
    // Each ball turns 18 degrees further than the last. After the fourth, at 162, the fan starts
    // again at 108.
    const float rotations[] = {108, 126, 144, 162, 108};
    // Kept outside the loop, because the flight of the fifth ball is measured once the loop is
    // done.
    EnemyBullet* ball = nullptr;
    for (float rotation : rotations) {
        SCOPED_TRACE(rotation);
        dragon->addBall();
        ball = lastShot(17);
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->getPosition(), dragon->getPosition() + Vec2(-370, 850));
        EXPECT_FLOAT_EQ(ball->getRotation(), rotation);
        EXPECT_EQ(ball->getEnemyBulletDamage(), 50);
    }
    EXPECT_EQ(playCount("sound/s005.mp3"), 5);

    // A quarter of the flight of the fifth, which flies as the first did.
    ball->retain();
    stepSeconds(0.5f);
    const Vec2 flown = ball->getPosition() - (dragon->getPosition() + Vec2(-370, 850));
    ball->release();
    // The whole flight is 4096 px long and points 72 degrees below the left horizontal: 4096 * cos
    // 72 is 1265.7 and 4096 * sin 72 is 3895.5. Half a second covers a quarter of it, about 316 px
    // left and 974 px down.
    EXPECT_NEAR(flown.x, -1265.7f / 4, 15);
    EXPECT_NEAR(flown.y, -3895.5f / 4, 40);
    // The slope does not depend on how many frames have passed, so it can be held to a much
    // tighter tolerance than the distances.
    EXPECT_NEAR(flown.y / flown.x, -3895.5f / -1265.7f, 0.01f);
}

TEST_F(N18BigDragonTest, ItsHitBoxFollowsTheBodyAndStarsReachFromItsMiddle) {
    user()->ownedTips.push_back(45);
    user()->setPlayMapId(4);
    startLevel({}, 4);
    N18BigDragon* dragon = addDragon();
    const engine::Rect box = dragon->getBoundingBox();
    EXPECT_EQ(box.origin, dragon->getPosition() + Vec2(-350, 0));
    EXPECT_EQ(box.size, Size(700, kHeight));

    // Out of reach of its foot, in reach of its middle: one shake of 1.6 s, however many stars.
    const int hp = dragon->hp;
    addSpecial(MagicSpecialBullet::TYPE_STAR, dragon->getPosition() + Vec2(0, kHeight / 2 + 650));
    stepFrames(1);
    addSpecial(MagicSpecialBullet::TYPE_STAR, dragon->getPosition() + Vec2(0, kHeight / 2 + 650));
    stepSeconds(1.55f);
    EXPECT_EQ(dragon->hp, hp);
    stepSeconds(0.1f);
    // Two stars met the dragon, yet only one 75 is taken, and not before the shake is over.
    EXPECT_EQ(dragon->hp, hp - 75);
    EXPECT_TRUE(listed(dragon));
    EXPECT_FLOAT_EQ(dragon->getHpBar()->getPositionY(), kHeight + 30);
}

TEST_F(N18BigDragonTest, AnUnheardIntroductionHoldsTheFightUntilItsLineCloses) {
    const struct {
        int mapId;
        int line;
    } cases[] = {{4, 45}, {9, 53}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mapId);
        user()->setPlayMapId(c.mapId);
        startLevel({}, c.mapId);
        N18BigDragon* dragon = addDragon();
        // addDragon has stepped the frame that wakes the dragon, and the introduction is checked
        // after one more.
        stepFrames(1);
        ASSERT_EQ(dragon->getStatus(), N18BigDragon::STATUS_INTRO);
        shoot(dragon, 50);
        EXPECT_EQ(dragon->hp, 3050);
        stepSeconds(1);
        EXPECT_EQ(bubbleOf(dragon, c.line), nullptr);

        // The line depends on distance: a second at 1500 px brought no bubble, while at 1000 px it
        // opens within a frame.
        hero->setPositionX(dragon->getPositionX() - 1000);
        stepFrames(1);
        DialogLabel* intro = bubbleOf(dragon, c.line);
        ASSERT_NE(intro, nullptr);
        EXPECT_TRUE(level->isDialogShowing);
        intro->callback();
        EXPECT_EQ(dragon->getStatus(), N18BigDragon::STATUS_GROUND);
        // Hearing the introduction does not store it yet. The next test finds it owned once the
        // defeat line has closed.
        EXPECT_FALSE(user()->isTipOwn(c.line));
        // Removes the bullet of the first shot, so that exactly one hit of 50 counts: 3050 - 50 =
        // 3000.
        hero->normalBullets.clear();
        shoot(dragon, 50);
        EXPECT_EQ(dragon->hp, 3000);
    }
}

TEST_F(N18BigDragonTest, BeatenForTheFirstTimeItPaysThenSpeaksAndFliesOffOnlyAtTheLinesEnd) {
    user()->setPlayMapId(4);
    startLevel({}, 4);
    N18BigDragon* dragon = addDragon();
    dragon->retain();
    stepFrames(1);
    ASSERT_EQ(dragon->getStatus(), N18BigDragon::STATUS_INTRO);
    dragon->setStatus(N18BigDragon::STATUS_GROUND);
    // The bullet's damage equals what is left, so the dragon is beaten at exactly zero.
    dragon->hp = 50;
    shoot(dragon, 50);
    EXPECT_FALSE(listed(dragon));
    stepSeconds(0.3f);
    EXPECT_EQ(dragon->getStatus(), N18BigDragon::STATUS_BEATEN);
    EXPECT_EQ(level->getGoldCount(), 80);
    DialogLabel* defeat = bubbleOf(dragon, 46);
    ASSERT_NE(defeat, nullptr);
    // Gold has been paid by now, but the departure hangs on the line, so the dragon must still be
    // in the map however long the bubble stays open.
    stepSeconds(2);
    EXPECT_EQ(dragon->getParent(), level->getMap());

    // Beaten already, it no longer counts as on the ground: the flight follows the stand.
    defeat->callback();
    EXPECT_TRUE(user()->isTipOwn(45));
    EXPECT_TRUE(user()->isTipOwn(46));
    EXPECT_EQ(playing(dragon), "stand");
    // The flight follows when the running "stand" is over. That lasts 1.5 s, so 1.6 s is enough,
    // and the loop stops in the frame where "flygo" starts so the next waits count from there.
    for (int i = 0; i < frames(1.6f) && playing(dragon) != "flygo"; ++i) {
        stepFrames(1);
    }
    ASSERT_EQ(playing(dragon), "flygo");
    // The dragon is still there 0.85 s after the flight began and gone at 0.95 s, so it stays a
    // short while after the 0.6 s animation.
    stepSeconds(kFlyGo + 0.25f);
    EXPECT_EQ(dragon->getParent(), level->getMap());
    stepSeconds(0.1f);
    EXPECT_EQ(dragon->getParent(), nullptr);
    dragon->release();
}

TEST_F(N18BigDragonTest, WithItsLinesOwnedItFightsAtOnceAndLeavesWithoutAWord) {
    // Map 9 uses 53 for the introduction and 54 for the defeat. Owning both removes both waits for
    // a line.
    user()->ownedTips = {53, 54};
    user()->setPlayMapId(9);
    startLevel({}, 9);
    N18BigDragon* dragon = addDragon(1);
    dragon->retain();
    stepFrames(1);
    EXPECT_EQ(dragon->getStatus(), N18BigDragon::STATUS_GROUND);
    dragon->hp = 50;
    shoot(dragon, 50);
    stepSeconds(0.3f);
    EXPECT_EQ(bubbleOf(dragon, 54), nullptr);
    EXPECT_EQ(level->getGoldCount(), 80);
    // Beaten on the ground, it jumps up first.
    EXPECT_EQ(playing(dragon), "jump");
    // Covers the 0.4 s jump, the 0.6 s flight and 0.35 s for the pause before it is removed.
    stepSeconds(kJump + kFlyGo + 0.35f);
    EXPECT_EQ(dragon->getParent(), nullptr);
    dragon->release();
}

TEST_F(N18BigDragonTest, TheTileMapMakesItAsABoss) {
    startLevel({enemyAt("bigDragon", 3000, 201, {{"id", "1"}})});
    ASSERT_EQ(level->enemies.size(), 1u);
    auto* dragon = dynamic_cast<N18BigDragon*>(level->enemies.at(0));
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->getTag(), 23);
    EXPECT_EQ(dragon->maxHp, 5250);
    // Hit points start full. A dragon of type 1 has 5250, against the 3050 seen for type 0 above.
    EXPECT_EQ(dragon->hp, 5250);
    EXPECT_EQ(dragon->attack, 200);
    EXPECT_EQ(dragon->gold, 80);
}
