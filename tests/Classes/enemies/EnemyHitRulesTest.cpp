/*
 * Checks the hit rules that enemies share, using a plain enemy that hands each collision to
 * applyHitRules and records what comes back. Tests place it on the hero for contact, or far away
 * so that only bullets, bolts and stars reach it, then step frames and read hit points, flags and
 * gold. Several outcomes come later than the hit itself: a shake deals its damage at its end, and
 * a beaten enemy pays only after its bar has run. The number of frames stepped before each check
 * therefore matters.
 */
#include <cmath>

#include "EnemyTest.h"
#include "hud/DialogLabel.h"
#include "nodes/ProgressTimer.h"

using engine::Size;
using engine::Vec2;

namespace {

// Stands still and follows the shared hit rules with the answer to stars it is given.
class RuleEnemy : public Enemy {
public:
    // The middle anchor makes the position the centre of a 100 by 100 box, which the distances in
    // the tests rely on. The enemy is autoreleased, so it must be added to the map before the pool
    // drains.
    static RuleEnemy* create(StarAnswer star, bool marksTouch = true) {
        auto* enemy = new RuleEnemy();
        enemy->init();
        enemy->autorelease();
        enemy->setContentSize(Size(100, 100));
        enemy->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        enemy->rules = HitRules{star, marksTouch};
        enemy->maxHp = 100;
        enemy->hp = 100;
        enemy->attack = 10;
        enemy->gold = 6;
        return enemy;
    }

    // Once dead, it ignores further hits, so becomeDead is not reached again from here.
    void collision(engine::Node* cat) override {
        if (!dead) {
            applyHitRules(dynamic_cast<Cat*>(cat), rules);
        }
    }

    bool isAbsorbed() const override { return absorbed; }
    // Only the flag is set; the pull into the vortex and its payment are left to the shared code.
    void becomeAbsorbed() override { absorbed = true; }
    // The payment is requested here, while the vortex has its own way to pay. The test of a
    // swallowed enemy depends on both being present.
    void becomeDead() override {
        dead = true;
        deadAction(hitRadian);
        catGainEnemyGold(gold);
    }

    using Enemy::hitRadian;
    using Enemy::StarAnswer;
    using Enemy::starShake;
    using Enemy::touchCount;

    HitRules rules;
    bool absorbed = false;
    bool dead = false;
};

}  // namespace

class EnemyHitRulesTest : public EnemyTest {
protected:
    RuleEnemy* addRuleEnemy(const Vec2& at, RuleEnemy::StarAnswer star = RuleEnemy::StarAnswer::CAPTURE,
                            bool marksTouch = true) {
        return addEnemy(RuleEnemy::create(star, marksTouch), at);
    }

    // Overlapping the hero's box.
    Vec2 onHero() const { return hero->getPosition() + Vec2(0, 100); }
    // 900 px to the side and 400 px up leave the enemy's box clear of the hero, so no contact
    // damage mixes with the hit under test.
    Vec2 farFromHero() const { return hero->getPosition() + Vec2(900, 400); }
};

TEST_F(EnemyHitRulesTest, ContactHurtsAtItsFirstFrameAndAgainEveryPeriod) {
    startLevel();
    RuleEnemy* enemy = addRuleEnemy(onHero());
    const int hp = hero->getHp();
    stepFrames(1);
    EXPECT_EQ(hero->getHp(), hp - 10);
    EXPECT_TRUE(enemy->getCatTouch());
    // The period is 1000 frames of unbroken contact: frame 1 hurts, frames 2 to 1000 do not, and
    // frame 1001 hurts again.
    stepFrames(999);
    EXPECT_EQ(hero->getHp(), hp - 10);
    stepFrames(1);
    EXPECT_EQ(hero->getHp(), hp - 20);

    // One frame apart and the next touch hurts at once.
    enemy->setPosition(farFromHero());
    stepFrames(1);
    enemy->setPosition(onHero());
    stepFrames(1);
    EXPECT_EQ(hero->getHp(), hp - 30);
}

TEST_F(EnemyHitRulesTest, TheGliderTakesTheTouchAndDelaysTheFirstHurt) {
    startLevel();
    giveGlider();
    RuleEnemy* enemy = addRuleEnemy(onHero());
    const int hp = hero->getHp();
    stepFrames(1);
    EXPECT_EQ(hero->getHp(), hp);
    EXPECT_TRUE(enemy->getCatTouch());
    // The glider stays until its breaking animation is over; the first hurt waits a whole
    // period of contact after it has gone.
    for (int frame = 0; frame < 200 && hero->getGuilder(); ++frame) {
        stepFrames(1);
    }
    ASSERT_EQ(hero->getGuilder(), nullptr);
    EXPECT_EQ(hero->getHp(), hp);
    // Part of the period may already be counted when the loop ends, so only the rest is stepped. A
    // count of 1, for example, leaves 999 quiet frames, and the frame after them hurts.
    const int waited = enemy->touchCount;
    stepFrames(1000 - waited);
    EXPECT_EQ(hero->getHp(), hp);
    stepFrames(1);
    EXPECT_EQ(hero->getHp(), hp - 10);

    startLevel();
    giveGlider();
    // Without marksTouch, a touch taken by the glider leaves no mark on the enemy.
    RuleEnemy* unmarked = addRuleEnemy(onHero(), RuleEnemy::StarAnswer::CAPTURE, false);
    stepFrames(1);
    EXPECT_FALSE(unmarked->getCatTouch());
}

TEST_F(EnemyHitRulesTest, ABeatingBulletStopsTheWalkAndTheBulletsBehindItFlyOn) {
    startLevel();
    RuleEnemy* enemy = addRuleEnemy(farFromHero());
    // The bullet added last is met first, so the one meant to fly on has to be added before the
    // other. Their different angles tell which one struck: hitRadian must be 0.5, not 0.
    MagicBullet* behind = addBullet(enemy->getPosition(), 0, 45);
    MagicBullet* first = addBullet(enemy->getPosition(), 0.5f, 100);
    first->retain();
    stepFrames(1);
    EXPECT_EQ(first->getParent(), nullptr);
    first->release();
    EXPECT_EQ(hero->normalBullets.size(), 1u);
    EXPECT_EQ(behind->getParent(), level->getMap());
    EXPECT_FLOAT_EQ(enemy->hitRadian, 0.5f);
    EXPECT_EQ(enemy->hp, 0);
    EXPECT_FALSE(listed(enemy));
}

TEST_F(EnemyHitRulesTest, ASparkTurnsWithTheShotAndMirrorsWithTheHero) {
    struct Case {
        float radian;
        Cat::DIR facing;
        float rotation;
        float scaleX;
    };
    // The rotation is -30 degrees less the shot's angle in degrees, so half a turn gives -210 and
    // a quarter turn -120. Facing left only changes the sign of the horizontal scale.
    const Case cases[] = {
        {0, Cat::DIR_RIGHT, -30, 2},
        {3.141592f, Cat::DIR_LEFT, -210, -2},
        {3.141592f / 2, Cat::DIR_RIGHT, -120, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radian);
        startLevel();
        hero->setDir(c.facing);
        RuleEnemy* enemy = addRuleEnemy(farFromHero());
        enemy->beatEffect(Vec2(10, 20), hero, c.radian);
        engine::Sprite* spark = nullptr;
        for (engine::Node* child : level->getMap()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getSpriteFrameName() == "m2004.png") {
                spark = sprite;
            }
        }
        ASSERT_NE(spark, nullptr);
        EXPECT_EQ(spark->getPosition(), Vec2(10, 20));
        EXPECT_EQ(spark->getLocalZOrder(), 12);
        EXPECT_NEAR(spark->getRotation(), c.rotation, 1e-3);
        EXPECT_FLOAT_EQ(spark->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(spark->getScaleY(), 2);
        // The spark removes itself within 0.2 s, and this hold keeps it readable for the check.
        spark->retain();
        stepSeconds(0.2f);
        EXPECT_EQ(spark->getParent(), nullptr);
        spark->release();
    }
}

TEST_F(EnemyHitRulesTest, ABoltBurstsOnTheFirstEnemyItMeets) {
    startLevel();
    // Both enemies share one spot, so only their order in the list decides. The one added last is
    // struck, and the bolt is gone before the earlier one is reached.
    RuleEnemy* earlier = addRuleEnemy(farFromHero());
    RuleEnemy* later = addRuleEnemy(farFromHero());
    MagicSpecialBullet* bolt = addSpecial(MagicSpecialBullet::TYPE_LIGHTNING, farFromHero());
    bolt->setRadian(1);
    bolt->retain();
    stepFrames(1);
    EXPECT_EQ(later->hp, 100 - bolt->getDamage());
    EXPECT_FLOAT_EQ(later->hitRadian, 1);
    EXPECT_EQ(earlier->hp, 100);
    EXPECT_EQ(bolt->getParent(), nullptr);
    EXPECT_TRUE(hero->specialBullets.empty());
    bolt->release();
}

TEST_F(EnemyHitRulesTest, StarsCaptureShakeOrChooseByTheirDamage) {
    startLevel();
    RuleEnemy* caught = addRuleEnemy(farFromHero(), RuleEnemy::StarAnswer::CAPTURE);
    RuleEnemy* boss = addRuleEnemy(farFromHero() + Vec2(0, 200), RuleEnemy::StarAnswer::SHAKE);
    RuleEnemy* strong = addRuleEnemy(farFromHero() + Vec2(-200, 0), RuleEnemy::StarAnswer::CAPTURE_OR_SHAKE);
    RuleEnemy* weak = addRuleEnemy(farFromHero() + Vec2(200, 0), RuleEnemy::StarAnswer::CAPTURE_OR_SHAKE);
    RuleEnemy* away = addRuleEnemy(farFromHero() + Vec2(0, 701), RuleEnemy::StarAnswer::CAPTURE);
    // Equal to the star's damage of 75, the highest value that damage can still use up, so this
    // one is captured. The strong one keeps its 100 and is shaken instead.
    weak->hp = 75;
    MagicSpecialBullet* star = addSpecial(MagicSpecialBullet::TYPE_STAR, farFromHero());
    const int damage = star->getDamage();
    ASSERT_EQ(damage, 75);
    stepFrames(1);
    EXPECT_TRUE(caught->absorbed);
    EXPECT_EQ(caught->absorbPoint, farFromHero());
    EXPECT_FALSE(away->absorbed);
    EXPECT_FALSE(boss->absorbed);
    EXPECT_TRUE(boss->starShake);
    EXPECT_FALSE(strong->absorbed);
    EXPECT_TRUE(weak->absorbed);

    // A shake runs 1.6 s and a second star starts none meanwhile; then the damage comes.
    addSpecial(MagicSpecialBullet::TYPE_STAR, farFromHero());
    // Stops just short of the end of the shake, whose first frame has already run, to show that no
    // damage comes early. The next two frames carry it past the end.
    stepFrames(frames(1.6f) - 2);
    EXPECT_EQ(boss->hp, 100);
    EXPECT_EQ(strong->hp, 100);
    stepFrames(2);
    EXPECT_EQ(boss->hp, 100 - damage);
    EXPECT_EQ(strong->hp, 100 - damage);
    EXPECT_NEAR(boss->getPositionX(), farFromHero().x, 1e-2);
    // The second star, still shrinking away, starts the next shake.
    stepFrames(1);
    EXPECT_TRUE(boss->starShake);
    stepSeconds(1.6f);
    // Two stars take 150 from 100, so the boss is expected at -50: the shake's damage is not held
    // at zero.
    EXPECT_EQ(boss->hp, 100 - 2 * damage);
}

TEST_F(EnemyHitRulesTest, AnEnemyBeatenWhileSwallowedIsPaidOnce) {
    struct Case {
        const char* label;
        float killedAfter;
    };
    // Killed early its death pays; killed just before the vortex ends, its bar is still
    // running when the vortex takes it and the vortex pays.
    const Case cases[] = {{"death first", 0.2f}, {"vortex first", 1.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        startLevel();
        RuleEnemy* enemy = addRuleEnemy(farFromHero());
        addSpecial(MagicSpecialBullet::TYPE_STAR, farFromHero());
        stepFrames(1);
        ASSERT_TRUE(enemy->absorbed);
        stepSeconds(c.killedAfter);
        // 200 damage beats the 100 hit points whichever moment is chosen. The wait that follows is
        // long enough for both the bar and the vortex to finish.
        addBullet(enemy->getPosition(), 0, 200);
        stepSeconds(2);
        // One payment is 6 gold and one sound; 12 gold would mean that the death and the vortex
        // had both paid.
        EXPECT_EQ(level->getGoldCount(), 6);
        EXPECT_EQ(playCount("sound/s026.mp3"), 1);
        EXPECT_TRUE(level->enemies.empty());
    }
}

TEST_F(EnemyHitRulesTest, AnEnemyWithoutFullHitPointsShowsAnEmptyBar) {
    startLevel();
    RuleEnemy* enemy = addRuleEnemy(farFromHero());
    // A full value of zero leaves nothing to divide by, so the bar must read 0 percent although 40
    // hit points remain.
    enemy->maxHp = 0;
    enemy->hp = 50;
    addBullet(enemy->getPosition(), 0, 10);
    stepFrames(1);
    auto* fill = dynamic_cast<engine::ProgressTimer*>(enemy->getHpBar()->getChildByTag(1));
    ASSERT_NE(fill, nullptr);
    // The fill moves over time, so it is read only after its run.
    stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(fill->getPercentage(), 0);
    EXPECT_EQ(enemy->hp, 40);
}

TEST_F(EnemyHitRulesTest, AnEnemyTakenOffTheMapWhileItsBarRunsIsNeitherPaidNorReached) {
    startLevel();
    RuleEnemy* enemy = addRuleEnemy(farFromHero());
    addBullet(enemy->getPosition(), 0, 200);
    stepFrames(1);
    ASSERT_FALSE(listed(enemy));
    // The beaten enemy has left the list but its payment is still waiting for the bar. Leaving the
    // map may free it, so the pointer is not used after this.
    enemy->removeFromParent();
    stepSeconds(1);
    EXPECT_EQ(level->getGoldCount(), 0);
    EXPECT_EQ(playCount("sound/s026.mp3"), 0);
}

TEST_F(EnemyHitRulesTest, ASpeechBubbleStandsOverTheEnemyInItsKindsStyle) {
    struct Case {
        int kind;
        int style;
    };
    // The style is the kind plus one, as 0 gives 1 and 5 gives 6, while -1 falls back to 6 instead
    // of giving 0.
    const Case cases[] = {{0, 1}, {4, 5}, {5, 6}, {-1, 6}};
    startLevel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        RuleEnemy* enemy = addRuleEnemy(farFromHero());
        enemy->speak(c.kind, 45);
        DialogLabel* bubble = nullptr;
        for (engine::Node* child : enemy->getChildren()) {
            bubble = bubble ? bubble : dynamic_cast<DialogLabel*>(child);
        }
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(static_cast<int>(bubble->getSpeakType()), c.style);
        EXPECT_EQ(bubble->getTextId(), 45);
        // The height is taken from the enemy's own box: 35 px below its top of 100, which is 65.
        EXPECT_EQ(bubble->getPosition(), Vec2(-40, 100 - 35));
    }
}
