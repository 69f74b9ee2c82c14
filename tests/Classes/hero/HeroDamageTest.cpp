/*
 * Takes the hero through damage, lost lives, death and revival, and through cages and hit sparks.
 * Tests lower the hit points with setHp and then step time, because losing a life is a sequence:
 * the hero first drops with isFallingOut set, and the respawn or the revive panel follows a little
 * over half a second later. Cooldowns are held both in the level's list and on the HUD, and the
 * end of that sequence has to clear both. HeroDamageTest supplies the level, the cooldowns and the
 * Java calls that the advertisement needs.
 */
#include <string>

#include "HeroTest.h"
#include "hero/MagicProgress.h"
#include "hud/ReviveLayer.h"
#include "scene/Director.h"

using engine::Vec2;

namespace {

const char* const kActivity = "com/Tovrin/Quellmoor/MainCppActivity";
const char* const kHurtSound = "sound/s068.mp3";
const char* const kCage = "n1601.png";
constexpr int kRevivePanelTag = 11;

}  // namespace

class HeroDamageTest : public HeroTest {
protected:
    // The cat type goes into the user settings before makeLevel, which gets no type of its own.
    // Returns null when no hero was made, so callers assert first.
    Cat* levelWithHero(int catType) {
        user()->setPlayCatType(catType);
        Cat* hero = makeLevel();
        if (hero) {
            stepFrames(1);
        }
        return hero;
    }

    // Every cooldown kind running, on the HUD.
    void startCooldowns() {
        for (auto type : {MagicProgress::PROGRESS_STAR, MagicProgress::PROGRESS_MOON, MagicProgress::PROGRESS_LIGHTNING,
                          MagicProgress::PROGRESS_HOURGLASS}) {
            // Entered in both places, so that a clean-up that forgets the list or the HUD fails a
            // test.
            MagicProgress* cooldown = MagicProgress::create(type);
            hudLayer->addChild(cooldown);
            level->magicBulletCDList.pushBack(cooldown);
        }
    }

    int cooldownsOnHud() const {
        int count = 0;
        for (engine::Node* child : hudLayer->getChildren()) {
            count += dynamic_cast<MagicProgress*>(child) ? 1 : 0;
        }
        return count;
    }

    // Null while no child has the tag, and also when the child with the tag is no ReviveLayer.
    ReviveLayer* revivePanel() const { return dynamic_cast<ReviveLayer*>(scene()->getChildByTag(kRevivePanelTag)); }

    // Registers the getter for the activity object and the void call that is counted later. Names
    // and signatures have to match the caller's letter for letter, including the spelling
    // getInstatnce.
    void registerInterstitial() {
        bridge().addStaticObjectMethod(kActivity, "getInstatnce", "()Ljava/lang/Object;",
                                       engine::testing::RecordingBridge::object(1));
        bridge().addVoidMethod(kActivity, "showInterAd_LM", "()V");
    }
};

TEST_F(HeroDamageTest, TheSameHitPointsChangeNothing) {
    Cat* hero = levelWithHero(1);
    ASSERT_NE(hero, nullptr);
    hero->setHp(hero->getHp());
    EXPECT_EQ(hero->getStatus(), Cat::STATUS_STAND);
    EXPECT_EQ(playCount(kHurtSound), 0);
    EXPECT_EQ(hpBar(hero)->getNumberOfRunningActions(), 0u);
}

TEST_F(HeroDamageTest, AHitCriesOnceAndASecondHitWhileHurtOnlyLowersTheBar) {
    Cat* hero = levelWithHero(1);
    ASSERT_NE(hero, nullptr);
    // Of 350 hit points, 280 leave the bar at 80 percent and the 175 of the second hit at 50.
    hero->setHp(280);
    EXPECT_EQ(hero->getStatus(), Cat::STATUS_HURT);
    EXPECT_EQ(playCount(kHurtSound), 1);
    stepSeconds(0.1f);
    hero->setHp(175);
    EXPECT_EQ(hero->getHp(), 175);
    EXPECT_EQ(playCount(kHurtSound), 1);
    // The tween starts again from 280, not from where the first one had got to.
    stepFrames(1);
    EXPECT_NEAR(hpBar(hero)->getPercentage(), 80, 2.5f);
    stepSeconds(0.25f);
    EXPECT_FLOAT_EQ(hpBar(hero)->getPercentage(), 50);
}

TEST_F(HeroDamageTest, AHitThatEmptiesTheHitPointsSendsTheHeroBackWithALifeLess) {
    Cat* hero = levelWithHero(4);
    ASSERT_NE(hero, nullptr);
    const Vec2 revivePoint = hero->getPosition();
    hero->setPosition(800, 500);
    // Three seconds outlast the 0.65 s until the checks, so a time of 0 there means that the
    // respawn ended the cage early.
    hero->setImprisonTime(3);
    startCooldowns();
    // A rise from before the lost life does not carry on after the respawn.
    hero->setSpeedUp(1200);
    hero->setHp(0);
    EXPECT_EQ(hero->lifeNum, 2);
    EXPECT_EQ(hero->getHp(), 0);
    EXPECT_TRUE(hero->isFallingOut);
    EXPECT_NE(hero->getStatus(), Cat::STATUS_HURT);

    // Halfway through the drop: x is held, y sinks in spite of the rise set before, and the
    // cooldowns are still there because they go at the respawn.
    stepSeconds(0.3f);
    EXPECT_EQ(hero->getPositionX(), 800);
    EXPECT_LT(hero->getPositionY(), 500);
    EXPECT_EQ(level->magicBulletCDList.size(), 4u);

    stepSeconds(0.35f);
    EXPECT_FALSE(hero->isFallingOut);
    EXPECT_EQ(hero->getPosition(), revivePoint);
    EXPECT_EQ(hero->getHp(), 650);
    EXPECT_FLOAT_EQ(hpBar(hero)->getPercentage(), 100);
    EXPECT_TRUE(level->magicBulletCDList.empty());
    EXPECT_EQ(cooldownsOnHud(), 0);
    EXPECT_EQ(hero->getImpisonTime(), 0);
    EXPECT_EQ(childrenShowing(hero, kCage), 0);

    stepSeconds(0.5f);
    EXPECT_TRUE(hero->isVisible());
    EXPECT_EQ(hero->getStatus(), Cat::STATUS_STAND);
}

TEST_F(HeroDamageTest, TheLastLifeOpensTheRevivePanelAndAsksForAnAdvertisementUnlessAdFree) {
    for (int haveAd : {0, 1}) {
        SCOPED_TRACE(haveAd);
        // Drops the calls recorded in the first pass, which would otherwise be counted in the
        // second.
        bridge().clear();
        registerInterstitial();
        user()->haveAD = haveAd;
        Cat* hero = levelWithHero(1);
        ASSERT_NE(hero, nullptr);
        startCooldowns();
        hero->setHp(-20);
        EXPECT_EQ(hero->lifeNum, 0);
        EXPECT_EQ(hero->getStatus(), Cat::STATUS_DEAD);
        EXPECT_EQ(hero->getAttackStatus(), Cat::ATTACK_FREE);
        EXPECT_FLOAT_EQ(hero->getCat()->getTimeScale(), 0);
        EXPECT_EQ(animationOn(hero, 0), "");
        EXPECT_EQ(bridge().callCount("showInterAd_LM"), haveAd == 0 ? 1u : 0u);

        // A dead hero takes no new hit points. Reading 0 also shows that the -20 from before was
        // not stored as it came.
        hero->setHp(100);
        EXPECT_EQ(hero->getHp(), 0);
        stepSeconds(0.5f);
        EXPECT_EQ(revivePanel(), nullptr);
        stepSeconds(0.15f);
        ASSERT_NE(revivePanel(), nullptr);
        EXPECT_EQ(revivePanel()->getLocalZOrder(), 11);
        EXPECT_TRUE(level->magicBulletCDList.empty());
        EXPECT_EQ(cooldownsOnHud(), 0);

        // The next pass looks for the panel by tag in the same scene and expects none at first, so
        // this one must go.
        revivePanel()->removeFromParent();
        level->removeFromParent();
        hudLayer->removeFromParent();
    }
}

TEST_F(HeroDamageTest, RevivalPlaysTheSkeletonAgainAtTheRespawnPointWithFullHitPoints) {
    Cat* hero = levelWithHero(2);
    ASSERT_NE(hero, nullptr);
    const Vec2 revivePoint = hero->getPosition();
    hero->setPosition(900, 129);
    hero->setHp(0);
    stepSeconds(0.7f);
    ASSERT_NE(revivePanel(), nullptr);

    // Lives are added by the caller: the hero died with 0, and after reviveCat there are still
    // just these 2.
    hero->lifeNum += 2;
    hero->reviveCat();
    EXPECT_EQ(hero->getPosition(), revivePoint);
    EXPECT_FALSE(hero->isFallingOut);
    EXPECT_EQ(hero->getHp(), 450);
    // Death had set the time scale to 0; left so, the stand animation would be set but never move.
    EXPECT_FLOAT_EQ(hero->getCat()->getTimeScale(), 1);
    EXPECT_EQ(hero->getStatus(), Cat::STATUS_STAND);
    EXPECT_EQ(animationOn(hero, 0), "stand");
    EXPECT_FLOAT_EQ(hpBar(hero)->getPercentage(), 100);
    stepSeconds(0.5f);
    EXPECT_TRUE(hero->isVisible());
    EXPECT_EQ(hero->lifeNum, 2);
}

TEST_F(HeroDamageTest, CagesFadeFromTheFirstFrameThatFindsTheTimeRunOut) {
    Cat* hero = levelWithHero(1);
    ASSERT_NE(hero, nullptr);
    hero->setImprisonTime(0);
    EXPECT_EQ(childrenShowing(hero, kCage), 0);
    hero->setImprisonTime(1);
    // A second cage replaces the time left.
    hero->setImprisonTime(0.02f);
    EXPECT_EQ(childrenShowing(hero, kCage), 2);

    // 0.02 s runs out during the second frame; the third one starts the fade.
    stepFrames(2);
    // 0.02 - 2 / 60 is about -0.013. The time may stay below zero for one frame; the next frame
    // sees that, sets it to 0 and starts the fade.
    EXPECT_LT(hero->getImpisonTime(), 0);
    for (engine::Node* child : hero->getChildren()) {
        EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    }
    stepFrames(1);
    EXPECT_EQ(hero->getImpisonTime(), 0);
    stepSeconds(0.25f);
    EXPECT_EQ(childrenShowing(hero, kCage), 0);
}

TEST_F(HeroDamageTest, TheHitSparkDependsOnTheAttacker) {
    Cat* hero = levelWithHero(1);
    ASSERT_NE(hero, nullptr);
    // The attacker's tag picks the spark's frame, so a bare node with a tag will do. The spark
    // hangs on the map, not on the hero, and is gone within 0.2 s, before the next case.
    const struct {
        int attackerTag;
        const char* frame;
    } cases[] = {{10, "n1101x2.png"}, {11, "n116601x2.png"}, {4, "m2003.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attackerTag);
        engine::Node* attacker = engine::Node::create();
        attacker->setTag(c.attackerTag);
        hero->beatEffect(Vec2(321, 222), attacker);
        ASSERT_EQ(childrenShowing(level->getMap(), c.frame), 1);
        stepSeconds(0.2f);
        EXPECT_EQ(childrenShowing(level->getMap(), c.frame), 0);
    }
}
