/*
 * Checks the cooldown after a cast: addMagicBulletCD puts a timed icon on the HUD and into
 * magicBulletCDList, and canDrawMagicBullet refuses that kind until the icon has run out and left
 * both. The remaining icons then close the gap. The fixture repeats the column's layout arithmetic
 * so that positions can be predicted.
 */
#include "MagicTest.h"
#include "nodes/ProgressTimer.h"

using engine::Vec2;

class MagicProgressTest : public MagicTest {
protected:
    // Centre height of a slot, counted from 0 at the book's lower edge. Icons are 25 apart, so
    // slot 0 lies half an icon below the edge and slot 1 one and a half icons plus 25.
    float slotY(int slot) const { return kBookY - kBookHeight / 2 - (kIconSize / 2 * (2 * slot + 1) + 25 * slot); }

    static float iconX() { return kIconSize / 2 + 20; }
};

TEST_F(MagicProgressTest, CooldownLastsItsWholeSecondsWithTheLightsCut) {
    struct Case {
        MagicProgress::ProgressType type;
        int light;
        int seconds;
    };
    const Case cases[] = {
        {MagicProgress::PROGRESS_STAR, 1, 30},     {MagicProgress::PROGRESS_MOON, 2, 6},
        {MagicProgress::PROGRESS_LIGHTNING, 5, 3}, {MagicProgress::PROGRESS_HOURGLASS, 4, 50},
        {MagicProgress::PROGRESS_STAR, 3, 18},     {MagicProgress::PROGRESS_MOON, 6, 3},
        {MagicProgress::PROGRESS_LIGHTNING, 3, 1}, {MagicProgress::PROGRESS_HOURGLASS, 6, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " light " << c.light);
        // The light has to be chosen before the level is made. It decides the length: a star takes
        // 30 s with light 1 but 18 s with light 3.
        user()->setPlayLightType(c.light);
        makeSpellLevel();
        const size_t hudChildren = hudLayer->getChildrenCount();
        level->addMagicBulletCD(c.type);
        EXPECT_FALSE(level->canDrawMagicBullet(c.type));
        // Looks 0.1 s before the end and then 0.05 s after it, which pins the length to the whole
        // second.
        stepSeconds(c.seconds - 0.1f);
        EXPECT_FALSE(level->canDrawMagicBullet(c.type));
        stepSeconds(0.15f);
        EXPECT_TRUE(level->canDrawMagicBullet(c.type));
        EXPECT_TRUE(level->magicBulletCDList.empty());
        EXPECT_EQ(hudLayer->getChildrenCount(), hudChildren);
        scene()->removeAllChildren();
    }
}

TEST_F(MagicProgressTest, OtherKindsMayBeCastDuringACooldown) {
    makeSpellLevel();
    level->addMagicBulletCD(MagicProgress::PROGRESS_LIGHTNING);
    EXPECT_TRUE(level->canDrawMagicBullet(MagicProgress::PROGRESS_STAR));
    EXPECT_TRUE(level->canDrawMagicBullet(MagicProgress::PROGRESS_MOON));
    EXPECT_TRUE(level->canDrawMagicBullet(MagicProgress::PROGRESS_HOURGLASS));
    EXPECT_FALSE(level->canDrawMagicBullet(MagicProgress::PROGRESS_LIGHTNING));
}

TEST_F(MagicProgressTest, IconShowsItsKindOverAnEmptyingTimer) {
    makeSpellLevel();
    level->addMagicBulletCD(MagicProgress::PROGRESS_MOON);
    MagicProgress* cooldown = level->magicBulletCDList.at(0);
    EXPECT_EQ(cooldown->getParent(), hudLayer);
    EXPECT_EQ(childrenShowing(cooldown, "u0062.png"), 1);
    engine::ProgressTimer* timer = nullptr;
    for (engine::Node* child : cooldown->getChildren()) {
        // Keeps the first timer found and skips the children that are not timers.
        timer = timer ? timer : dynamic_cast<engine::ProgressTimer*>(child);
    }
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getType(), engine::ProgressTimer::Type::RADIAL);
    EXPECT_TRUE(timer->isReverseDirection());
    // Half of the moon's 6 s, so half of the timer is left.
    stepSeconds(3);
    EXPECT_NEAR(timer->getPercentage(), 50, 1);
}

TEST_F(MagicProgressTest, IconsStackUnderTheBookAndLaterOnesMoveUp) {
    makeSpellLevel();
    level->addMagicBulletCD(MagicProgress::PROGRESS_STAR);
    level->addMagicBulletCD(MagicProgress::PROGRESS_LIGHTNING);
    MagicProgress* star = level->magicBulletCDList.at(0);
    EXPECT_EQ(star->getPosition(), Vec2(iconX(), slotY(0)));
    EXPECT_EQ(level->magicBulletCDList.at(1)->getPosition(), Vec2(iconX(), slotY(1)));
    // The lightning icon ends after 3 s. The star already stands in slot 0, so it must still be
    // there once any move has had time to finish.
    stepSeconds(3.1f);
    ASSERT_EQ(level->magicBulletCDList.size(), 1u);
    stepSeconds(0.3f);
    EXPECT_EQ(star->getPosition(), Vec2(iconX(), slotY(0)));
}

TEST_F(MagicProgressTest, EndOfTheFirstMovesEveryLaterIconUpOneSlot) {
    makeSpellLevel();
    level->addMagicBulletCD(MagicProgress::PROGRESS_LIGHTNING);
    level->addMagicBulletCD(MagicProgress::PROGRESS_MOON);
    level->addMagicBulletCD(MagicProgress::PROGRESS_STAR);
    MagicProgress* moon = level->magicBulletCDList.at(1);
    MagicProgress* star = level->magicBulletCDList.at(2);
    stepSeconds(3.05f);
    ASSERT_EQ(level->magicBulletCDList.size(), 2u);
    // Gives the slide into the new slots time to end before the positions are compared.
    stepSeconds(0.25f);
    EXPECT_NEAR(moon->getPositionY(), slotY(0), 1e-3);
    EXPECT_NEAR(star->getPositionY(), slotY(1), 1e-3);
    level->addMagicBulletCD(MagicProgress::PROGRESS_LIGHTNING);
    // With two icons left, a new one takes the third place, slot 2, not the one it would have had
    // before the first ended.
    EXPECT_NEAR(level->magicBulletCDList.at(2)->getPositionY(), slotY(2), 1e-3);
}
