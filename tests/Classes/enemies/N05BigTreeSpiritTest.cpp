/*
 * Takes the boss through waking, introduction, battle and defeat, and checks its two attacks: a
 * slam that raises a wave under the hero and a summon that adds small spirits. Owning tip 47 skips
 * the introduction, during which it cannot be hurt, so tests about the battle push that tip before
 * startLevel. Attacks are started by hand with setStatus or beatGround, which frees the tests from
 * the battle's own timing. Waves live in the spirit's own list and must finish even when the
 * spirit has gone.
 */
#include "EnemyTest.h"
#include "enemies/N04SmallTreeSpirit.h"
#include "enemies/N05BigTreeSpirit.h"
#include "skeleton/SkeletonNode.h"
#include "tilemap/TileLayer.h"
#include "tilemap/TileMap.h"

using engine::Vec2;

class N05BigTreeSpiritTest : public EnemyTest {
protected:
    // Awake after one frame, 900 px right of the hero.
    N05BigTreeSpirit* addSpirit() {
        N05BigTreeSpirit* spirit =
            addEnemy(N05BigTreeSpirit::create(), Vec2(hero->getPositionX() + 900, hero->getPositionY()));
        // Set before the first frame. The spirits it summons are later expected to carry the same
        // tag.
        spirit->setTag(23);
        stepFrames(1);
        return spirit;
    }

    int bubblesOf(const N05BigTreeSpirit* spirit, int textId) const { return dialogsOf(spirit, textId); }

    // Looks among the spirit's children for the bubble with text 47 and gives null when there is
    // none, so callers must check before using it.
    static DialogLabel* introOf(const N05BigTreeSpirit* spirit) {
        for (engine::Node* child : spirit->getChildren()) {
            auto* bubble = dynamic_cast<DialogLabel*>(child);
            if (bubble && bubble->getTextId() == 47) {
                return bubble;
            }
        }
        return nullptr;
    }

    // Keeps the order of the level's enemy list, which lets a test tell the first summoned spirit
    // from the second by index.
    std::vector<N04SmallTreeSpirit*> summoned() const {
        std::vector<N04SmallTreeSpirit*> found;
        for (Enemy* enemy : level->enemies) {
            if (auto* small = dynamic_cast<N04SmallTreeSpirit*>(enemy)) {
                found.push_back(small);
            }
        }
        return found;
    }
};

TEST_F(N05BigTreeSpiritTest, ItWakesTenPixelsBeyondHalfItsBoxRightOfTheWindow) {
    struct Case {
        float x;
        bool wakes;
    };
    // The window is 2048 px wide and the box 460.
    const Case cases[] = {{2048 + 230 + 10, true}, {2048 + 230 + 11, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        startLevel();
        N05BigTreeSpirit* spirit = addEnemy(N05BigTreeSpirit::create(), Vec2(c.x, 201));
        stepFrames(1);
        EXPECT_EQ(spirit->getStatus(), c.wakes ? N05BigTreeSpirit::STATUS_BATTLE : N05BigTreeSpirit::STATUS_WAIT);
    }
}

TEST_F(N05BigTreeSpiritTest, ItCannotBeHurtUntilItsIntroductionCloses) {
    startLevel();
    N05BigTreeSpirit* spirit = addSpirit();
    EXPECT_EQ(spirit->getStatus(), N05BigTreeSpirit::STATUS_BATTLE);
    stepFrames(1);
    ASSERT_EQ(spirit->getStatus(), N05BigTreeSpirit::STATUS_INTRO);
    stepFrames(3);
    EXPECT_EQ(bubblesOf(spirit, 47), 1);
    // Placed on the body, so only the introduction can keep it from hitting. It is cleared further
    // down, so that the later drop from 3050 to 3000 comes from the second bullet alone.
    MagicBullet* bullet = addBullet(spirit->getPosition() + Vec2(0, 300), 0, 50);
    stepFrames(1);
    EXPECT_TRUE(hero->normalBullets.contains(bullet));
    EXPECT_EQ(spirit->hp, 3050);

    // The bubble's end starts the battle; the first attack comes 2 s later.
    hero->normalBullets.clear();
    DialogLabel* intro = introOf(spirit);
    ASSERT_NE(intro, nullptr);
    // Called by hand in place of waiting for the bubble to run out.
    intro->callback();
    EXPECT_EQ(spirit->getStatus(), N05BigTreeSpirit::STATUS_BATTLE);
    addBullet(spirit->getPosition() + Vec2(0, 300), 0, 50);
    stepFrames(1);
    EXPECT_EQ(spirit->hp, 3000);
    EXPECT_FLOAT_EQ(spirit->getHpBar()->getPositionY(), 670 + 20);
    stepSeconds(1.9f);
    EXPECT_EQ(spirit->getStatus(), N05BigTreeSpirit::STATUS_BATTLE);
    stepSeconds(0.15f);
    // Either attack may come first, so the test asks only that the spirit has left the battle
    // status.
    EXPECT_NE(spirit->getStatus(), N05BigTreeSpirit::STATUS_BATTLE);
}

TEST_F(N05BigTreeSpiritTest, BeatenOnceBeforeItFightsAtOnceAndFadesOutSilently) {
    user()->ownedTips.push_back(47);
    startLevel();
    N05BigTreeSpirit* spirit = addSpirit();
    spirit->retain();
    stepFrames(1);
    EXPECT_EQ(spirit->getStatus(), N05BigTreeSpirit::STATUS_BATTLE);
    // Brought down to the damage of one bullet, so that a single hit beats it.
    spirit->hp = 50;
    addBullet(spirit->getPosition() + Vec2(0, 300), 0, 50);
    stepFrames(1);
    // It leaves the enemy list in the frame of the hit, while the node stays on the map to fade.
    // The retain above keeps it readable after that.
    EXPECT_FALSE(listed(spirit));
    stepSeconds(0.3f);
    EXPECT_EQ(spirit->getStatus(), N05BigTreeSpirit::STATUS_BEATEN);
    EXPECT_EQ(spirit->getTag(), 12);
    EXPECT_EQ(level->getGoldCount(), 50);
    EXPECT_EQ(bubblesOf(spirit, 48), 0);
    stepSeconds(1.05f);
    EXPECT_EQ(spirit->getParent(), nullptr);
    spirit->release();

    // Beaten for the first time, it speaks its defeat line and waits for its end.
    user()->ownedTips.clear();
    startLevel();
    spirit = addSpirit();
    stepFrames(1);
    // With the tip gone the introduction has begun; this ends it by hand, as the spirit could not
    // be hurt otherwise.
    spirit->setStatus(N05BigTreeSpirit::STATUS_BATTLE);
    spirit->hp = 50;
    addBullet(spirit->getPosition() + Vec2(0, 300), 0, 50);
    stepSeconds(1.5f);
    EXPECT_EQ(bubblesOf(spirit, 48), 1);
    // 1.5 s have passed since the hit, more than the 1.35 s after which the silent defeat above
    // had already removed it.
    EXPECT_NE(spirit->getParent(), nullptr);
}

TEST_F(N05BigTreeSpiritTest, AWaveHurtsAsItRisesAndAgainOnlyAfterFiveHundredFramesInIt) {
    user()->ownedTips.push_back(47);
    startLevel();
    N05BigTreeSpirit* spirit = addSpirit();
    const int hp = hero->getHp();
    spirit->beatGround();
    ASSERT_EQ(spirit->getWaves().size(), 1u);
    EnemyBullet* wave = spirit->getWaves().at(0);
    // The wave is taken off the map when it ends, and the test still reads its parent then.
    wave->retain();
    EXPECT_EQ(wave->getTag(), 6);
    EXPECT_EQ(wave->getLocalZOrder(), 4);
    EXPECT_FLOAT_EQ(wave->getPositionX(), hero->getPositionX());
    EXPECT_TRUE(level->enemyBullets.empty());
    stepSeconds(0.2f);
    EXPECT_EQ(hero->getHp(), hp - 50);
    // The hero stands in the wave all this time and is hurt once: 500 frames are over 8 s, far
    // longer than the wave lasts.
    stepSeconds(1.1f);
    EXPECT_EQ(hero->getHp(), hp - 50);
    stepSeconds(0.2f);
    EXPECT_TRUE(spirit->getWaves().empty());
    EXPECT_EQ(wave->getParent(), nullptr);
    wave->release();
    // The end of the wave leads into the second blow of the slam.
    EXPECT_EQ(spirit->getSkeleton()->getCurrent(0)->getAnimationName(), "fire2");

    // Leaving the wave and coming back hurts again at once.
    spirit->beatGround();
    stepSeconds(0.25f);
    EXPECT_EQ(hero->getHp(), hp - 100);
    const Vec2 at = hero->getPosition();
    // One frame outside ends the contact, so the return counts as a new one. The total goes from
    // 50 for the first wave to 100 and then 150.
    hero->setPositionX(at.x - 300);
    stepFrames(1);
    hero->setPosition(at);
    stepFrames(1);
    EXPECT_EQ(hero->getHp(), hp - 150);
}

TEST_F(N05BigTreeSpiritTest, AWaveBreaksTheGliderInsteadOfHurting) {
    user()->ownedTips.push_back(47);
    startLevel();
    N05BigTreeSpirit* spirit = addSpirit();
    // Given before the wave rises; the wave uses itself up on the glider and the health stays
    // whole.
    giveGlider();
    const int hp = hero->getHp();
    spirit->beatGround();
    stepSeconds(0.25f);
    EXPECT_EQ(hero->getHp(), hp);
    EXPECT_EQ(playCount("sound/s013.mp3"), 1);
}

TEST_F(N05BigTreeSpiritTest, ItsSummonAddsTwoBossTaggedSpiritsAndShakesTheFloorAtItsEnd) {
    user()->ownedTips.push_back(47);
    startLevel();
    N05BigTreeSpirit* spirit = addSpirit();
    engine::TileLayer* floor = level->getMap()->getLayer("floor");
    spirit->setStatus(N05BigTreeSpirit::STATUS_HAND);
    // The spirits appear half-way through the animation, and the margin of 0.05 s makes sure that
    // point is passed.
    stepSeconds(kBigSpiritHand / 2 + 0.05f);
    const std::vector<N04SmallTreeSpirit*> small = summoned();
    ASSERT_EQ(small.size(), 2u);
    EXPECT_EQ(playCount("sound/s056.mp3"), 1);
    // The differing health shows that the two are not of the same kind.
    EXPECT_EQ(small[0]->maxHp, 70);
    EXPECT_EQ(small[1]->maxHp, 75);
    EXPECT_EQ(small[1]->getDir(), N04SmallTreeSpirit::DIR_RIGHT);
    for (N04SmallTreeSpirit* one : small) {
        EXPECT_EQ(one->getTag(), 23);
        EXPECT_EQ(one->getLocalZOrder(), 12);
        EXPECT_EQ(one->getStatus(), N04SmallTreeSpirit::STATUS_WALK);
    }
    EXPECT_EQ(floor->getNumberOfRunningActions(), 0u);
    // Brings the total to 0.15 s before the animation's full length. The battle status is back by
    // then, and the floor has begun to shake.
    stepSeconds(kBigSpiritHand / 2 - 0.2f);
    EXPECT_EQ(spirit->getStatus(), N05BigTreeSpirit::STATUS_BATTLE);
    EXPECT_GT(floor->getNumberOfRunningActions(), 0u);

    // The level is not won while the summoned spirits live, though the big one has gone.
    level->removeEnemyFromVector(spirit);
    // The hero is put past the end of the level, so that position is not what keeps the answer
    // false.
    hero->setPositionX(level->getEndPosX() + 10);
    EXPECT_FALSE(level->isArriveEnd());
}

TEST_F(N05BigTreeSpiritTest, BeatenMidAttackItStaysBeatenWhenTheAttackEnds) {
    struct Case {
        N05BigTreeSpirit::STATUS attack;
        // Past the end of the summon, or of the slam, its wave and its second blow.
        float seconds;
        bool shakesFloor;
    };
    const Case cases[] = {{N05BigTreeSpirit::STATUS_HAND, kBigSpiritHand, true},
                          {N05BigTreeSpirit::STATUS_FIRE, 2 * kBigSpiritSlam + 1.4f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attack);
        startLevel();
        N05BigTreeSpirit* spirit = addSpirit();
        // Tip 47 is not owned here, so this frame opens the introduction. The battle status then
        // has to be set before the attack, or the bullet would have no effect.
        stepFrames(1);
        spirit->setStatus(N05BigTreeSpirit::STATUS_BATTLE);
        engine::TileLayer* floor = level->getMap()->getLayer("floor");
        spirit->setStatus(c.attack);
        spirit->hp = 50;
        addBullet(spirit->getPosition() + Vec2(0, 300), 0, 50);
        stepSeconds(0.3f);
        ASSERT_EQ(spirit->getStatus(), N05BigTreeSpirit::STATUS_BEATEN);
        stepSeconds(c.seconds);
        // An attack that ends normally puts the spirit back into battle, which here would revive a
        // beaten boss.
        EXPECT_EQ(spirit->getStatus(), N05BigTreeSpirit::STATUS_BEATEN);
        // The summon still shakes the floor at its end, while the slam leaves it still.
        EXPECT_EQ(floor->getNumberOfRunningActions() > 0, c.shakesFloor);
    }
}

TEST_F(N05BigTreeSpiritTest, StarsOnlyShakeIt) {
    user()->ownedTips.push_back(47);
    startLevel();
    N05BigTreeSpirit* spirit = addSpirit();
    addSpecial(MagicSpecialBullet::TYPE_STAR, spirit->getPosition() + Vec2(0, 300));
    stepFrames(1);
    EXPECT_TRUE(listed(spirit));
    EXPECT_EQ(spirit->getStatus(), N05BigTreeSpirit::STATUS_BATTLE);
    addSpecial(MagicSpecialBullet::TYPE_STAR, spirit->getPosition() + Vec2(0, 300));
    stepSeconds(1.65f);
    // Two stars were sent but 75 is taken once, as the second arrives during the shake.
    EXPECT_EQ(spirit->hp, 3050 - 75);
}

TEST_F(N05BigTreeSpiritTest, AWaveOutlivesASpiritTakenAwayMidSlam) {
    user()->ownedTips.push_back(47);
    startLevel();
    N05BigTreeSpirit* spirit = addSpirit();
    spirit->beatGround();
    EnemyBullet* wave = spirit->getWaves().at(0);
    wave->retain();
    // The spirit is not retained, so its pointer must not be used after the next line. The wave
    // has to run out and leave the map without it.
    level->removeEnemyFromVector(spirit);
    spirit->removeFromParent();
    stepSeconds(1.5f);
    EXPECT_EQ(wave->getParent(), nullptr);
    wave->release();
}
