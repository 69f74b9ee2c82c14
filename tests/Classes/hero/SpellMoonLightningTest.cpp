/*
 * Checks the moon and the lightning by calling the drawing layer's spell methods directly, past
 * the gesture callback, so no spell has to be learnt first. The moon tests follow the effect from
 * the drawn spot to the hero, where it gives way to a glider, and check what refuses a second
 * moon. The lightning tests check where a bolt starts, how it flies and ends, which sounds it
 * plays and how long its cooldown holds. Time passes only through stepFrames and stepSeconds, so
 * the order of steps and checks within a test matters.
 */
#include <cmath>
#include <string>
#include <vector>

#include "MagicTest.h"
#include "core/GameConstants.h"
#include "gesture/InputKind.h"
#include "nodes/ParticleSystem.h"

using engine::Vec2;
using namespace FingerRecognizer;

namespace {

const char* const kCastSound = "sound/s070.mp3";
const char* const kMoonSound = "sound/s010.mp3";
const char* const kBoltSound = "sound/s069.mp3";
constexpr int kBoltTag = 32;
constexpr int kBoltZOrder = 11;
// A bolt crosses the window's width at 2000 px/s.
constexpr float kBoltFlightSeconds = 2048.0f / 2000;

}  // namespace

class SpellMoonLightningTest : public MagicTest {
protected:
    // The moon's animation is needed by this fixture on top of the pictures that MagicTest
    // registers.
    void SetUp() override {
        MagicTest::SetUp();
        engine::testing::registerAnimation(ANIM_MOON_EFFECT, {"moon1.png", "moon2.png"}, 0.1f);
    }

    // The spell takes the box as whole numbers in the order right, left, top, bottom. For (100,
    // 600) that is 140, 60, 640, 560, whose middle is the drawn point again.
    void drawMoonAt(const Vec2& centre) {
        const engine::Rect box = around(centre);
        spells->drawMoon(static_cast<int>(box.getMaxX()), static_cast<int>(box.getMinX()),
                         static_cast<int>(box.getMaxY()), static_cast<int>(box.getMinY()));
    }

    int cooldownsOf(MagicProgress::ProgressType type) const {
        int count = 0;
        for (MagicProgress* cooldown : level->magicBulletCDList) {
            count += cooldown->getType() == type ? 1 : 0;
        }
        return count;
    }

    // Recognises the moon by its class and z-order 10. A stone's dust is a particle system at the
    // same z-order, so this works as long as the test draws no stone.
    engine::Node* moonOnMap() const {
        for (engine::Node* child : map()->getChildren()) {
            if (dynamic_cast<engine::ParticleSystem*>(child) && child->getLocalZOrder() == 10) {
                return child;
            }
        }
        return nullptr;
    }

    // Gives null for an empty list and also for more than one bullet, so a surplus bolt fails the
    // caller's null check. The bullet's type is not looked at.
    MagicSpecialBullet* onlyBolt() const {
        const auto& specials = level->getCat()->specialBullets;
        return specials.size() == 1 ? specials.at(0) : nullptr;
    }
};

TEST_F(SpellMoonLightningTest, TheMoonSendsAGliderThatTurnsOverTheHero) {
    Cat* hero = makeSpellLevel();
    ASSERT_NE(hero, nullptr);
    stepFrames(1);
    const Vec2 drawn(100, 600);
    drawMoonAt(drawn);
    // The flag is set at the cast, while the glider itself is missing until the moon arrives; code
    // that asks for the glider in between gets null.
    EXPECT_TRUE(hero->hasGuilder);
    EXPECT_EQ(hero->getGuilder(), nullptr);
    // The moon was drawn at x 100, left of the hero at x 300, so he turns toward it.
    EXPECT_EQ(hero->getDir(), Cat::DIR_LEFT);
    EXPECT_EQ(hero->getAttackStatus(), Cat::ATTACK_SPELL);
    EXPECT_EQ(cooldownsOf(MagicProgress::PROGRESS_MOON), 1);
    EXPECT_EQ(playCount(kCastSound), 1);
    EXPECT_EQ(playCount(kMoonSound), 1);
    engine::Node* moon = moonOnMap();
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(moon->getPosition(), drawn);

    // The flight ends where the hero stood when the spell was cast.
    const Vec2 target = hero->getPosition() + Vec2(0, 120);
    // The moon leaves the map when its flight ends, and its position and parent are still read
    // after that; release below gives this reference back.
    moon->retain();
    stepFrames(6);
    EXPECT_GT(moon->getPositionX(), drawn.x);
    // Together with the 6 frames above this makes 13, about 0.22 s, by which time the moon must
    // have arrived.
    stepFrames(7);
    EXPECT_NEAR(moon->getPositionX(), target.x, 0.01f);
    EXPECT_NEAR(moon->getPositionY(), target.y, 0.01f);
    EXPECT_EQ(moon->getParent(), nullptr);
    moon->release();
    engine::Node* glider = hero->getGuilder();
    ASSERT_NE(glider, nullptr);
    EXPECT_EQ(glider->getParent(), hero);
    // Measured in the hero's own space, since the glider is his child and moves with him.
    EXPECT_EQ(glider->getPosition(), Vec2(0, 140));
    const float rotation = glider->getRotation();
    stepSeconds(1.5f);
    // Whole turns are taken out, so what counts is half a turn at the end of 1.5 s. fmod keeps the
    // sign, so a glider turned by -180 would not pass.
    EXPECT_NEAR(std::fmod(glider->getRotation() - rotation, 360.0f), 180, 1);
}

// Refused drawings play nothing, move no arm and start no cooldown.
TEST_F(SpellMoonLightningTest, AMoonWaitsForItsCooldownAndForTheGliderToBreak) {
    struct Step {
        const char* name;
        float waitSeconds;
        bool breakGlider;
        bool casts;
    };
    // With the second added at the end of each step, the drawings happen at about 0, 2, 9 and 11.5
    // s. The cooldown still holds at 2 s and is over at 9 s, where the glider alone refuses the
    // moon.
    const Step steps[] = {
        {"first moon", 0, false, true},
        {"under the cooldown", 1, false, false},
        {"cooldown over, glider still shields", 6, false, false},
        {"glider broken", 1, true, true},
    };
    Cat* hero = makeSpellLevel();
    ASSERT_NE(hero, nullptr);
    int casts = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        stepSeconds(step.waitSeconds);
        if (step.breakGlider) {
            hero->destroyGuilder();
            // Breaking takes a moment; the flag has to drop before a new moon is accepted.
            stepSeconds(0.5f);
            ASSERT_FALSE(hero->hasGuilder);
        }
        ASSERT_EQ(hero->getAttackStatus(), Cat::ATTACK_FREE);
        const int cooldownsBefore = cooldownsOf(MagicProgress::PROGRESS_MOON);
        drawMoonAt(Vec2(800, 600));
        casts += step.casts ? 1 : 0;
        EXPECT_EQ(playCount(kMoonSound), casts);
        EXPECT_EQ(hero->getAttackStatus(), step.casts ? Cat::ATTACK_SPELL : Cat::ATTACK_FREE);
        // A refused drawing must leave the count as it was, whether the old cooldown is still
        // running or already gone.
        EXPECT_EQ(cooldownsOf(MagicProgress::PROGRESS_MOON), step.casts ? 1 : cooldownsBefore);
        EXPECT_EQ(moonOnMap() != nullptr, step.casts);
        // Lets the moon finish its flight and the arms swing back. A glider is expected after
        // refused steps too, because the earlier one is still there.
        stepSeconds(1);
        EXPECT_NE(hero->getGuilder(), nullptr);
    }
}

// The hero is 140 px wide and a bolt 210 px long; the start is given from the hero's position.
TEST_F(SpellMoonLightningTest, ABoltStartsBesideTheHeroOnItsKindsSideAndFliesAlongTheStroke) {
    struct Case {
        const char* name;
        int kind;
        Vec2 begin;
        Vec2 end;
        Cat::DIR dir;
        Vec2 fromHero;
        float rotation;
    };
    // Sideways the offset is half the hero plus half the bolt, 70 + 105 = 175, so a hero at x 300
    // gets the bolt at 475 or 125. An upward stroke adds half the bolt's length to the height, -10
    // + 105 + 120 = 215 instead of 110. The rotation is the stroke's angle with its sign reversed:
    // upward is 90 degrees and becomes -90. The last case shows that the kind picks the side and
    // the stroke the heading.
    const Case cases[] = {
        {"kind 61 drawn upward", INPUT_LIGHTNING_D_U, Vec2(900, 300), Vec2(900, 700), Cat::DIR_RIGHT,
         Vec2(70 + 105, -10 + 105 + 120), -90},
        {"kind 63 drawn to the right", INPUT_LIGHTNING_L_R, Vec2(600, 500), Vec2(1000, 500), Cat::DIR_RIGHT,
         Vec2(70 + 105, -10 + 120), 0},
        {"kind 64 drawn to the left", INPUT_LIGHTNING_R_L, Vec2(1000, 500), Vec2(600, 500), Cat::DIR_LEFT,
         Vec2(-70 - 105, -10 + 120), -180},
        {"kind 62 drawn upward still starts left", INPUT_LIGHTNING_U_D, Vec2(900, 300), Vec2(900, 700), Cat::DIR_LEFT,
         Vec2(-70 - 105, -10 + 105 + 120), -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cat* hero = makeSpellLevel();
        ASSERT_NE(hero, nullptr);
        stepFrames(1);
        const Vec2 start = hero->getPosition() + c.fromHero;
        spells->drawLightning(c.kind, c.begin, c.end);
        MagicSpecialBullet* bolt = onlyBolt();
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(bolt->getTag(), kBoltTag);
        EXPECT_EQ(bolt->getLocalZOrder(), kBoltZOrder);
        EXPECT_EQ(bolt->getParent(), map());
        EXPECT_EQ(hero->getDir(), c.dir);
        EXPECT_EQ(hero->getAttackStatus(), Cat::ATTACK_SPELL);
        EXPECT_NEAR(bolt->getPositionX(), start.x, 0.01f);
        EXPECT_NEAR(bolt->getPositionY(), start.y, 0.01f);
        EXPECT_NEAR(bolt->getRotation(), c.rotation, 0.01f);
        EXPECT_EQ(playCount(kBoltSound), 1);
        EXPECT_EQ(cooldownsOf(MagicProgress::PROGRESS_LIGHTNING), 1);

        const float radian = std::atan2(c.end.y - c.begin.y, c.end.x - c.begin.x);
        const Vec2 heading(std::cos(radian), std::sin(radian));
        // Keeps the bolt readable after it has left the map and the hero's list.
        bolt->retain();
        stepSeconds(0.5f);
        const Vec2 flown = bolt->getPosition() - start;
        // Half a second at 2000 px/s is 1000 px; a frame covers about 33 px, so the tolerance of
        // 40 allows for one frame more or less.
        EXPECT_NEAR(flown.length(), 1000, 40);
        EXPECT_NEAR(flown.getNormalized().dot(heading), 1, 0.001f);
        // Brings the flight to 0.974 s, just short of its 1.024 s, so the bolt must still be
        // listed; the next 0.1 s goes past the end.
        stepSeconds(kBoltFlightSeconds - 0.55f);
        EXPECT_TRUE(hero->specialBullets.contains(bolt));
        stepSeconds(0.1f);
        EXPECT_FALSE(hero->specialBullets.contains(bolt));
        EXPECT_EQ(bolt->getParent(), nullptr);
        bolt->release();
        scene()->removeAllChildren();
    }
}

TEST_F(SpellMoonLightningTest, BoltSoundsByCatAndNothingUnderTheCooldown) {
    struct Case {
        int catType;
        const char* secondSound;
    };
    const Case cases[] = {{1, "sound/s001.mp3"}, {5, "sound/s004.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cat " << c.catType);
        // Set before the level is made, because the hero is created along with it.
        user()->setPlayCatType(c.catType);
        Cat* hero = makeSpellLevel();
        ASSERT_NE(hero, nullptr);
        spells->drawLightning(INPUT_LIGHTNING_L_R, Vec2(600, 500), Vec2(1000, 500));
        std::vector<std::string> effects;
        for (const std::string& call : engine::AudioEngine::getInstance()->getCallLog()) {
            if (call.rfind("playEffect(", 0) == 0) {
                // Cuts each call at its first comma, which leaves the opening and the sound's
                // path. Comparing whole lists checks the order as well: the bolt's sound first,
                // then the cat's.
                effects.push_back(call.substr(0, call.find(',')));
            }
        }
        EXPECT_EQ(effects, (std::vector<std::string>{std::string("playEffect(") + kBoltSound,
                                                     std::string("playEffect(") + c.secondSound}));

        // The first bolt is gone after about 1 s, so an empty list at 2.9 s means the second
        // drawing was refused. At 3.1 s the third one casts, which puts the cooldown's end between
        // the two.
        stepSeconds(2.9f);
        spells->drawLightning(INPUT_LIGHTNING_L_R, Vec2(600, 500), Vec2(1000, 500));
        EXPECT_EQ(hero->specialBullets.size(), 0u);
        EXPECT_EQ(playCount(kBoltSound), 1);
        stepSeconds(0.2f);
        spells->drawLightning(INPUT_LIGHTNING_L_R, Vec2(600, 500), Vec2(1000, 500));
        EXPECT_EQ(hero->specialBullets.size(), 1u);
        scene()->removeAllChildren();
    }
}
