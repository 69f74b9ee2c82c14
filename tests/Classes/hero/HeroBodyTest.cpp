/*
 * Checks how the hero's skeleton follows its state: which animation plays on the body track and on
 * the arms track after a change of status, attack, facing or hit points, and when a playing one is
 * left alone. The lives, hit points and jumps that come from cat type and light are checked too.
 * HeroBodyTest puts a hero in a level first; a test then calls the hero, steps frames and reads
 * the tracks back. Fire and cry end by themselves, so the stepped time matters as much as the
 * calls.
 */
#include <string>

#include "HeroTest.h"
#include "skeleton/Bone.h"
#include "testing/MemoryFiles.h"

using engine::Bone;
using engine::TrackEntry;

namespace {

// Skeleton tracks: the body's animation runs on 0 and the arms' swing or attack on 1, so one can
// change while the other plays on.
const int kBody = 0;
const int kArms = 1;

struct Kinds {
    int catType;
    int lightKind;
    int lives;
    int maxHp;
    int jumps;
    // The body bone of the skeleton file, 100 px up before the skeleton scale.
    float boneY;
    // What the hero was built as, for a setting out of range.
    bool loggedFallback;
};
// Cat types 0 and 6 are out of range and give the numbers of cat 1: 350 hit points and a bone at
// 100 × 0.85 = 85. In row 6, 6 the cat falls back but the light still counts, hence 2 lives where
// cat 1 with light 1 has 1.
const Kinds kKinds[] = {
    {1, 1, 1, 350, 1, 85, false},  {2, 2, 1, 450, 1, 100, false}, {3, 3, 1, 750, 3, 100, false},
    {4, 4, 4, 650, 2, 100, false}, {5, 5, 1, 950, 2, 100, false}, {4, 6, 4, 650, 2, 100, false},
    {1, 4, 2, 350, 1, 85, false},  {0, 1, 1, 350, 1, 85, true},   {6, 6, 2, 350, 1, 85, true},
    {2, 0, 1, 450, 1, 100, true},  {2, 7, 1, 450, 1, 100, true},
};

const char* const kHeroAnimations[] = {"stand", "walk_new", "run",       "runcry",    "runfire",
                                       "cry",   "jump",     "walk_hand", "fire1_new", "fire2_new"};

}  // namespace

class HeroBodyTest : public HeroTest {
protected:
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so tests can use hero
    // without a null check of their own.
    void SetUp() override {
        HeroTest::SetUp();
        hero = makeLevel();
        ASSERT_NE(hero, nullptr);
        stepFrames(1);
    }

    Cat* hero = nullptr;
};

TEST_F(HeroBodyTest, CatTypeAndLightSetLivesHitPointsJumpsAndSkeletonScale) {
    for (const Kinds& kinds : kKinds) {
        SCOPED_TRACE("cat " + std::to_string(kinds.catType) + ", light " + std::to_string(kinds.lightKind));
        // Has to come before create, which gets no light argument and takes the kind from the user
        // settings.
        user()->setPlayLightType(kinds.lightKind);
        logCapture().clear();
        Cat* made = Cat::create(kinds.catType, 400, engine::Vec2(10, 20));
        ASSERT_NE(made, nullptr);

        EXPECT_EQ(made->lifeNum, kinds.lives);
        EXPECT_EQ(made->getHp(), kinds.maxHp);
        EXPECT_FLOAT_EQ(made->getCat()->findBone("body")->getData().y, kinds.boneY);
        EXPECT_EQ(logCapture().contains("Cat: unknown"), kinds.loggedFallback);
        // Successful jumps are counted by their sound. No frame is stepped between tries, so no
        // landing can refill them: cat 3 sounds on tries 1 to 3 and is refused on 4 and 5.
        int jumps = 0;
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int before = playCount("sound/s048.mp3");
            made->jump();
            jumps += playCount("sound/s048.mp3") - before;
        }
        EXPECT_EQ(jumps, kinds.jumps);
    }
}

TEST_F(HeroBodyTest, BoxesStandOnThePositionAndTheHpBarSitsAboveTheSkeleton) {
    hero->setPosition(500, 300);
    // The boxes are centred on x and stand on y: 500 - 140 / 2 = 430 and, for the narrower feet,
    // 500 - 80 / 2 = 460.
    EXPECT_EQ(hero->getBoundingBox(), engine::Rect(430, 300, 140, 240));
    EXPECT_EQ(hero->getFootBoundingBox(), engine::Rect(460, 300, 80, 240));
    EXPECT_EQ(hero->getContentSize(), engine::Size(140, 240));

    engine::ProgressTimer* bar = hpBar(hero);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
    // The cat 1 skeleton is 200 px high at scale 0.85.
    EXPECT_FLOAT_EQ(bar->getParent()->getPositionY(), kBodyHeight * 0.85f + 20);
    EXPECT_EQ(bar->getType(), engine::ProgressTimer::Type::BAR);
    EXPECT_EQ(bar->getMidpoint(), engine::Vec2(0, 0.5f));
}

// The fixture's hero is built by now, so just the new cat 2 meets the bad atlas, and create has to
// answer null.
TEST_F(HeroBodyTest, AnUnreadableSkeletonFailsTheHero) {
    engine::testing::MemoryFiles::add("player/cat02/cat02.atlas", std::string("not an atlas"));
    EXPECT_EQ(Cat::create(2, 400, engine::Vec2::ZERO), nullptr);
}

TEST_F(HeroTest, TheShippedSkeletonsHoldEveryAnimationTheHeroPlays) {
    engine::testing::MemoryFiles::clear();
    for (int type = 1; type <= 5; ++type) {
        SCOPED_TRACE(type);
        Cat* made = Cat::create(type, 400, engine::Vec2::ZERO);
        ASSERT_NE(made, nullptr);
        for (const char* name : kHeroAnimations) {
            EXPECT_NE(made->getCat()->setAnimation(kBody, name, false), nullptr) << name;
        }
    }
}

TEST_F(HeroBodyTest, RepeatedStateOrFacingRestartsNothing) {
    hero->setStatus(Cat::STATUS_WALK);
    const TrackEntry* walk = hero->getCat()->getCurrent(kBody);
    ASSERT_NE(walk, nullptr);
    stepFrames(10);
    const Bone* body = hero->getCat()->findBone("body");
    const float midWalk = body->getRotation();
    // Guards the checks below: at rotation 0 a restarted walk would look the same as one that
    // played on.
    ASSERT_NE(midWalk, 0);

    hero->setStatus(Cat::STATUS_WALK);
    hero->setDir(Cat::DIR_RIGHT);
    EXPECT_EQ(hero->getCat()->getCurrent(kBody), walk);
    EXPECT_FLOAT_EQ(body->getRotation(), midWalk);

    // A real turn does restart the pose: the scale flips to -1 and the bone is back at 0 without a
    // frame in between.
    hero->setDir(Cat::DIR_LEFT);
    EXPECT_FLOAT_EQ(hero->getCat()->getScaleX(), -1);
    EXPECT_FLOAT_EQ(body->getRotation(), 0);
    EXPECT_EQ(hero->getDir(), Cat::DIR_LEFT);
}

TEST_F(HeroBodyTest, StandingUpClearsTheArmsOnlyWhenTheyAreFree) {
    hero->setAttackStatus(Cat::STATUS_WALK, Cat::ATTACK_FREE);
    hero->setStatus(Cat::STATUS_WALK);
    EXPECT_EQ(animationOn(hero, kArms), "walk_hand");
    hero->setStatus(Cat::STATUS_STAND);
    EXPECT_EQ(animationOn(hero, kArms), "");
    EXPECT_EQ(animationOn(hero, kBody), "stand");

    // With a shot in progress, standing up must leave track 1 alone, or the fire animation would
    // be cut off.
    hero->setStatus(Cat::STATUS_WALK);
    hero->setAttackStatus(Cat::STATUS_WALK, Cat::ATTACK_FIRE);
    hero->setStatus(Cat::STATUS_STAND);
    EXPECT_EQ(animationOn(hero, kArms), "fire1_new");
}

TEST_F(HeroBodyTest, AFireAnimationFreesTheArmsAndTheWalkSwingReturnsShortlyAfter) {
    hero->setAttackStatus(Cat::STATUS_WALK, Cat::ATTACK_FREE);
    hero->setStatus(Cat::STATUS_WALK);
    hero->setAttackStatus(Cat::STATUS_WALK, Cat::ATTACK_FIRE);
    const TrackEntry* fire = hero->getCat()->getCurrent(kArms);
    ASSERT_EQ(animationOn(hero, kArms), "fire1_new");
    stepFrames(3);
    // Still firing, so the second shot keeps the running entry instead of starting the arms over.
    hero->setAttackStatus(Cat::STATUS_WALK, Cat::ATTACK_FIRE);
    EXPECT_EQ(hero->getCat()->getCurrent(kArms), fire);

    int frames = 0;
    while (hero->getAttackStatus() != Cat::ATTACK_FREE && frames < 60) {
        stepFrames(1);
        ++frames;
    }
    EXPECT_EQ(hero->getAttackStatus(), Cat::ATTACK_FREE);
    // The shot lasts 0.3 s, or 18 frames; 3 were stepped before counting began, so about 15
    // remain.
    EXPECT_NEAR(frames, 0.3f * 60 - 3, 2);
    EXPECT_NE(animationOn(hero, kArms), "walk_hand");
    // Freed arms do not swing at once: the walk's arm animation follows within 0.05 s and a frame.
    stepSeconds(0.05f);
    stepFrames(1);
    EXPECT_EQ(animationOn(hero, kArms), "walk_hand");
}

TEST_F(HeroBodyTest, ABulletDuringASpellReplacesTheSpellsArms) {
    hero->setAttackStatus(Cat::STATUS_STAND, Cat::ATTACK_SPELL);
    EXPECT_EQ(animationOn(hero, kArms), "fire2_new");
    hero->setAttackStatus(Cat::STATUS_STAND, Cat::ATTACK_FIRE);
    EXPECT_EQ(animationOn(hero, kArms), "fire1_new");
    EXPECT_EQ(hero->getAttackStatus(), Cat::ATTACK_FIRE);
}

TEST_F(HeroBodyTest, JumpingWhileCastingFreesTheArmsAtOnceAndLeavesThemEmptyInTheAir) {
    hero->setAttackStatus(Cat::STATUS_WALK, Cat::ATTACK_FREE);
    hero->setStatus(Cat::STATUS_WALK);
    hero->setAttackStatus(Cat::STATUS_WALK, Cat::ATTACK_SPELL);
    hero->jump();
    EXPECT_EQ(hero->getAttackStatus(), Cat::ATTACK_FREE);
    EXPECT_EQ(animationOn(hero, kBody), "jump");
    // Longer than the wait after which a walking hero gets its arm swing back, so a swing still
    // pending would show here.
    stepSeconds(0.1f);
    EXPECT_TRUE(hero->isAIR());
    EXPECT_EQ(animationOn(hero, kArms), "");
}

TEST_F(HeroBodyTest, TheEndOfCryStandsTheHeroUpWithoutACall) {
    hero->setHp(hero->getHp() - 10);
    EXPECT_EQ(hero->getStatus(), Cat::STATUS_HURT);
    EXPECT_EQ(animationOn(hero, kBody), "cry");
    stepSeconds(0.55f);
    EXPECT_EQ(hero->getStatus(), Cat::STATUS_STAND);
    const TrackEntry* stand = hero->getCat()->getCurrent(kBody);
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->getAnimationName(), "stand");
    // The entry stays the same because the end of cry set the state itself and not just the
    // animation.
    hero->setStatus(Cat::STATUS_STAND);
    EXPECT_EQ(hero->getCat()->getCurrent(kBody), stand);
}

TEST_F(HeroBodyTest, RunningStatesPlayOnceThenRunAndEndAsRunning) {
    const struct {
        Cat::STATUS status;
        const char* once;
        float seconds;
    } cases[] = {{Cat::STATUS_RUN_HURT, "runcry", 0.5f}, {Cat::STATUS_RUN_FIRE, "runfire", 0.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.once);
        hero->setStatus(Cat::STATUS_STAND);
        hero->setStatus(c.status);
        EXPECT_EQ(animationOn(hero, kBody), c.once);
        stepSeconds(c.seconds + 0.05f);
        EXPECT_EQ(hero->getStatus(), Cat::STATUS_RUN);
        EXPECT_EQ(animationOn(hero, kBody), "run");
    }
}
