#include "MagicTest.h"
#include "skeleton/SkeletonData.h"
#include "testing/MemoryFiles.h"

using engine::Vec2;

namespace {

const char* const kHourglassSound = "sound/s070.mp3";
const char* const kHeroSkeletonFile = "player/cat01/cat01.json";
constexpr float kHeroSkeletonScale = 0.85f;

}  // namespace

class SpellHourglassTest : public MagicTest {
protected:
    int hourglassCooldowns() const {
        int count = 0;
        for (MagicProgress* cooldown : level->magicBulletCDList) {
            count += cooldown->getType() == MagicProgress::PROGRESS_HOURGLASS ? 1 : 0;
        }
        return count;
    }
};

// One drawing makes the shadow under the 50 s cooldown; the next, while the shadow stands, brings
// the hero back free of it; a shadow that ran out leaves nothing to return to.
TEST_F(SpellHourglassTest, DrawingsAlternateBetweenShadowAndReturn) {
    struct Step {
        const char* name;
        float waitSeconds;
        float heroXBefore;
        bool shadowAfter;
        float heroXAfter;
        int soundsAfter;
        int cooldownsAfter;
        Cat::ATTACK_STATUS armAfter;
    };
    const Step steps[] = {
        {"first drawing makes the shadow", 0, 300, true, 300, 1, 1, Cat::ATTACK_SPELL},
        {"second drawing returns under the cooldown", 1, 700, false, 300, 1, 1, Cat::ATTACK_FREE},
        {"third drawing waits for the cooldown", 1, 700, false, 700, 1, 1, Cat::ATTACK_FREE},
        {"after the cooldown a new shadow", 50, 700, true, 700, 2, 1, Cat::ATTACK_SPELL},
        {"the shadow ran out", 9, 900, false, 900, 2, 1, Cat::ATTACK_FREE},
    };
    Cat* hero = makeSpellLevel();
    ASSERT_NE(hero, nullptr);
    stepFrames(1);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        stepSeconds(step.waitSeconds);
        hero->setPositionX(step.heroXBefore);
        ASSERT_EQ(hero->getAttackStatus(), Cat::ATTACK_FREE);
        spells->drawHourGlass();
        EXPECT_EQ(hero->hasShadow, step.shadowAfter);
        EXPECT_FLOAT_EQ(hero->getPositionX(), step.heroXAfter);
        EXPECT_EQ(playCount(kHourglassSound), step.soundsAfter);
        EXPECT_EQ(hourglassCooldowns(), step.cooldownsAfter);
        EXPECT_EQ(hero->getAttackStatus(), step.armAfter);
        if (step.shadowAfter) {
            EXPECT_FLOAT_EQ(hero->getShadow()->getPositionX(), step.heroXBefore);
        }
        // The arms swing back before the next drawing.
        stepSeconds(1);
    }
}

// A level that went after this one was made empties the skeleton cache on its way out: the shadow
// reads the hero's files again at the hero's scale, and without them the drawing casts nothing.
TEST_F(SpellHourglassTest, AShadowAfterTheCacheWasEmptiedReadsTheFilesAgainOrCastsNothing) {
    for (bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "files readable" : "files unreadable");
        Cat* hero = makeSpellLevel();
        ASSERT_NE(hero, nullptr);
        stepFrames(1);
        SpineCache::getInstance()->removeAllSkeletonData();
        if (!readable) {
            engine::testing::MemoryFiles::add(kHeroSkeletonFile, "not a skeleton");
        }

        spells->drawHourGlass();
        EXPECT_EQ(hero->hasShadow, readable);
        EXPECT_EQ(playCount(kHourglassSound), readable ? 1 : 0);
        EXPECT_EQ(hourglassCooldowns(), readable ? 1 : 0);
        EXPECT_EQ(hero->getAttackStatus(), readable ? Cat::ATTACK_SPELL : Cat::ATTACK_FREE);
        if (readable) {
            ASSERT_NE(hero->getShadow(), nullptr);
            EXPECT_FLOAT_EQ(hero->getShadow()->getSkeletonData()->getBones().at(1).y, kBodyBoneY * kHeroSkeletonScale);
        }
        scene()->removeAllChildren();
    }
}
