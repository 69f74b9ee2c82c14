/*
 * Builds a small playable level in memory and gives enemy tests the tools to fill and watch it.
 * SetUp registers sprite frames, particles and box skeletons but starts no level, so a derived
 * fixture can add its own assets first. startLevel then writes a tile map, runs it and fills
 * level, hero and ui; the helpers that add or count things in the level need those pointers and
 * must be called afterwards. Enemies and bullets are entered both in the map, as nodes, and in the
 * list that the level or the hero keeps of them.
 */
#pragma once

#include <string>
#include <vector>

#include "../stage/StageTest.h"
#include "audio/AudioEngine.h"
#include "core/Global.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBullet.h"
#include "hero/Light.h"
#include "hero/MagicBullet.h"
#include "hero/MagicSpecialBullet.h"
#include "hud/DialogLabel.h"
#include "hud/UILayer.h"
#include "resources/Animation.h"
#include "resources/AnimationCache.h"
#include "scene/Director.h"
#include "testing/ParticlePlistBuilder.h"

// A running level of 100 columns of ground (its top at y 200) with the hero at x 400 and the
// map at the window's origin, so map and screen coordinates agree. The enemies' skeletons are
// boxes standing on their origins: the rabbit's walk loops in 0.5 s and its leap lasts 0.6 s;
// the small dragon's flight loops in 1 s with its "fire" event at 0.5 s; the flower's "fire"
// lasts 0.5 s. Every one-shot animation below fires its events at mid-time.
class EnemyTest : public StageTest {
protected:
    static constexpr int kColumns = 100;
    static constexpr float kRabbitLeap = 0.6f;
    static constexpr float kFlowerFire = 0.5f;
    static constexpr float kDragonLoop = 1.0f;
    // Has to stay half of kDragonLoop, because writeSkeleton puts an animation's events at its
    // middle.
    static constexpr float kDragonFireAt = 0.5f;
    // The lengths from here on are shared between the skeletons and the tests' waits. The spirit's
    // fire lasts 0.8 s, so its event comes after 0.4 s.
    static constexpr float kSpiritFire = 0.8f;
    static constexpr float kSpiritTears = 0.6f;
    static constexpr float kBigSpiritHand = 1.2f;
    static constexpr float kBigSpiritSlam = 1.0f;
    static constexpr float kFlyDragonFire = 0.8f;
    static constexpr float kFlyDragonFlinch = 0.4f;
    static constexpr float kBirdFire = 0.8f;
    static constexpr float kBatBurst = 0.7f;

    // A derived SetUp calls this before adding assets of its own.
    void SetUp() override {
        StageTest::SetUp();
        user()->setGameMode(UserInfo::MODE_RISK);
        user()->setPlayEffectMusic(true);
        user()->setPlayMapId(1);
        user()->setPlayLevelId(1);
        // The images are replaced by frames of a chosen size, so boxes taken from them have known
        // dimensions.
        for (const char* frame : {"m2004.png", "m2003.png", "cat0101.png", "m0026.png", "m0027x2.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(20, 20));
        }
        engine::testing::registerSpriteFrame("n0300.png", engine::Size(80, 40));
        engine::testing::registerSpriteFrame("n00z100.png", engine::Size(40, 40));
        engine::testing::registerSpriteFrame("m0025.png", engine::Size(300, 300));
        engine::testing::registerSpriteFrame("x0900.png", engine::Size(200, 60));
        engine::testing::registerSpriteFrame("n0400.png", engine::Size(60, 40));
        engine::testing::registerSpriteFrame("n0501.png", engine::Size(300, 200));
        engine::testing::registerSpriteFrame("x0300.png", engine::Size(120, 80));
        engine::testing::registerSpriteFrame("n1600.png", engine::Size(60, 60));
        engine::testing::registerSpriteFrame("n0202.png", engine::Size(200, 240));
        for (const char* frame : {"n1300.png", "n136600.png", "n137700.png", "n138800.png", "m1000.png", "m1003.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(100, 100));
        }
        for (const char* plist : {"Effect/017.plist", "Effect/001.plist", "Effect/002.plist"}) {
            engine::testing::ParticlePlistBuilder().addTo(plist);
        }
        writeEnemySkeletons();
        // Both keys get the same box and timing, so a test may use either variant with the same
        // numbers.
        for (const char* key : {"npc/n09/n09", "npc/n0966/n0966"}) {
            writeSkeleton(key, 190, 325, {{"walk", 0.5f, {"s048"}}, {"jump", kRabbitLeap, {}}});
        }
        for (const char* key : {"npc/n03/n03", "npc/n0366/n0366"}) {
            writeSkeleton(key, 360, 200, {{"fly", kDragonLoop, {"fire"}}});
        }
        for (const char* key : {"npc/n00z1/n00z1", "npc/n00z2/n00z2"}) {
            writeSkeleton(key, 100, 150, {{"stand", 1.0f, {}}, {"fire", kFlowerFire, {}}});
        }
    }

    // Called from SetUp for the kinds that several test files share; a derived fixture writes
    // further kinds with writeSkeleton.
    void writeEnemySkeletons() {
        for (const char* key : {"npc/n04/n04", "npc/n0466/n0466", "npc/n0477/n0477"}) {
            writeSkeleton(key, 140, 256,
                          {{"walk", 1.0f, {}}, {"fire", kSpiritFire, {"s058"}}, {"tears", kSpiritTears, {"s049"}}});
        }
        writeSkeleton("npc/n05/n05", 460, 670,
                      {{"stand", 2.0f, {}},
                       {"hand", kBigSpiritHand, {"hand"}},
                       {"fire1", kBigSpiritSlam, {"fire1"}},
                       {"fire2", kBigSpiritSlam, {"fire2"}}});
        for (const char* key : {"npc/n07/n07", "npc/n0766/n0766", "npc/n0777/n0777", "npc/n0788/n0788"}) {
            // Two one-shot animations of different length, 0.8 s and 0.4 s, let a test tell by
            // time which of them is playing.
            writeSkeleton(
                key, 167, 264,
                {{"walk", 1.0f, {}}, {"fire", kFlyDragonFire, {"s017"}}, {"aida", kFlyDragonFlinch, {"s051"}}});
        }
        for (const char* key : {"npc/n13/n13", "npc/n1366/n1366", "npc/n1377/n1377", "npc/n1388/n1388"}) {
            writeSkeleton(key, 170, 170, {{"fly", 0.6f, {}}, {"fire", 0.8f, {}}});
        }
        for (const char* key : {"npc/n16/n16", "npc/n1666/n1666"}) {
            writeSkeleton(key, 290, 140, {{"fly", 0.8f, {}}, {"fire", kBirdFire, {"s030"}}});
        }
        for (const char* key : {"npc/n01/n01", "npc/n0166/n0166", "npc/n0177/n0177"}) {
            writeSkeleton(
                key, 140, 160,
                {{"jump stay back", 0.8f, {"s055"}}, {"jump left", 0.8f, {"s055"}}, {"jump right", 0.8f, {"s055"}}});
        }
        for (const char* key : {"npc/n02/n02", "npc/n0266/n0266"}) {
            writeSkeleton(key, 276, 300, {{"fly", 1.0f, {}}});
        }
    }

    // An empty events list gives an animation that has a length but fires nothing.
    struct AnimationSpec {
        const char* name;
        float seconds;
        // Fired at mid-time.
        std::vector<const char*> events;
    };

    // Writes a skeleton of one bone and one box under the key, as a .json and an .atlas file in
    // memory. It must be written before something loads that key.
    static void writeSkeleton(const std::string& key, float width, float height,
                              const std::vector<AnimationSpec>& animations) {
        engine::testing::SkeletonBuilder skeleton;
        // The region is centred on the bone, so lifting it by half its height puts its lower edge
        // on the origin. The rabbit's 190 by 325 box spans x -95 to 95 and y 0 to 325.
        skeleton.bone("root").slot("body", "root", "body").region("body", "body", width, height, 0, height / 2);
        // The events are declared in a pass of their own, before the animations whose keys refer
        // to them.
        for (const AnimationSpec& spec : animations) {
            for (const char* event : spec.events) {
                skeleton.event(event);
            }
        }
        for (const AnimationSpec& spec : animations) {
            // Two keys without movement give the animation its length: the first at 0 and the
            // second at its last moment, while the box stays where it is.
            skeleton.animation(spec.name).translate("root", 0, 0, 0).translate("root", spec.seconds, 0, 0);
            for (const char* event : spec.events) {
                // A 0.8 s animation fires at 0.4 s, and if it has several events they all share
                // that moment.
                skeleton.eventKey(spec.seconds / 2, event);
            }
        }
        skeleton.writeToMemory(key + ".json");
        skeleton.atlas().writeToMemory(key + ".atlas");
    }

    // An animation of the cache over frames of one size, registered with it.
    static void registerAnimation(const char* name, const std::vector<std::string>& frameNames,
                                  const engine::Size& size, float frameSeconds) {
        // The total length is the number of frames times frameSeconds, so two frames of 0.1 s last
        // 0.2 s.
        engine::Vector<engine::SpriteFrame*> frames;
        for (const std::string& frame : frameNames) {
            frames.pushBack(engine::testing::registerSpriteFrame(frame, size));
        }
        engine::AnimationCache::getInstance()->addAnimation(
            engine::Animation::createWithSpriteFrames(frames, frameSeconds), name);
    }

    // A tile-map enemy object: its place, and the properties its kind reads.
    struct EnemyObject {
        // The attributes hold the object's own data such as name, type and place; the properties
        // are written as its custom properties.
        Attributes attributes;
        Attributes properties;
    };

    // The level of (map, level) with these objects in its group "objects" after the birth
    // point; a level already running goes first.
    // The ground has gaps at the open columns.
    void startLevel(const std::vector<EnemyObject>& objects = {}, int mapId = 1, int levelId = 1,
                    const std::vector<int>& openColumns = {}) {
        // Replaces the running level with an empty scene and steps one frame, so the old level is
        // gone before the files and pointers of the new one are set.
        if (level) {
            runScene(engine::Scene::create());
            stepFrames(1);
        }
        Rows floor = groundRows(kColumns);
        for (std::vector<uint32_t>& row : floor) {
            for (int column : openColumns) {
                // Tile id 0 means no tile in a tile map. The columns are used as indices without a
                // check, so they must lie from 0 to kColumns - 1.
                row[column] = 0;
            }
        }
        engine::testing::TmxBuilder builder(kColumns, kRows, kTile, kTile);
        builder.tileSet("tiles", 1, "tiles.png", engine::Size(10 * kTile, kTile)).layer("floor", floor);
        // The birth point comes first in the group, ahead of the test's objects.
        builder.objectGroup("objects").object(birthPoint());
        for (const EnemyObject& object : objects) {
            builder.object(object.attributes);
            for (const auto& property : object.properties) {
                // Properties go to the object added last, so they must follow their own object
                // before the next one is added.
                builder.objectProperty(property.first, property.second);
            }
        }
        // The map is stored under the very path the game asks for, so it has to be written before
        // runLevel loads it.
        builder.writeToMemory(GameScene::tileMapPath(mapId, levelId));
        GameScene* scene = runLevel(mapId, levelId);
        level = mapLayerOf(scene);
        ASSERT_NE(level, nullptr);
        hero = level->getCat();
        // The companion light would shoot at the enemies on its own.
        hero->light->pause();
        // The cast gives null if the scene has no child with that tag or the child is of another
        // class.
        ui = dynamic_cast<UILayer*>(scene->getChildByTag(GameScene::TAG_UI));
        // Drops the sounds of the level's start, so playCount counts from here.
        engine::AudioEngine::getInstance()->clearCallLog();
    }

    static EnemyObject enemyAt(const std::string& name, float x, float y, Attributes properties = {}) {
        return {pointAt(name, "enemy", x, y), properties};
    }

    // Places the enemy, gives it its hp bar and enters it in the level's enemy list, which a bare
    // addChild would not do. A null enemy is passed through untouched, so the test can check the
    // result itself. The pointer keeps its own type for calls such as setStatus.
    template <class T>
    T* addEnemy(T* enemy, const engine::Vec2& at) {
        if (enemy) {
            level->getMap()->addChild(enemy, 12);
            enemy->setPosition(at);
            enemy->addHpProgress();
            level->enemies.pushBack(enemy);
        }
        return enemy;
    }

    // The bullet is entered with the hero as one of its normal bullets besides being a child of
    // the map. The test chooses the damage, so the loss of hp can be foreseen.
    MagicBullet* addBullet(const engine::Vec2& at, float radian, int damage) {
        MagicBullet* bullet = MagicBullet::create(MagicBullet::BULLET_HERO, radian);
        level->getMap()->addChild(bullet);
        bullet->setPosition(at);
        bullet->setDamage(damage);
        hero->addNormalBullet(bullet);
        return bullet;
    }

    // Unlike addBullet this leaves the damage as create set it; a test that needs the number reads
    // it from the bullet.
    MagicSpecialBullet* addSpecial(MagicSpecialBullet::TYPE type, const engine::Vec2& at) {
        MagicSpecialBullet* bullet = MagicSpecialBullet::create(type);
        level->getMap()->addChild(bullet, 11);
        bullet->setPosition(at);
        hero->addSpecialBullet(bullet);
        return bullet;
    }

    // A plain node serves as the glider. Both the pointer and the flag are set, so the hero's two
    // records of having one agree.
    void giveGlider() {
        glider = engine::Node::create();
        hero->addChild(glider);
        glider->setPosition(0, 300);
        hero->guilder = glider;
        hero->hasGuilder = true;
    }

    // The list takes a pointer to a non-const enemy; the cast just allows the search and changes
    // nothing.
    bool listed(const Enemy* enemy) const { return level->enemies.contains(const_cast<Enemy*>(enemy)); }

    int shotsTagged(int tag) const {
        int count = 0;
        for (const EnemyBullet* shot : level->enemyBullets) {
            count += shot->getTag() == tag ? 1 : 0;
        }
        return count;
    }

    static int playCount(const std::string& sound) {
        int count = 0;
        // Matches part of a log entry, so pass the full sound path: a shorter text would also
        // count other sounds that contain it.
        for (const std::string& call : engine::AudioEngine::getInstance()->getCallLog()) {
            count += call.find(sound) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // The bubbles and panels of that text among the node's children.
    static int dialogsOf(const engine::Node* parent, int textId) {
        int count = 0;
        for (engine::Node* child : parent->getChildren()) {
            // Children of other classes cast to null and are skipped. Only direct children are
            // searched, not their descendants.
            auto* dialog = dynamic_cast<DialogLabel*>(child);
            count += dialog && dialog->getTextId() == textId ? 1 : 0;
        }
        return count;
    }

    int tipsShown(int textId) const { return dialogsOf(engine::Director::getInstance()->getRunningScene(), textId); }

    // The clock is set so that the first draw after the generator is re-seeded from it is
    // randInt(low, high) = value.
    void drawOnReseed(int low, int high, int value) {
        // Tries one clock value after another until the first draw fits. The value must lie within
        // what randInt can return for low and high, or the loop does not end. The clock stays at
        // the time found, and the trial has used up the draw, so the code under test has to seed
        // again at that same time to get the value.
        for (int64_t millis = 1;; ++millis) {
            clock().setMillis(millis);
            Global::setSrand();
            if (Global::randInt(low, high) == value) {
                return;
            }
        }
    }

    // Seconds as whole frames at 60 per second.
    static int frames(float seconds) { return static_cast<int>(seconds * 60 + 0.5f); }

    // Null until startLevel has run, which is also how startLevel knows that no earlier level has
    // to go. These pointers own nothing and change with the next startLevel.
    MapLayer* level = nullptr;
    Cat* hero = nullptr;
    UILayer* ui = nullptr;
    // Set by giveGlider and held by the hero as its child, so it does not outlast the hero.
    engine::Node* glider = nullptr;
};
