/*
 * Checks what Global::enemyBulletEffect does to a shot that has hit something: it takes the shot
 * off the map and out of its owner's list, then adds a burst sprite and perhaps plays a sound. A
 * table maps each shot tag to the burst expected for it, and the tests feed it through addShot.
 * The burst is found again by its tag among the map's children and followed in time until it
 * removes itself. The remaining tests cover muted effects, shots that are no longer on the map, a
 * missing animation and tags outside the table.
 */
#include <string>
#include <vector>

#include "TileLevelTest.h"
#include "audio/AudioEngine.h"
#include "core/GameConstants.h"
#include "core/Global.h"
#include "enemies/EnemyBullet.h"
#include "hero/Cat.h"
#include "hero/MagicSpecialBullet.h"
#include "nodes/Sprite.h"
#include "resources/AnimationCache.h"
#include "resources/SpriteFrameCache.h"
#include "testing/RegisterResources.h"
#include "tilemap/TileMap.h"

using engine::Node;
using engine::Sprite;
using engine::Vec2;

namespace {

constexpr float kFrameDelay = 0.1f;
// Two frames of each animation.
constexpr float kAnimationSeconds = 2 * kFrameDelay;
// A gust shrinks for 0.5 s and then fades for 0.2 s, so its life doesn't depend on the length of
// its animation.
constexpr float kGustSeconds = 0.5f + 0.2f;
constexpr int kBurstZOrder = 14;
const Vec2 kShotAt(1000, 500);

struct Burst {
    int shotTag;
    Vec2 at;
    float scale;
    const char* animation;
    // Empty for a silent burst.
    std::string sound;
    int burstTag;
};
// Positions are for a shot at kShotAt. Most bursts appear right there; tag 13 lands 100 px lower
// and 100 / sqrt(3) = 57.735 px to the left, tag 14 lands 100 px lower, and tag 17 lands 100 px
// higher.
const std::vector<Burst>& bursts() {
    static const std::vector<Burst> table = {
        {4, Vec2(1000, 500), 3.0f, ANIM_N03_DRAGON_BOOM, "sound/s022.mp3", 34},
        {9, Vec2(1000, 500), 1.5f, ANIM_N03_DRAGON_BOOM, "sound/s036.mp3", 34},
        {12, Vec2(1000, 500), 1.0f, ANIM_N15_FLOOR, "", 34},
        {13, Vec2(1000 - 57.735f, 400), 2.0f, ANIM_N15_FLOOR, "", 34},
        {14, Vec2(1000, 400), 2.5f, ANIM_N16_FLOOR, "sound/s033.mp3", 34},
        {16, Vec2(1000, 500), 2.0f, ANIM_N18_WIND, "", 35},
        {17, Vec2(1000, 600), 2.0f, ANIM_N18_BALL_BOOM, "sound/s061.mp3", 34},
        {19, Vec2(1000, 500), 2.0f, ANIM_N18_WIND, "", 35},
        {20, Vec2(1000, 500), 1.0f, ANIM_Z01_CHRYSANTHEMUM_BOOM, "sound/s034.mp3", 34},
        {31, Vec2(1000, 500), 2.0f, ANIM_LIGHTNING_BOOM, "", 34},
        {32, Vec2(1000, 500), 2.0f, ANIM_LIGHTNING_BOOM, "", 33},
    };
    return table;
}

const std::vector<std::string>& audioCalls() { return engine::AudioEngine::getInstance()->getCallLog(); }

// Gives the exact call log expected for one burst. A silent burst expects an empty log, so a stray
// sound fails the comparison too.
std::vector<std::string> soundCalls(const std::string& sound) {
    if (sound.empty()) {
        return {};
    }
    return {"playEffect(" + sound + ", false, 1, 0, 1)"};
}

std::string firstFrameOf(const char* animation) { return std::string(animation) + "-1"; }

}  // namespace

class HitEffectTest : public TileLevelTest {
protected:
    void SetUp() override {
        TileLevelTest::SetUp();
        for (const Burst& burst : bursts()) {
            // Rows that share an animation register it again with the same two frames. Each
            // frame's name is the animation's name with "-1" or "-2" added.
            engine::testing::registerAnimation(
                burst.animation, {firstFrameOf(burst.animation), std::string(burst.animation) + "-2"}, kFrameDelay);
        }
        level = makeLevel(1, emptyRows(30, 10));
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->getCat(), nullptr);
        user()->setPlayEffectMusic(true);
        // Cleared last, so that sounds asked for while the level was being built don't count.
        engine::AudioEngine::getInstance()->clearCallLog();
    }

    engine::TileMap* map() const { return level->getMap(); }

    // Kept alive by the test too, so that it can be looked at after it has left the level.
    Node* addShot(int tag) {
        Node* shot = nullptr;
        // Tag 32 belongs to the hero's special bullets, whereas the other tags go into the level's
        // enemy bullets. The shot must be in the right list for isListed to show that the effect
        // took it out.
        if (tag == 32) {
            MagicSpecialBullet* bolt = MagicSpecialBullet::create(MagicSpecialBullet::TYPE_LIGHTNING);
            level->getCat()->addSpecialBullet(bolt);
            shot = bolt;
        } else {
            EnemyBullet* bullet = EnemyBullet::create();
            level->enemyBullets.pushBack(bullet);
            shot = bullet;
        }
        shot->setTag(tag);
        shot->setPosition(kShotAt);
        map()->addChild(shot);
        shot->retain();
        held.push_back(shot);
        return shot;
    }

    // Looks through both owners' lists and compares addresses only, so it can be asked about a
    // shot of either kind.
    bool isListed(Node* shot) const {
        for (EnemyBullet* bullet : level->enemyBullets) {
            if (bullet == shot) {
                return true;
            }
        }
        for (MagicSpecialBullet* bullet : level->getCat()->specialBullets) {
            if (bullet == shot) {
                return true;
            }
        }
        return false;
    }

    void TearDown() override {
        // Balances the retain in addShot, and does so before the base class takes the level down.
        for (Node* shot : held) {
            shot->release();
        }
        TileLevelTest::TearDown();
    }

    MapLayer* level = nullptr;
    std::vector<Node*> held;
};

TEST_F(HitEffectTest, EachShotTagBurstsWithItsExplosionAndLeavesTheLevel) {
    for (const Burst& burst : bursts()) {
        SCOPED_TRACE("shot tag " + std::to_string(burst.shotTag));
        engine::AudioEngine::getInstance()->clearCallLog();
        Node* shot = addShot(burst.shotTag);
        Global::enemyBulletEffect(shot);

        EXPECT_EQ(shot->getParent(), nullptr);
        EXPECT_FALSE(isListed(shot));
        EXPECT_EQ(audioCalls(), soundCalls(burst.sound));
        // Many bursts share tag 34, so this lookup finds the right one only because each pass of
        // the loop waits until its burst has gone.
        auto* effect = dynamic_cast<Sprite*>(map()->getChildByTag(burst.burstTag));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->getLocalZOrder(), kBurstZOrder);
        EXPECT_NEAR(effect->getPositionX(), burst.at.x, 1e-3);
        EXPECT_NEAR(effect->getPositionY(), burst.at.y, 1e-3);
        EXPECT_FLOAT_EQ(effect->getScale(), burst.scale);

        // The animation sets its first picture when it begins to run, which takes one frame.
        stepFrames(1);
        EXPECT_EQ(effect->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(firstFrameOf(burst.animation)));
        const float lasts = burst.burstTag == 35 ? kGustSeconds : kAnimationSeconds;
        // Looks 0.05 s before and 0.05 s after the expected end. A two-frame animation lasts 0.2
        // s, so it must be there after 0.15 s and gone after 0.25 s; a gust is checked at 0.65 s
        // and 0.75 s.
        stepSeconds(lasts - 0.05f);
        EXPECT_EQ(map()->getChildByTag(burst.burstTag), effect);
        stepSeconds(0.1f);
        EXPECT_EQ(map()->getChildByTag(burst.burstTag), nullptr);
    }
}

TEST_F(HitEffectTest, AGustShrinksWhileItPlaysThenFadesOut) {
    Global::enemyBulletEffect(addShot(16));
    Node* gust = map()->getChildByTag(35);
    ASSERT_NE(gust, nullptr);
    // By now the scale has gone from 2.0 to about 0.2. The tolerance is wide because the last
    // frame may fall just short of the end, and the opacity shows that fading hasn't really begun.
    stepSeconds(0.5f);
    EXPECT_NEAR(gust->getScale(), 0.2f, 0.05f);
    EXPECT_GT(gust->getOpacity(), 240);
    stepSeconds(0.1f);
    EXPECT_NEAR(gust->getScale(), 0.2f, 1e-4);
    // Halfway through the 0.2 s fade an even fade stands near 127, so the wide limits of 50 and
    // 200 leave room for frame timing.
    EXPECT_LT(gust->getOpacity(), 200);
    EXPECT_GT(gust->getOpacity(), 50);
}

TEST_F(HitEffectTest, WithEffectsOffNoExplosionMakesASound) {
    user()->setPlayEffectMusic(false);
    for (const Burst& burst : bursts()) {
        // No frames run here, so the bursts pile up on the map; only the call log matters.
        Global::enemyBulletEffect(addShot(burst.shotTag));
    }
    EXPECT_TRUE(audioCalls().empty());
}

TEST_F(HitEffectTest, AShotThatLeftTheTileMapIsLeftAlone) {
    Node* gone = addShot(4);
    // Leaving the map doesn't take the shot off the level's list. That it is still listed
    // afterwards shows that the effect returned before touching anything.
    gone->removeFromParent();
    Node* elsewhere = addShot(9);
    elsewhere->removeFromParent();
    scene()->addChild(elsewhere);
    Global::enemyBulletEffect(gone);
    Global::enemyBulletEffect(elsewhere);
    Global::enemyBulletEffect(nullptr);
    EXPECT_TRUE(isListed(gone));
    EXPECT_EQ(elsewhere->getParent(), scene());
    EXPECT_EQ(map()->getChildByTag(34), nullptr);
    EXPECT_TRUE(audioCalls().empty());

    // Once ended, a shot is ended for good.
    Node* shot = addShot(12);
    Global::enemyBulletEffect(shot);
    // Counted with the first burst already on the map. The second call finds a shot without a
    // parent and must not add another burst.
    const size_t children = map()->getChildrenCount();
    Global::enemyBulletEffect(shot);
    EXPECT_EQ(map()->getChildrenCount(), children);
}

TEST_F(HitEffectTest, AMissingAnimationStillEndsTheShot) {
    // Without the animation no burst can be made, but the shot must still go, or it would stay on
    // the map and could hit again.
    engine::AnimationCache::getInstance()->removeAnimation(ANIM_N03_DRAGON_BOOM);
    Node* shot = addShot(4);
    Global::enemyBulletEffect(shot);
    EXPECT_TRUE(logCapture().contains(ANIM_N03_DRAGON_BOOM));
    EXPECT_EQ(shot->getParent(), nullptr);
    EXPECT_FALSE(isListed(shot));
    EXPECT_EQ(map()->getChildByTag(34), nullptr);
}

TEST_F(HitEffectTest, AShotOfAnUnknownTagStillEndsWithALogLine) {
    for (int tag : {5, 30}) {
        SCOPED_TRACE("shot tag " + std::to_string(tag));
        logCapture().clear();
        // Counted before the shot is added, so an equal count afterwards means that the shot has
        // gone and no burst took its place.
        const size_t children = map()->getChildrenCount();
        Node* shot = addShot(tag);
        Global::enemyBulletEffect(shot);
        EXPECT_TRUE(logCapture().contains("shot tag " + std::to_string(tag)));
        EXPECT_EQ(shot->getParent(), nullptr);
        EXPECT_FALSE(isListed(shot));
        EXPECT_EQ(map()->getChildrenCount(), children);
    }
}
