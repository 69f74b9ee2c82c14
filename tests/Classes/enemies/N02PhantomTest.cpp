/*
 * Runs a phantom through a live level and checks its flight, its two separate hit areas, its
 * answer to stars, its hints and its lantern animation. The helpers put a phantom in the level and
 * step frames, because its state moves on only as time passes. Each test then reads the result
 * back from the phantom, the hero's health and bullet lists, the sound counts or the tips. The
 * hero must exist before the helper that hangs a phantom runs, so startLevel comes first, and
 * after a second startLevel the phantom is created anew.
 */
#include <string>
#include <vector>

#include "EnemyTest.h"
#include "enemies/N02Phantom.h"
#include "resources/Animation.h"
#include "resources/AnimationCache.h"
#include "resources/SpriteFrameCache.h"
#include "skeleton/SkeletonNode.h"

using engine::Vec2;

class N02PhantomTest : public EnemyTest {
protected:
    // The start point and the destination are separate: addEnemy places the phantom, while the
    // destination is fixed at creation. One frame has already run on return, so time a caller
    // steps comes on top of it.
    N02Phantom* addPhantom(const Vec2& at, const Vec2& destination, int type = 0) {
        N02Phantom* phantom = addEnemy(N02Phantom::create(type, destination), at);
        stepFrames(1);
        return phantom;
    }

    // Hung in front of the hero: the lantern's box overlaps the hero's, the body's does not.
    N02Phantom* addHungPhantom() {
        // Start and destination are the same point, so there is no distance to cover before it
        // hangs. With the hero at (0, 0), the lantern's box spans x 0 to 140 and y 50 to 190,
        // while the body's box begins at y 190, just above it.
        const Vec2 at = hero->getPosition() + Vec2(210, 90);
        N02Phantom* phantom = addPhantom(at, at);
        stepSeconds(0.55f);
        return phantom;
    }
};

TEST_F(N02PhantomTest, ItFliesToItsDestinationWhenTheHeroNearsItAndHangsItsLantern) {
    user()->setPlayMapId(2);
    startLevel({}, 2, 1);
    const float heroX = hero->getPositionX();
    // Both start from the same point and differ by one pixel in destination, which shows that the
    // reach of 1000 px is measured from the hero to the destination and not to the phantom.
    N02Phantom* waiting = addPhantom(Vec2(1500, 800), Vec2(heroX + 1001, 600));
    N02Phantom* phantom = addPhantom(Vec2(1500, 800), Vec2(heroX + 1000, 600));
    EXPECT_EQ(phantom->getStatus(), N02Phantom::STATUS_FLY);
    EXPECT_EQ(phantom->getDir(), N02Phantom::DIR_LEFT);
    // The checks at 0.45 s and 0.55 s bracket the arrival: there is no lantern during the flight,
    // and one as soon as the phantom is in place.
    stepSeconds(0.45f);
    EXPECT_EQ(phantom->getLantern(), nullptr);
    stepSeconds(0.1f);
    EXPECT_NEAR(phantom->getPositionX(), heroX + 1000, 0.01f);
    EXPECT_NEAR(phantom->getPositionY(), 600, 0.01f);
    ASSERT_NE(phantom->getLantern(), nullptr);
    EXPECT_EQ(waiting->getPosition(), Vec2(1500, 800));
    EXPECT_EQ(waiting->getLantern(), nullptr);
    // Its box is the body's; the lantern's is the lantern's inner part.
    const engine::Rect body = phantom->getBoundingBox();
    EXPECT_NEAR(body.getMinX(), heroX + 1000 - 138, 0.01f);
    EXPECT_NEAR(body.getMinY(), 700, 0.01f);
    const engine::Rect lantern = phantom->getGuilderBoundingBox();
    // The 200 by 240 lantern is trimmed to 140 by 140. Its centre lies 150 px left of the phantom
    // and 30 px above it, so with the phantom at y 600 the trimmed box starts at 600 + 30 - 120 +
    // 50 = 560.
    EXPECT_EQ(lantern.size, engine::Size(200 - 110, 240 - 100));
    EXPECT_NEAR(lantern.getMinX(), heroX + 1000 - 150 - 100 + 40, 0.01f);
    EXPECT_NEAR(lantern.getMinY(), 600 + 30 - 120 + 50, 0.01f);
    // No text is shown off the first level.
    EXPECT_EQ(tipsShown(80), 0);
}

TEST_F(N02PhantomTest, ShotsPassThroughItsBodyAndVanishInItsLantern) {
    startLevel();
    const Vec2 at(1500, 800);
    // The far destination keeps it from hanging, so the shots meet a body without a lantern. They
    // are placed 200 px up because the body's box starts 100 px above the position.
    N02Phantom* phantom = addPhantom(at, Vec2(6000, 600));
    MagicBullet* through = addBullet(at + Vec2(0, 200), 0, 10);
    MagicSpecialBullet* bolt = addSpecial(MagicSpecialBullet::TYPE_LIGHTNING, at + Vec2(0, 200));
    stepFrames(1);
    EXPECT_TRUE(hero->normalBullets.contains(through));
    EXPECT_TRUE(hero->specialBullets.contains(bolt));
    EXPECT_EQ(phantom->hp, 30);

    startLevel();
    phantom = addHungPhantom();
    const engine::Rect lantern = phantom->getGuilderBoundingBox();
    const Vec2 centre(lantern.getMidX(), lantern.getMidY());
    addBullet(centre, 0, 10);
    bolt = addSpecial(MagicSpecialBullet::TYPE_LIGHTNING, centre);
    stepFrames(1);
    EXPECT_TRUE(hero->normalBullets.empty());
    EXPECT_FALSE(hero->specialBullets.contains(bolt));
    // The bullet carried 10 damage, so an unchanged 30 shows that the lantern takes shots without
    // passing their damage on.
    EXPECT_EQ(phantom->hp, 30);
    EXPECT_TRUE(listed(phantom));
}

TEST_F(N02PhantomTest, TheBodyHurtsThroughAGliderAndTheLanternBreaksIt) {
    startLevel();
    giveGlider();
    const int hp = hero->getHp();
    // With the phantom 50 px below the hero, the body's box starts 50 px above the hero's position
    // and touches the hero. The 30 points are lost although a glider is worn, and the glider
    // stays.
    N02Phantom* phantom = addPhantom(hero->getPosition() + Vec2(0, -50), Vec2(6000, 600));
    EXPECT_EQ(hero->getHp(), hp - 30);
    EXPECT_NE(hero->getGuilder(), nullptr);
    EXPECT_TRUE(phantom->getCatTouch());

    startLevel();
    phantom = addHungPhantom();
    ASSERT_TRUE(phantom->getGuilderBoundingBox().intersectsRect(hero->getBoundingBox()));
    // Read only now, since hanging the phantom has already cost the hero health. The glider is
    // given afterwards for the same reason, so the next frame shows its effect alone.
    const int before = hero->getHp();
    giveGlider();
    stepFrames(1);
    EXPECT_EQ(hero->getHp(), before);
    EXPECT_EQ(playCount("sound/s013.mp3"), 1);
}

TEST_F(N02PhantomTest, StandingInTheLanternHurtsAtOnceAndEveryFiveHundredFrames) {
    startLevel();
    const int hp = hero->getHp();
    N02Phantom* phantom = addHungPhantom();
    ASSERT_TRUE(phantom->getGuilderBoundingBox().intersectsRect(hero->getBoundingBox()));
    ASSERT_FALSE(phantom->getBoundingBox().intersectsRect(hero->getBoundingBox()));
    EXPECT_EQ(hero->getHp(), hp - 30);
    // A round value makes each hit easy to spot: 1000, then 970, then 940.
    hero->setHp(1000);
    int frames = 0;
    // The limit of 600 ends the loop if no hit comes. This first wait is shorter than 500 frames
    // because part of the interval passed while the phantom was being hung; the second loop runs
    // from hit to hit and measures all of it.
    for (; frames < 600 && hero->getHp() == 1000; ++frames) {
        stepFrames(1);
    }
    EXPECT_LT(frames, 500);
    frames = 0;
    for (; frames < 600 && hero->getHp() == 970; ++frames) {
        stepFrames(1);
    }
    EXPECT_EQ(frames, 500);
    EXPECT_EQ(hero->getHp(), 940);
}

TEST_F(N02PhantomTest, OnlyAStarRemovesItAndPaysItsGold) {
    startLevel();
    N02Phantom* phantom = addPhantom(Vec2(1500, 800), Vec2(6000, 600));
    // Even a star right on top of it has no effect while the phantom is not hung.
    addSpecial(MagicSpecialBullet::TYPE_STAR, Vec2(1500, 800));
    stepFrames(1);
    EXPECT_EQ(phantom->getStatus(), N02Phantom::STATUS_FLY);

    phantom = addHungPhantom();
    // Once hung, it is taken by a star 600 px away. The gold of 5 is for this phantom alone, as
    // the first one is still flying.
    addSpecial(MagicSpecialBullet::TYPE_STAR, phantom->getPosition() + Vec2(0, 600));
    stepFrames(1);
    EXPECT_EQ(phantom->getStatus(), N02Phantom::STATUS_ABSORBED);
    stepSeconds(2);
    EXPECT_FALSE(listed(phantom));
    EXPECT_EQ(level->getGoldCount(), 5);
}

TEST_F(N02PhantomTest, OnTheFirstLevelItGuidesToTheStarAndItsHintShowsOnce) {
    startLevel();
    N02Phantom* phantom = addPhantom(hero->getPosition() + Vec2(1000, 600), hero->getPosition() + Vec2(1000, 600));
    stepSeconds(0.55f);
    EXPECT_EQ(tipsShown(80), 1);
    EXPECT_EQ(user()->guidePhantom, phantom);
    EXPECT_EQ(tipsShown(12), 0);

    // The star learnt, the hint shows within 650 px, once.
    user()->masteredMagics.push_back(Global::MAGIC_STAR);
    stepFrames(1);
    EXPECT_EQ(tipsShown(12), 0);
    // One pixel inside the limit. Before this the phantom hung 1000 px away, so knowing the star
    // was not enough to bring up the hint.
    phantom->setPositionX(hero->getPositionX() + 649);
    stepFrames(2);
    EXPECT_EQ(tipsShown(12), 1);
    // Going out of range and coming back would show the hint a second time if distance alone
    // decided it.
    phantom->setPositionX(hero->getPositionX() + 2000);
    stepFrames(1);
    phantom->setPositionX(hero->getPositionX() + 600);
    stepFrames(1);
    EXPECT_EQ(tipsShown(12), 1);

    // Once tip 12 is had, a phantom hung with the star learnt shows nothing.
    user()->ownedTips.push_back(12);
    startLevel();
    addPhantom(hero->getPosition() + Vec2(600, 600), hero->getPosition() + Vec2(600, 600));
    stepSeconds(0.55f);
    EXPECT_EQ(tipsShown(12), 0);
    EXPECT_EQ(tipsShown(80), 0);
}

TEST_F(N02PhantomTest, ItsHungLanternPlaysTheLanternAnimationOverAndOver) {
    const std::vector<std::string> looks = {"n0202.png", "n0203.png", "n0204.png", "n0205.png", "n0206.png"};
    engine::Vector<engine::SpriteFrame*> frames;
    for (const std::string& look : looks) {
        engine::testing::registerSpriteFrame(look, engine::Size(200, 240));
        frames.pushBack(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(look));
    }
    // Stored before any phantom exists, so that it can be found by name when the lantern is hung.
    // Five looks of 0.1 s make one turn last 0.5 s.
    engine::AnimationCache::getInstance()->addAnimation(engine::Animation::createWithSpriteFrames(frames, 0.1f),
                                                        "phantom_guilder");
    startLevel();
    N02Phantom* phantom = addHungPhantom();
    ASSERT_NE(phantom->getLantern(), nullptr);
    std::vector<std::string> shown = {phantom->getLantern()->getSpriteFrameName()};
    // Two turns take 1 s, or 60 frames; the six extra frames bring in the first look of the third
    // turn.
    for (int frame = 0; frame < 66; ++frame) {
        stepFrames(1);
        // A look stays up for several frames, so only changes are recorded.
        if (phantom->getLantern()->getSpriteFrameName() != shown.back()) {
            shown.push_back(phantom->getLantern()->getSpriteFrameName());
        }
    }
    // Two turns of its five looks, and the third begun.
    std::vector<std::string> expected = looks;
    expected.insert(expected.end(), looks.begin(), looks.end());
    expected.push_back(looks.front());
    // Checked before the resize, which would otherwise fill a short list with empty names. Looks
    // beyond the eleventh are cut off, since their number depends on how far the first look had
    // run.
    ASSERT_GE(shown.size(), expected.size());
    shown.resize(expected.size());
    EXPECT_EQ(shown, expected);
}
