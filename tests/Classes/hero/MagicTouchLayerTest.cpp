/*
 * Feeds finished figures to the drawing layer's gesture callback and checks what the hero does
 * with them. The first tests cover lines that fire bullets and the conditions under which figures
 * cast: a hero able to act, free arms, a learnt spell and, for the seed, enough height.
 * MagicGuideTest then switches on a guide flag, hangs up the matching hint and checks that the
 * right figure ends the guide. Tests that loop over cases build a new level per case and empty the
 * scene at the end, while the user's spells and tips persist between cases unless the test resets
 * them.
 */
#include <string>
#include <vector>

#include "MagicTest.h"
#include "gesture/InputKind.h"

using engine::Rect;
using engine::Vec2;
using namespace FingerRecognizer;

namespace {

const char* const kShotSound = "sound/s003.mp3";
// Where figures are drawn: right of the hero, in the air.
const Vec2 kFigureAt(800, 500);

}  // namespace

class MagicTouchLayerTest : public MagicTest {};

TEST_F(MagicTouchLayerTest, WideLinesFireTowardTheirSideInAnyArmState) {
    struct Case {
        int kind;
        float width;
        Cat::ATTACK_STATUS arm;
        size_t bullets;
        Cat::DIR dir;
    };
    const Case cases[] = {
        {INPUT_LEFT_TO_RIGHT_LINE, 100, Cat::ATTACK_FREE, 0, Cat::DIR_RIGHT},
        {INPUT_LEFT_TO_RIGHT_LINE, 101, Cat::ATTACK_FREE, 1, Cat::DIR_RIGHT},
        {INPUT_LINE_DOWN_DIAGONAL_LTR, 101, Cat::ATTACK_FIRE, 1, Cat::DIR_RIGHT},
        {INPUT_LINE_UP_DIAGONAL_LTR, 101, Cat::ATTACK_SPELL, 1, Cat::DIR_RIGHT},
        {INPUT_RIGHT_TO_LEFT_LINE, 101, Cat::ATTACK_FREE, 1, Cat::DIR_LEFT},
        {INPUT_LINE_DOWN_DIAGONAL_RTL, 101, Cat::ATTACK_FIRE, 1, Cat::DIR_LEFT},
        {INPUT_LINE_UP_DIAGONAL_RTL, 101, Cat::ATTACK_SPELL, 1, Cat::DIR_LEFT},
        {INPUT_RIGHT_TO_LEFT_LINE, 100, Cat::ATTACK_FREE, 0, Cat::DIR_RIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " width " << c.width << " arm " << c.arm);
        Cat* hero = makeSpellLevel();
        ASSERT_NE(hero, nullptr);
        // Keeps the body's status and replaces the arm's alone, which shows that busy arms do not
        // hold back a bullet.
        hero->setAttackStatus(hero->getStatus(), c.arm);
        const Rect bounds(500, 600, c.width, 0);
        draw(c.kind, bounds);
        // An assertion rather than an expectation, because at(0) is read below and would fail on
        // an empty list.
        ASSERT_EQ(hero->normalBullets.size(), c.bullets);
        // The hero starts out facing right, so the leftward line of 100 px, which does not fire,
        // must leave him facing right.
        EXPECT_EQ(hero->getDir(), c.dir);
        EXPECT_EQ(playCount(kShotSound), c.bullets > 0 ? 1 : 0);
        if (c.bullets > 0) {
            const bool right = c.dir == Cat::DIR_RIGHT;
            EXPECT_EQ(hero->normalBullets.at(0)->getPositionX() > hero->getPositionX(), right);
            EXPECT_EQ(hero->getAttackStatus(), Cat::ATTACK_FIRE);
        }
        scene()->removeAllChildren();
    }
}

// Width alone triggers the shot's sound: 300 px is above the 100 px limit, yet neither figure is a
// line, so no bullet appears.
TEST_F(MagicTouchLayerTest, WideFigureSoundsTheShotAndStillCasts) {
    learn(Global::MAGIC_STAR);
    Cat* hero = makeSpellLevel();
    draw(INPUT_STAR, around(kFigureAt, 300, 300));
    EXPECT_TRUE(hero->normalBullets.empty());
    EXPECT_EQ(playCount(kShotSound), 1);
    EXPECT_EQ(specialBullets(MagicSpecialBullet::TYPE_STAR), 1);

    // No frame passes after the star, so the arms are still busy with it; the sound counts up to 2
    // all the same.
    draw(INPUT_MONEY, around(kFigureAt, 300, 300));
    EXPECT_EQ(playCount(kShotSound), 2);
    EXPECT_TRUE(hero->normalBullets.empty());
}

// The line is wide enough to fire and the star is learnt and drawn with free arms, so the
// hindrance is the one thing that can stop them.
TEST_F(MagicTouchLayerTest, NothingWhileHurtDeadOrInAPortal) {
    struct Case {
        const char* name;
        void (*hinder)(Cat*);
    };
    const Case cases[] = {
        {"hurt", [](Cat* hero) { hero->setStatus(Cat::STATUS_HURT); }},
        {"dead", [](Cat* hero) { hero->setStatus(Cat::STATUS_DEAD); }},
        {"in a portal", [](Cat* hero) { hero->setInDoor(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        learn(Global::MAGIC_STAR);
        Cat* hero = makeSpellLevel();
        c.hinder(hero);
        // Drops whatever the hindrance itself may have played.
        engine::AudioEngine::getInstance()->clearCallLog();
        draw(INPUT_LEFT_TO_RIGHT_LINE, Rect(500, 600, 400, 0));
        draw(INPUT_STAR, around(kFigureAt));
        EXPECT_TRUE(hero->normalBullets.empty());
        EXPECT_TRUE(hero->specialBullets.empty());
        EXPECT_EQ(playCount(kShotSound), 0);
        scene()->removeAllChildren();
    }
}

// Every figure casts only with free arms and its spell learnt; the cat head needs no spell.
TEST_F(MagicTouchLayerTest, FiguresNeedFreeArmsAndTheirSpell) {
    struct Case {
        int kind;
        Global::MAGIC_TYPE magic;
        bool needsMagic;
    };
    const Case cases[] = {
        {INPUT_SEED_1R, Global::MAGIC_SEED, true},  {INPUT_CAT_2, Global::MAGIC_SEED, false},
        {INPUT_STAR_3, Global::MAGIC_STAR, true},   {INPUT_DOOR_R, Global::MAGIC_DOOR, true},
        {INPUT_STONE, Global::MAGIC_STONE, true},   {INPUT_HOURGLASS_RIGHT, Global::MAGIC_HOURGLASS, true},
        {INPUT_MOON_D_U, Global::MAGIC_MOON, true}, {INPUT_LIGHTNING_R_L, Global::MAGIC_LIGHTNING, true},
    };
    enum Setup { UNLEARNT, ARM_BUSY, READY };
    for (const Case& c : cases) {
        for (Setup setup : {UNLEARNT, ARM_BUSY, READY}) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " setup " << setup);
            // Learnt spells outlive a level, so without this the unlearnt setup would inherit the
            // spell of the case before.
            user()->masteredMagics.clear();
            // The busy-arm setup learns the spell as well, which leaves the arms as the sole
            // reason for a refusal.
            if (setup != UNLEARNT) {
                learn(c.magic);
            }
            Cat* hero = makeSpellLevel();
            const Vec2 head(800, 400);
            addCatHead(head);
            if (setup == ARM_BUSY) {
                hero->setAttackStatus(hero->getStatus(), Cat::ATTACK_FIRE);
            }
            // Tall enough for a seed, begun on a head's ring, right of the hero within a door's reach.
            draw(c.kind, head + Vec2(-200, 0), head, around(kFigureAt, 80, 250));
            // A stone falls 0.2 s after its drawing, so 0.25 s lets it land while the arms are
            // still in the spell.
            stepSeconds(0.25f);
            // The cat figure therefore casts in two setups, unlearnt and ready, and the others in
            // the ready one alone. Its magic entry is just a filler for learn.
            const bool casts = setup == READY || (setup == UNLEARNT && !c.needsMagic);
            EXPECT_EQ(hero->getAttackStatus(), casts               ? Cat::ATTACK_SPELL
                                               : setup == ARM_BUSY ? Cat::ATTACK_FIRE
                                                                   : Cat::ATTACK_FREE);
            // The other figures are drawn with the same points near the same head and must leave
            // it standing.
            EXPECT_EQ(level->catHeads.at(0)->isDisappearing(), c.kind == INPUT_CAT_2 && casts);
            scene()->removeAllChildren();
        }
    }
}

// Heights of 200.5 and 201 cast, exactly 200 does not. The middle one spans y 399.75 to 600.25,
// values a float holds exactly, so rounding cannot decide the outcome.
TEST_F(MagicTouchLayerTest, SeedFigureMustBeTallerThan200) {
    learn(Global::MAGIC_SEED);
    for (float height : {200.0f, 200.5f, 201.0f}) {
        SCOPED_TRACE(height);
        Cat* hero = makeSpellLevel();
        // Counted once the level is complete, so a planted seed shows as exactly one more child on
        // the map.
        const size_t before = map()->getChildrenCount();
        draw(INPUT_SEED, around(kFigureAt, 80, height));
        const bool casts = height > 200;
        EXPECT_EQ(map()->getChildrenCount(), before + (casts ? 1 : 0));
        EXPECT_EQ(hero->getAttackStatus(), casts ? Cat::ATTACK_SPELL : Cat::ATTACK_FREE);
        scene()->removeAllChildren();
    }
}

// With seven spells learnt, the arms free and a height of 300, a refusal can only come from the
// kind. The width of 80 stays under the shot's limit, which is why the call log must remain empty.
TEST_F(MagicTouchLayerTest, KindsWithoutASpellCastNothing) {
    for (Global::MAGIC_TYPE magic : {Global::MAGIC_SEED, Global::MAGIC_STAR, Global::MAGIC_DOOR, Global::MAGIC_MOON,
                                     Global::MAGIC_HOURGLASS, Global::MAGIC_LIGHTNING, Global::MAGIC_STONE}) {
        learn(magic);
    }
    Cat* hero = makeSpellLevel();
    const size_t before = map()->getChildrenCount();
    // Spelling out the int list lets the bare number 17 stand beside the named kinds.
    for (int kind :
         std::initializer_list<int>{INPUT_CLICK, INPUT_DOUBLE_CLICK, INPUT_UP_TO_DOWN_LINE, INPUT_DOWN_TO_UP_LINE,
                                    INPUT_DOWN, INPUT_ARROW, INPUT_MONEY, INPUT_NONE, 17}) {
        draw(kind, around(kFigureAt, 80, 300));
    }
    // Long enough for a stone's delayed fall to show up, had one been drawn by mistake.
    stepSeconds(0.3f);
    EXPECT_EQ(map()->getChildrenCount(), before);
    EXPECT_EQ(hero->getAttackStatus(), Cat::ATTACK_FREE);
    EXPECT_EQ(engine::AudioEngine::getInstance()->getCallLog().size(), 0u);
}

// A guide needs two things that the tests set by hand: the flag on the drawing layer and a hint
// under the tag that belongs to it.
class MagicGuideTest : public MagicTouchLayerTest {
protected:
    // A finger hint on the drawing layer under that tag, as the light puts it there.
    void showHint(int tag) { spells->addChild(DialogLabel::create(DialogLabel::SPEAK_GUIDE, 61 + tag, false), 1, tag); }

    static bool owns(int tip) { return user()->isTipOwn(tip); }
};

// Both lines are wide enough to fire. The second needs no wait for the arms, because bullets fire
// in any arm state. Hint tag 1 carries text 61 + 1 = 62, the tip that must be owned afterwards.
TEST_F(MagicGuideTest, RightwardBulletEndsTheBulletGuideLeftwardDoesNot) {
    makeSpellLevel();
    showHint(1);
    spells->isBulletGuide = true;
    draw(INPUT_RIGHT_TO_LEFT_LINE, Rect(500, 600, 300, 0));
    EXPECT_TRUE(spells->isBulletGuide);
    EXPECT_NE(spells->getChildByTag(1), nullptr);

    draw(INPUT_LINE_UP_DIAGONAL_LTR, Rect(500, 600, 300, 200));
    EXPECT_FALSE(spells->isBulletGuide);
    EXPECT_EQ(spells->getChildByTag(1), nullptr);
    EXPECT_TRUE(owns(62));
}

TEST_F(MagicGuideTest, SeedGuideAsksForTipEightUnlessOwned) {
    learn(Global::MAGIC_SEED);
    for (bool tipEightOwned : {false, true}) {
        SCOPED_TRACE(tipEightOwned);
        // Ending the guide adds tip 63 to the owned ones, so the list is set anew for each case.
        user()->ownedTips = {1};
        if (tipEightOwned) {
            user()->ownedTips.push_back(8);
        }
        makeSpellLevel();
        showHint(2);
        spells->isSeedGuide = true;
        draw(INPUT_SEED, around(kFigureAt, 80, 300));
        EXPECT_FALSE(spells->isSeedGuide);
        EXPECT_EQ(spells->getChildByTag(2), nullptr);
        EXPECT_TRUE(owns(63));
        // Tip 8 appears on the scene at once, without a frame being stepped.
        EXPECT_EQ(tipsShown(), tipEightOwned ? std::vector<int>{} : std::vector<int>{8});
        scene()->removeAllChildren();
    }
}

TEST_F(MagicGuideTest, StarGuideShowsTipFourteenLater) {
    learn(Global::MAGIC_STAR);
    makeSpellLevel();
    showHint(3);
    spells->isStarGuide = true;
    draw(INPUT_STAR, around(kFigureAt));
    EXPECT_FALSE(spells->isStarGuide);
    EXPECT_EQ(spells->getChildByTag(3), nullptr);
    EXPECT_TRUE(owns(64));
    // Tip 14 must still be absent after 1.55 s and present after 1.65 s.
    stepSeconds(1.55f);
    EXPECT_TRUE(tipsShown().empty());
    stepSeconds(0.1f);
    EXPECT_EQ(tipsShown(), std::vector<int>{14});
}

TEST_F(MagicGuideTest, CatHeadGuideRemovesTheHintOnTheMap) {
    makeSpellLevel();
    const Vec2 head(900, 400);
    addCatHead(head);
    map()->addChild(DialogLabel::create(DialogLabel::SPEAK_GUIDE, 65, false), 13, 50);
    spells->isCatHeadGuide = true;
    // A stroke begun 400 px from the head is refused and the guide stays on. The refusal leaves
    // the arms free, so the second stroke, begun 250 px above the head with the same bounds, can
    // cast without waiting.
    draw(INPUT_CAT, head + Vec2(-400, 0), head, around(head));
    EXPECT_TRUE(spells->isCatHeadGuide);

    draw(INPUT_CAT, head + Vec2(0, 250), head, around(head));
    EXPECT_FALSE(spells->isCatHeadGuide);
    EXPECT_EQ(map()->getChildByTag(50), nullptr);
    EXPECT_TRUE(owns(65));
    EXPECT_TRUE(level->catHeads.at(0)->isDisappearing());
}
