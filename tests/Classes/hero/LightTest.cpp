/*
 * Builds a small level around the hero's light and checks its glow, its timed shots, its tutorial
 * tips and its measurements. makeLightLevel sets the light kind, has the level built and adds the
 * tap layer; the other helpers then read the light, its shots and the tip panels back out of that
 * scene. Tests change enemies, tips or positions, step the engine clock and look at what appeared.
 * Where a test loops over cases it empties the scene after each one, so that layers found by tag
 * and bullets counted by list belong to the current case alone.
 */
#include <string>
#include <vector>

#include "MagicTest.h"
#include "gesture/ClickLayer.h"
#include "hero/Light.h"
#include "nodes/ParticleSystem.h"
#include "resources/FileUtils.h"
#include "skeleton/Bone.h"
#include "skeleton/SkeletonNode.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// The bone that carries the glow and the shots stands still here, so the light's own offset
// is all that moves it.
const Vec2 kBoneAt(20, 30);
constexpr float kBoxSize = 60;
constexpr int kGlowTag = 1;
constexpr int kFlowerTag = 21;
// The right end of the firing band, 1848, lies 200 px inside the 2048 px window.
constexpr float kBandRight = 2048 - 200;
const Vec2 kWindowCentre(1024, 768);

}  // namespace

// MagicTest's level with the tap layer (tag 5) and our own skeletons for the six lights: a
// 60 px square over the bone "bone" at (20, 30), turning in the looping animation "light".
class LightTest : public MagicTest {
protected:
    // Files must be in memory before a level is built, because the light loads its skeleton and
    // particles from these paths. One skeleton serves the six kinds: kind 3, for example, gets
    // light/light3/light3.json and its atlas. Risk mode is the default here, and tests that need
    // another mode set it before building their level.
    void SetUp() override {
        MagicTest::SetUp();
        engine::testing::BoneSetup bone;
        bone.x = kBoneAt.x;
        bone.y = kBoneAt.y;
        engine::testing::SkeletonBuilder skeleton;
        skeleton.bone("root").bone("bone", "root", bone);
        skeleton.slot("glow", "bone", "glow").region("glow", "glow", kBoxSize, kBoxSize);
        skeleton.animation("light").rotate("bone", 0, 0).rotate("bone", 1, 90);
        for (int kind = 1; kind <= 6; ++kind) {
            const std::string path = "light/light" + std::to_string(kind) + "/light" + std::to_string(kind);
            skeleton.writeToMemory(path + ".json");
            skeleton.atlas().writeToMemory(path + ".atlas");
        }
        engine::testing::ParticlePlistBuilder().addTo("Effect/003.plist");
        user()->setGameMode(UserInfo::MODE_RISK);
    }

    // The kind is stored in the user data before the level is built, since the hero's light is
    // made along with the level. The result is null when the level could not be made, and then
    // there is no tap layer either, so callers assert on it before using light().
    Cat* makeLightLevel(int kind) {
        user()->setPlayLightType(kind);
        Cat* hero = makeSpellLevel();
        if (hero) {
            taps = ClickLayer::create();
            scene()->addChild(taps, 5, 5);
        }
        return hero;
    }

    // Goes through the current level, so it must be called afresh after a new level is made and
    // not at all before the first.
    Light* light() const { return level->getCat()->light; }

    // The hero's list mixes his own bullets with the light's, so the type picks out the latter.
    // The pointers are not retained: a test that steps frames should ask again or hold the bullet
    // itself.
    std::vector<MagicBullet*> lightBullets() const {
        std::vector<MagicBullet*> found;
        for (MagicBullet* bullet : level->getCat()->normalBullets) {
            if (bullet->getBulletType() == MagicBullet::BULLET_LIGHT) {
                found.push_back(bullet);
            }
        }
        return found;
    }

    // Looks at the scene's direct children only. Finger hints are also DialogLabels but hang on
    // the drawing layer, the map or the HUD, so they don't count as panels.
    std::vector<DialogLabel*> panels() const {
        std::vector<DialogLabel*> found;
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* panel = dynamic_cast<DialogLabel*>(child)) {
                found.push_back(panel);
            }
        }
        return found;
    }

    ClickLayer* taps = nullptr;
};

// The 25 s hold two full waits of ten seconds, so kinds 5 and 6 have two shots in the list, and a
// third would be due at about 30 s. Kinds 1 to 4 stay at zero although a target is present.
TEST_F(LightTest, EachKindGlowsAndShootsAsItShould) {
    struct Case {
        int kind;
        bool glows;
        size_t shotsIn25Seconds;
    };
    const Case cases[] = {{1, true, 0}, {2, true, 0}, {3, true, 0}, {4, true, 0}, {5, false, 2}, {6, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "light " << c.kind);
        ASSERT_NE(makeLightLevel(c.kind), nullptr);
        // At x 1000 the enemy is well inside the firing band, so a count of zero can't come from a
        // missing target.
        addEnemy(Vec2(1000, 500));
        engine::SkeletonNode* skeleton = light()->getSkeleton();
        ASSERT_NE(skeleton, nullptr);
        ASSERT_NE(skeleton->getCurrent(0), nullptr);
        EXPECT_EQ(skeleton->getCurrent(0)->getAnimationName(), "light");
        auto* glow = dynamic_cast<engine::ParticleSystem*>(skeleton->getChildByTag(kGlowTag));
        // Kind 5 is the one without a glow. Comparing both ways also catches a glow that appears
        // where none belongs.
        ASSERT_EQ(glow != nullptr, c.glows);
        stepSeconds(25);
        if (glow) {
            EXPECT_EQ(glow->getLocalZOrder(), 1);
            EXPECT_FLOAT_EQ(glow->getScale(), 1.5f);
            EXPECT_NEAR(glow->getPositionX(), kBoneAt.x, 0.01f);
            EXPECT_NEAR(glow->getPositionY(), kBoneAt.y, 0.01f);
        }
        EXPECT_EQ(lightBullets().size(), c.shotsIn25Seconds);
        scene()->removeAllChildren();
    }
}

// The band is the window from x 0 to x 1848, both ends excluded; the map stands at the window's origin.
TEST_F(LightTest, TheShotTakesOnlyAnEnemyInsideTheWindowsBand) {
    struct Case {
        float x;
        int tag;
        bool fires;
    };
    // The cases sit on both sides of each limit: 0 is out and 1 is in, 1847 is in and 1848 is out.
    // The flower stands at x 1000, a place where another enemy would be shot, so its tag alone
    // rules it out.
    const Case cases[] = {
        {0, 0, false},          {1, 0, true},     {kBandRight - 1, 0, true},
        {kBandRight, 0, false}, {-300, 0, false}, {1000, kFlowerTag, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy at " << c.x << " tag " << c.tag);
        Cat* hero = makeLightLevel(5);
        ASSERT_NE(hero, nullptr);
        addEnemy(Vec2(c.x, 500))->setTag(c.tag);
        // Just past the ten-second wait, which leaves time for one shot and no second.
        stepSeconds(10.05f);
        const std::vector<MagicBullet*> shots = lightBullets();
        ASSERT_EQ(shots.size(), c.fires ? 1u : 0u);
        // A shot sets the timer back to zero, while a wait without a target lets it run on past
        // ten. That is how the light stays ready to fire.
        if (c.fires) {
            EXPECT_LT(light()->getFireTimer(), 0.1f);
        } else {
            EXPECT_GT(light()->getFireTimer(), 10);
        }
        scene()->removeAllChildren();
    }
}

TEST_F(LightTest, AfterTenSecondsTheLightFiresInTheFirstFrameWithATarget) {
    Cat* hero = makeLightLevel(6);
    ASSERT_NE(hero, nullptr);
    // Starts at x 1898, 50 px beyond the band, so the light is ready after ten seconds but holds
    // its fire for twenty more.
    Enemy* enemy = addEnemy(Vec2(kBandRight + 50, 500));
    stepSeconds(30);
    EXPECT_TRUE(lightBullets().empty());
    enemy->setPositionX(kBandRight - 50);
    stepFrames(1);
    const std::vector<MagicBullet*> shots = lightBullets();
    ASSERT_EQ(shots.size(), 1u);
    MagicBullet* shot = shots.front();
    EXPECT_EQ(shot->getParent(), map());
    EXPECT_EQ(shot->getLocalZOrder(), 11);
    EXPECT_EQ(shot->getSpriteFrameName(), "light00.png");
    // The shot starts at the bone's point, taken from the light's coordinates through the world
    // into the map's. The exact comparison holds because the shot has not yet moved in the frame
    // that fires it.
    EXPECT_EQ(shot->getPosition(), map()->convertToNodeSpace(light()->convertToWorldSpace(kBoneAt)));
    // The long wait before the first shot earns no extra shots: the count starts again at the
    // shot. After 9.9 s there is still one, and at 10.1 s the second has come.
    stepSeconds(9.9f);
    EXPECT_EQ(lightBullets().size(), 1u);
    stepSeconds(0.2f);
    EXPECT_EQ(lightBullets().size(), 2u);
}

// Distances are measured from the hero at x 300; the shot then homes toward its target.
TEST_F(LightTest, TheNearestEnemyIsTakenAndATieKeepsTheEarlierOne) {
    struct Case {
        const char* name;
        float firstX;
        float secondX;
        float targetX;
    };
    // From x 300, the enemies at 100 and 500 are both 200 px away, so the order of adding decides.
    // At 499 the distance is 199, and the later enemy wins by being strictly nearer.
    const Case cases[] = {
        {"tie, left first", 100, 500, 100},
        {"tie, right first", 500, 100, 500},
        {"right one a pixel nearer", 100, 499, 499},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cat* hero = makeLightLevel(5);
        ASSERT_NE(hero, nullptr);
        ASSERT_FLOAT_EQ(hero->getPositionX(), 300);
        addEnemy(Vec2(c.firstX, 500));
        addEnemy(Vec2(c.secondX, 500));
        stepSeconds(10);
        // Steps frame by frame to the first one that shows a shot, so the test doesn't depend on
        // which frame completes the ten seconds and sees the shot close to its start.
        for (int frame = 0; frame < 10 && lightBullets().empty(); ++frame) {
            stepFrames(1);
        }
        ASSERT_EQ(lightBullets().size(), 1u);
        MagicBullet* shot = lightBullets().front();
        const float from = shot->getPositionX();
        stepFrames(1);
        // One frame of homing shows the target: the shot moves left only if its target is to the
        // left. This tells the two enemies apart as long as the shot starts between them.
        EXPECT_EQ(shot->getPositionX() < from, c.targetX < from);
        scene()->removeAllChildren();
    }
}

TEST_F(LightTest, TipsStandInTheMiddleOrOnTheBottomEdgeAndTheRiskTipOnlyInRiskMode) {
    struct Case {
        int id;
        UserInfo::GAME_MODE mode;
        bool shown;
        bool centred;
        bool pose;
    };
    // Tips 1, 24 and 25 are centred, the others stand at the bottom. Tip 20 appears twice to show
    // that the mode alone decides whether it comes up. Tips 3, 7 and 12, which also put a hint on
    // the drawing layer, are the ones with the magic pose.
    const Case cases[] = {
        {1, UserInfo::MODE_RISK, true, true, false},       {24, UserInfo::MODE_RUNNING, true, true, false},
        {25, UserInfo::MODE_RISK, true, true, false},      {2, UserInfo::MODE_RUNNING, true, false, false},
        {20, UserInfo::MODE_RUNNING, false, false, false}, {20, UserInfo::MODE_RISK, true, false, false},
        {3, UserInfo::MODE_RISK, true, false, true},       {7, UserInfo::MODE_RISK, true, false, true},
        {12, UserInfo::MODE_RISK, true, false, true},      {14, UserInfo::MODE_RISK, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tip " << c.id << " mode " << c.mode);
        user()->setGameMode(c.mode);
        ASSERT_NE(makeLightLevel(1), nullptr);
        light()->addTip(c.id);
        const std::vector<DialogLabel*> shown = panels();
        ASSERT_EQ(shown.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            DialogLabel* panel = shown.front();
            EXPECT_EQ(panel->getTextId(), c.id);
            EXPECT_EQ(panel->getSpeakType(), DialogLabel::SPEAK_GUIDE);
            EXPECT_EQ(panel->isMagicPose(), c.pose);
            EXPECT_EQ(panel->getLocalZOrder(), 15);
            // A bottom panel's centre is half its own height up, so its lower side rests on y 0; a
            // panel 300 px high would stand at y 150.
            EXPECT_EQ(panel->getPosition(), c.centred ? kWindowCentre : Vec2(1024, panel->getContentSize().height / 2));
        }
        scene()->removeAllChildren();
    }
}

// Each spell hint waits on the drawing layer with its flag set; the puzzle hint points at the first
// jigsaw stone, the cooldown hint at the first cooldown icon and goes after 2 s.
TEST_F(LightTest, TipsPlaceTheirFingerHintsAndSetTheirFlags) {
    enum Parent { NONE, DRAWING, MAP, HUD };
    struct Case {
        int id;
        Parent parent;
        int tag;
        int hint;
        bool anchored;
        Vec2 at;
    };
    const Vec2 stoneAt(900, 300);
    // Tip 9 is tried with and without a stone to point at. Without one the hint is still added but
    // stays at the origin, as the cooldown hint does when there is no icon. A tag of -1 means the
    // tag is not checked.
    const Case cases[] = {
        {3, DRAWING, 1, 62, false, kWindowCentre},  {7, DRAWING, 2, 63, false, kWindowCentre},
        {12, DRAWING, 3, 64, false, kWindowCentre}, {9, MAP, 51, 66, true, stoneAt},
        {9, MAP, 51, 66, false, Vec2::ZERO},        {14, HUD, -1, 66, false, Vec2::ZERO},
        {2, NONE, 0, 0, false, Vec2::ZERO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tip " << c.id << (c.anchored ? " with its anchor" : ""));
        ASSERT_NE(makeLightLevel(1), nullptr);
        if (c.anchored) {
            for (int tag : {102, 101, 101}) {
                engine::Sprite* item = engine::Sprite::create();
                map()->addChild(item);
                item->setTag(tag);
                // The size is read before the item is pushed, so it is 1 for the second item. The
                // list becomes 102, 101, 101 with only the middle one at stoneAt: taking the first
                // item whatever its tag, or the last stone, would give (100, 100) and fail.
                item->setPosition(tag == 101 && level->clickItems.size() == 1 ? stoneAt : Vec2(100, 100));
                level->clickItems.pushBack(item);
            }
        }
        // Counted after the stones are added and before the tip, so any growth comes from the hint
        // alone.
        const size_t drawingChildren = spells->getChildrenCount();
        const size_t hudChildren = hudLayer->getChildrenCount();
        const size_t mapChildren = map()->getChildrenCount();
        light()->addTip(c.id);

        engine::Node* parent = c.parent == DRAWING ? static_cast<engine::Node*>(spells)
                               : c.parent == MAP   ? static_cast<engine::Node*>(map())
                               : c.parent == HUD   ? static_cast<engine::Node*>(hudLayer)
                                                   : nullptr;
        // The three possible parents are checked in each case, so a hint on the wrong layer or a
        // second hint fails too. The flags below are likewise checked for the tips that must leave
        // them unset.
        EXPECT_EQ(spells->getChildrenCount(), drawingChildren + (c.parent == DRAWING ? 1 : 0));
        EXPECT_EQ(map()->getChildrenCount(), mapChildren + (c.parent == MAP ? 1 : 0));
        EXPECT_EQ(hudLayer->getChildrenCount(), hudChildren + (c.parent == HUD ? 1 : 0));
        EXPECT_EQ(spells->isBulletGuide, c.id == 3);
        EXPECT_EQ(spells->isSeedGuide, c.id == 7);
        EXPECT_EQ(spells->isStarGuide, c.id == 12);
        EXPECT_EQ(taps->isPuzzleGuide, c.id == 9);
        if (parent) {
            DialogLabel* hint = nullptr;
            for (engine::Node* child : parent->getChildren()) {
                hint = hint ? hint : dynamic_cast<DialogLabel*>(child);
            }
            ASSERT_NE(hint, nullptr);
            EXPECT_EQ(hint->getTextId(), c.hint);
            EXPECT_EQ(hint->getSpeakType(), DialogLabel::SPEAK_GUIDE);
            EXPECT_FALSE(hint->isMagicPose());
            EXPECT_EQ(hint->getPosition(), c.at);
            if (c.tag >= 0) {
                EXPECT_EQ(hint->getTag(), c.tag);
            }
            if (c.parent == MAP) {
                EXPECT_EQ(hint->getLocalZOrder(), 13);
            }
        }
        scene()->removeAllChildren();
    }
}

// Two icons are added so that the first can be told from the last. The hint is still on the HUD at
// 2.9 s and gone by 3.1 s.
TEST_F(LightTest, TheCooldownHintPointsAtTheFirstIconAndGoesAfterThreeSeconds) {
    ASSERT_NE(makeLightLevel(1), nullptr);
    level->addMagicBulletCD(MagicProgress::PROGRESS_MOON);
    level->addMagicBulletCD(MagicProgress::PROGRESS_STAR);
    light()->addTip(14);
    DialogLabel* hint = nullptr;
    for (engine::Node* child : hudLayer->getChildren()) {
        hint = hint ? hint : dynamic_cast<DialogLabel*>(child);
    }
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getPosition(), level->magicBulletCDList.at(0)->getPosition());
    // The extra reference keeps the hint alive after the HUD drops it, so its parent can still be
    // read; the release at the end balances it.
    hint->retain();
    stepSeconds(2.9f);
    EXPECT_EQ(hint->getParent(), hudLayer);
    stepSeconds(0.2f);
    EXPECT_EQ(hint->getParent(), nullptr);
    hint->release();
}

TEST_F(LightTest, TheFirstTipComesHalfASecondInOnlyWhileItWasNeverRecorded) {
    for (bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "recorded" : "never recorded");
        // The base setup records tip 1 to keep it out of other tests, so the list is emptied
        // first, and this must come before the level is built.
        user()->ownedTips.clear();
        if (recorded) {
            user()->ownedTips.push_back(1);
        }
        ASSERT_NE(makeLightLevel(1), nullptr);
        // Nothing may show at 0.45 s, and the panel must be there at 0.55 s. The recorded run
        // waits just as long, so its empty result means the tip was held back and not merely late.
        stepSeconds(0.45f);
        EXPECT_TRUE(panels().empty());
        stepSeconds(0.1f);
        const std::vector<DialogLabel*> shown = panels();
        ASSERT_EQ(shown.size(), recorded ? 0u : 1u);
        if (!recorded) {
            EXPECT_EQ(shown.front()->getTextId(), 1);
            EXPECT_EQ(shown.front()->getPosition(), kWindowCentre);
        }
        scene()->removeAllChildren();
    }
}

// World x decides, so the map's scrolling plays no part; the tap box is in the map's coordinates.
TEST_F(LightTest, SidesDistanceAndTapBoxAreTakenThroughTheParents) {
    struct Case {
        float lightX;
        bool before;
        float distance;
    };
    // Equal x does not count as before, so 0 gives false and -1 gives true. The distance is never
    // negative: -148 gives 148.
    const Case cases[] = {{0, false, 0}, {-1, true, 1}, {-148, true, 148}, {30, false, 30}};
    Cat* hero = makeLightLevel(1);
    ASSERT_NE(hero, nullptr);
    stepFrames(1);
    // Scrolling puts the hero at world x -200 and a light at -148 from him at -348. The difference
    // is still 148, because both move with the map.
    map()->setPositionX(-500);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "light at " << c.lightX);
        light()->setPositionX(c.lightX);
        EXPECT_EQ(light()->isLightBeforeCat(), c.before);
        EXPECT_FLOAT_EQ(light()->lightToCatDistance(), c.distance);
    }
    // The box adds the hero's place, the light's offset and the skeleton's own box. With the hero
    // at x 300, its left edge is 300 - 148 = 152 plus the skeleton box's origin.
    light()->setPosition(-148, 110);
    const Rect box = light()->getBoundingBox();
    const Rect skeletonBox = light()->getSkeleton()->getBoundingBox();
    EXPECT_EQ(box.size, skeletonBox.size);
    EXPECT_NEAR(box.origin.x, hero->getPositionX() - 148 + skeletonBox.origin.x, 0.01f);
    EXPECT_NEAR(box.origin.y, hero->getPositionY() + 110 + skeletonBox.origin.y, 0.01f);
}

TEST_F(LightTest, ALightWithoutItsSkeletonStillServesTheLevel) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Drops the skeletons written in the setup and moves the asset root to the writable folder, so
    // that loading fails.
    files->clearMemoryFiles();
    files->setAssetRoot(files->getWritablePath());
    Light* lone = Light::create(3);
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->getSkeleton(), nullptr);
    EXPECT_TRUE(logCapture().contains("light/light3/light3"));
    // Kinds end at 6. An unknown kind gives no light at all, whereas a known kind with missing
    // files gives one without a skeleton.
    EXPECT_EQ(Light::create(7), nullptr);
    scene()->addChild(lone);
    lone->setPosition(40, 50);
    stepFrames(2);
    // With no skeleton to measure, the box shrinks to a point at the light's own position. The
    // light hangs on the scene here, so its frames also run without a hero as parent.
    EXPECT_EQ(lone->getBoundingBox(), Rect(40, 50, 0, 0));
}
