/*
 * Draws finger figures on a running spell level and checks what each one leaves behind: a bullet,
 * a seed, an uncovered cat head, a vortex or a pair of doors. The cases build a level with the
 * fixture's helpers, send a stroke through draw, step the clock where the effect takes time, then
 * read the hero, the level's lists and the children of the map. Refused spells show as a free
 * attack status, an empty sound log or an unchanged list. Cases that cast one spell after another
 * wait for free arms first, so that busy arms cannot explain the result.
 */
#include <cmath>

#include "MagicTest.h"
#include "gesture/InputKind.h"
#include "mechanisms/Door.h"
#include "mechanisms/Seed.h"
#include "mechanisms/Thorn.h"

using engine::Rect;
using engine::Vec2;
using namespace FingerRecognizer;

namespace {

const float kPi = 3.14159265f;

// A thorn ceiling that has come down.
class ThornDown : public Thorn {
public:
    static ThornDown* create() {
        auto* thorn = new ThornDown();
        // Only the plain node setup runs, so a resting thorn needs no map objects; the flag is set
        // directly instead of waiting for a fall.
        thorn->Node::init();
        thorn->resting = true;
        thorn->autorelease();
        return thorn;
    }
};

}  // namespace

class SpellsTest : public MagicTest {
protected:
    template <class T>
    T* onMap() const {
        for (engine::Node* child : map()->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    // The skeleton's position is in the hero's own space, so it goes through world space into that
    // of the map, where the bullets are placed.
    Vec2 heroSkeletonOnMap() const {
        const Cat* hero = level->getCat();
        return map()->convertToNodeSpace(hero->convertToWorldSpace(hero->getCat()->getPosition()));
    }
};

TEST_F(SpellsTest, BulletFliesAlongTheStrokeAndLeavesAtItsEnd) {
    Cat* hero = makeSpellLevel();
    const Vec2 from = heroSkeletonOnMap();
    const float r = 30 * kPi / 180;
    draw(INPUT_LINE_UP_DIAGONAL_LTR, Vec2(500, 500), Vec2(500 + 300 * std::cos(r), 500 + 300 * std::sin(r)),
         Rect(500, 500, 300 * std::cos(r), 300 * std::sin(r)));
    ASSERT_EQ(hero->normalBullets.size(), 1u);
    MagicBullet* bullet = hero->normalBullets.at(0);
    EXPECT_EQ(bullet->getParent(), map());
    EXPECT_EQ(bullet->getTag(), 55);
    EXPECT_EQ(bullet->getLocalZOrder(), 11);
    EXPECT_NEAR(bullet->getRadian(), r, 1e-5);
    // The rotation is 45 degrees less the stroke's angle: 45 - 30 = 15 here, and 45 - 180 = -135
    // for the leftward stroke below.
    EXPECT_NEAR(bullet->getRotation(), 15, 1e-3);
    // 0.5 is the sine of 30 degrees, so half the bullet's length along the stroke adds to the
    // height. The 113 px sideways change sign for a leftward stroke.
    const Vec2 start(from.x + 70 + 43, from.y - 10 + bullet->getBulletLength() / 2 * 0.5f + 120);
    EXPECT_NEAR(bullet->getPositionX(), start.x, 1e-3);
    EXPECT_NEAR(bullet->getPositionY(), start.y, 1e-3);

    // The bullet is dropped when its flight ends; this extra reference keeps it readable for the
    // parent check.
    bullet->retain();
    const float flight = kWindowWidth / 2400;
    stepSeconds(flight - 2 * kFrame);
    const Vec2 flown = bullet->getPosition() - start;
    EXPECT_NEAR(flown.getAngle(), r, 1e-3);
    // kWindowWidth * kFrame / flight is one frame's travel. Two frames are left at this point, so
    // allowing for three leaves one frame for rounding.
    EXPECT_GT(flown.length(), kWindowWidth - 3 * kWindowWidth * kFrame / flight);
    EXPECT_EQ(hero->normalBullets.size(), 1u);
    stepFrames(3);
    EXPECT_TRUE(hero->normalBullets.empty());
    EXPECT_EQ(bullet->getParent(), nullptr);
    bullet->release();
}

TEST_F(SpellsTest, LeftwardBulletStartsLeftOfTheHero) {
    Cat* hero = makeSpellLevel();
    const Vec2 from = heroSkeletonOnMap();
    draw(INPUT_RIGHT_TO_LEFT_LINE, Vec2(900, 500), Vec2(500, 500), Rect(500, 500, 400, 0));
    ASSERT_EQ(hero->normalBullets.size(), 1u);
    EXPECT_NEAR(hero->normalBullets.at(0)->getPositionX(), from.x - 70 - 43, 1e-3);
    EXPECT_NEAR(hero->normalBullets.at(0)->getRotation(), 45 - 180, 1e-2);
}

TEST_F(SpellsTest, SeedIsPlantedAtTheDrawingCentre) {
    learn(Global::MAGIC_SEED);
    Cat* hero = makeSpellLevel();
    draw(INPUT_SEED, Rect(101, 301, 51, 301));
    Seed* seed = onMap<Seed>();
    ASSERT_NE(seed, nullptr);
    // Halves are cut to whole pixels: 101 + 25, 301 + 150.
    EXPECT_EQ(seed->getPosition(), Vec2(126, 451));
    EXPECT_EQ(seed->getLocalZOrder(), 10);
    EXPECT_EQ(hero->getDir(), Cat::DIR_LEFT);
    const auto& calls = engine::AudioEngine::getInstance()->getCallLog();
    ASSERT_EQ(calls.size(), 2u);
    // rfind from position 0 matches at the very beginning or not at all, so this compares the
    // entry's prefix and leaves the rest open.
    EXPECT_EQ(calls[0].rfind("playEffect(sound/s070.mp3", 0), 0u);
    EXPECT_EQ(calls[1].rfind("playEffect(sound/s032.mp3", 0), 0u);
}

TEST_F(SpellsTest, CatHeadIsUncoveredFromTheRingAroundIt) {
    struct Case {
        Vec2 offset;
        bool uncovers;
    };
    // Offsets run from the head's centre to the start of the stroke. The outer limit holds for
    // each axis alone: (-350, 350) is about 495 px away yet counts, while 351 on one axis is too
    // far. Inside, 150 is too near and 200 is enough.
    const Case cases[] = {
        {Vec2(-200, 0), true},  {Vec2(-350, 350), true}, {Vec2(0, -150), false},
        {Vec2(-100, 0), false}, {Vec2(-400, 0), false},  {Vec2(0, 351), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        Cat* hero = makeSpellLevel();
        const Vec2 centre(900, 500);
        CatHead* head = addCatHead(centre);
        head->retain();
        draw(INPUT_CAT_1, centre + c.offset, centre, around(centre));
        EXPECT_EQ(head->isDisappearing(), c.uncovers);
        EXPECT_EQ(hero->getAttackStatus(), c.uncovers ? Cat::ATTACK_SPELL : Cat::ATTACK_FREE);
        EXPECT_TRUE(engine::AudioEngine::getInstance()->getCallLog().empty());
        head->release();
        scene()->removeAllChildren();
    }
}

TEST_F(SpellsTest, OneHeadPerStroke) {
    makeSpellLevel();
    addCatHead(Vec2(900, 500));
    CatHead* second = addCatHead(Vec2(900, 500));
    // Both heads are in reach of this stroke and the one added first takes it. The list keeps two
    // entries because a disappearing head has not left it yet.
    draw(INPUT_CAT, Vec2(700, 500), Vec2(900, 500), around(Vec2(900, 500)));
    ASSERT_EQ(level->catHeads.size(), 2u);
    EXPECT_TRUE(level->catHeads.at(0)->isDisappearing());
    EXPECT_FALSE(second->isDisappearing());
}

TEST_F(SpellsTest, UnderTheThornCeilingHeadsWaitForItToComeDown) {
    user()->setPlayMapId(10);
    user()->setPlayLevelId(4);
    makeSpellLevel();
    const Vec2 centre(1000, 500);
    addCatHead(centre);
    engine::ValueVector noObjects;
    Thorn* ceiling = Thorn::create(noObjects, nullptr, level);
    map()->addChild(ceiling, 0, 53);
    draw(INPUT_CAT, centre + Vec2(-700, 0), centre, around(centre));
    EXPECT_FALSE(level->catHeads.at(0)->isDisappearing());

    // The raised ceiling goes first, so that the resting one does not share tag 53 with it.
    ceiling->removeFromParent();
    map()->addChild(ThornDown::create(), 0, 53);
    // Under the fallen ceiling the distances differ from the ring above: 500 px is refused, while
    // 700 px works although it is far beyond 350.
    draw(INPUT_CAT, centre + Vec2(-500, 0), centre, around(centre));
    EXPECT_FALSE(level->catHeads.at(0)->isDisappearing());
    draw(INPUT_CAT, centre + Vec2(-700, 0), centre, around(centre));
    EXPECT_TRUE(level->catHeads.at(0)->isDisappearing());
}

TEST_F(SpellsTest, StarVortexStandsAtTheDrawingUnderItsCooldown) {
    learn(Global::MAGIC_STAR);
    Cat* hero = makeSpellLevel();
    draw(INPUT_STAR_2, around(Vec2(200, 500)));
    ASSERT_EQ(hero->specialBullets.size(), 1u);
    MagicSpecialBullet* vortex = hero->specialBullets.at(0);
    EXPECT_EQ(vortex->getParent(), map());
    EXPECT_EQ(vortex->getPosition(), Vec2(200, 500));
    EXPECT_EQ(vortex->getLocalZOrder(), 11);
    EXPECT_EQ(hero->getDir(), Cat::DIR_LEFT);
    EXPECT_EQ(playCount("sound/s069.mp3"), 1);
    ASSERT_EQ(level->magicBulletCDList.size(), 1u);
    EXPECT_EQ(level->magicBulletCDList.at(0)->getType(), MagicProgress::PROGRESS_STAR);

    // Busy arms would stop a second vortex too. Once they are free, the cooldown is what refuses
    // it, and the cleared log covers the second figure alone.
    waitForFreeArms();
    engine::AudioEngine::getInstance()->clearCallLog();
    draw(INPUT_STAR, around(Vec2(800, 500)));
    EXPECT_EQ(specialBullets(MagicSpecialBullet::TYPE_STAR), 1);
    EXPECT_EQ(hero->getAttackStatus(), Cat::ATTACK_FREE);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->getCallLog().empty());
}

class DoorSpellTest : public SpellsTest {
protected:
    // Portal pairs 0 and 1, their left ends 300 and 500 px right of the hero.
    Cat* twoPairLevel() {
        MagicTest::Objects doors = doorPair(0, 600, 1200);
        for (const auto& object : doorPair(1, 800, 1600)) {
            doors.push_back(object);
        }
        return makeSpellLevel(doors, 2);
    }

    Door* standingDoor() const { return level->doors.empty() ? nullptr : level->doors.at(0); }
};

TEST_F(DoorSpellTest, FigureAboveTheHeroOpensThePairFromItsLeftEnd) {
    learn(Global::MAGIC_DOOR);
    Cat* hero = makeSpellLevel(doorPair(0, 300, 1100));
    draw(INPUT_DOOR, around(Vec2(kBirthX, 600)));
    EXPECT_EQ(hero->getDir(), Cat::DIR_RIGHT);
    EXPECT_EQ(playCount("sound/s011.mp3"), 1);
    // The sound plays at once, but the door appears between 0.45 and 0.55 s, and the pair's entry
    // turns from 0 to 1 with it.
    stepSeconds(0.45f);
    EXPECT_EQ(standingDoor(), nullptr);
    EXPECT_EQ(level->getDoorInfo()[0], 0);
    stepSeconds(0.1f);
    ASSERT_NE(standingDoor(), nullptr);
    EXPECT_EQ(standingDoor()->getIndex(), 0);
    EXPECT_EQ(standingDoor()->getParent(), map());
    EXPECT_EQ(standingDoor()->getLocalZOrder(), 5);
    EXPECT_EQ(level->getDoorInfo()[0], 1);
}

TEST_F(DoorSpellTest, FirstPairInReachWinsAndTheNextRemovesIt) {
    learn(Global::MAGIC_DOOR);
    twoPairLevel();
    draw(INPUT_DOOR, around(Vec2(900, 500)));
    stepSeconds(0.6f);
    ASSERT_EQ(level->doors.size(), 1u);
    Door* first = standingDoor();
    first->retain();
    EXPECT_EQ(first->getIndex(), 0);

    waitForFreeArms();
    // The standing pair goes at once, before any time is stepped; pair 1 follows after the usual
    // delay.
    draw(INPUT_DOOR_R, around(Vec2(900, 500)));
    EXPECT_TRUE(level->doors.empty());
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(level->getDoorInfo()[0], 0);
    stepSeconds(0.6f);
    ASSERT_EQ(level->doors.size(), 1u);
    EXPECT_EQ(standingDoor()->getIndex(), 1);
    EXPECT_EQ(level->getDoorInfo(), (std::vector<int>{0, 1}));
    first->release();
}

TEST_F(DoorSpellTest, StandingPairWithNoOtherInReachDoesNothing) {
    learn(Global::MAGIC_DOOR);
    Cat* hero = makeSpellLevel();
    draw(INPUT_DOOR, around(Vec2(900, 500)));
    stepSeconds(0.6f);
    waitForFreeArms();
    Door* standing = standingDoor();
    engine::AudioEngine::getInstance()->clearCallLog();
    draw(INPUT_DOOR, around(Vec2(900, 500)));
    EXPECT_EQ(standingDoor(), standing);
    EXPECT_EQ(hero->getAttackStatus(), Cat::ATTACK_FREE);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->getCallLog().empty());
}

TEST_F(DoorSpellTest, EndsBeyond800PxAndOnTheOtherSideAreOutOfReach) {
    learn(Global::MAGIC_DOOR);
    // 801 px is one past the reach on the right, and the figure at x = 100 looks to the left,
    // where no end lies.
    makeSpellLevel(doorPair(0, kBirthX + 801, 1900));
    draw(INPUT_DOOR, around(Vec2(900, 500)));
    draw(INPUT_DOOR, around(Vec2(100, 500)));
    stepSeconds(0.6f);
    EXPECT_TRUE(level->doors.empty());
}
