/*
 * Builds a small spell level for the tests that derive from MagicTest and gives them shorthand for
 * drawing, populating and counting. SetUp registers pictures and effects, then makeSpellLevel
 * writes a map, creates the level, the HUD and the drawing layer, and hangs them in the scene.
 * From then on level, hudLayer and spells point at the newest level, and the drawing, adding and
 * bullet-counting helpers work through them, so makeSpellLevel has to run first. The adding
 * helpers put an object on the map and also into the level's own list.
 */
#pragma once

#include <string>
#include <vector>

#include "HeroTest.h"
#include "enemies/Enemy.h"
#include "hero/MagicBullet.h"
#include "hero/MagicProgress.h"
#include "hero/MagicSpecialBullet.h"
#include "hero/MagicTouchLayer.h"
#include "hud/DialogLabel.h"
#include "mechanisms/CatHead.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "testing/ParticlePlistBuilder.h"

// An enemy of a known box, centred on its position.
class StubEnemy : public Enemy {
public:
    // The new enemy is handed to the autorelease pool, so the caller has to attach it to a parent
    // or a list to keep it, as addEnemy does.
    static StubEnemy* create(const engine::Size& size, int reward = 0) {
        auto* enemy = new StubEnemy();
        enemy->init();
        enemy->setContentSize(size);
        enemy->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        enemy->gold = reward;
        enemy->autorelease();
        return enemy;
    }
};

// The hero's level of HeroTest with the spell-drawing layer (tag 3), the HUD's magic book at
// (100, 1400) and 100 px high, every picture and effect of the spells, and a door group with
// pair 0 (left end at x 600, right end at x 1500) near the hero. The map stands at the window's
// origin, so window and map coordinates agree.
class MagicTest : public HeroTest {
protected:
    using Objects = std::vector<engine::testing::TmxBuilder::Attributes>;

    static constexpr float kBookY = 1400;
    static constexpr float kBookHeight = 100;
    static constexpr float kIconSize = 80;
    static constexpr float kWindowWidth = 2048;

    void SetUp() override {
        HeroTest::SetUp();
        // Covers cat types 1 to 5; type 3, for example, gives cat0301.png.
        for (int type = 1; type <= 5; ++type) {
            engine::testing::registerSpriteFrame("cat0" + std::to_string(type) + "01.png", engine::Size(40, 40));
        }
        for (const char* frame : {"m0025.png", "m0026.png", "m0027x2.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(300, 300));
        }
        for (const char* frame : {"m0039.png", "m0922.png", "m0129.png", "m0244.png", "m0341.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(190, 190));
        }
        for (const char* frame : {"u0060.png", "u0061.png", "u0062.png", "u0063.png", "u0064.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(kIconSize, kIconSize));
        }
        for (const char* frame : {"x0900.png", "x1000.png", "x1100.png", "x1200.png", "x1300.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(200, 60));
        }
        engine::testing::registerSpriteFrame("x0800.png", engine::Size(200, 40));
        engine::testing::registerSpriteFrame("light00.png", engine::Size(30, 30));
        engine::testing::registerSpriteFrame("m0015.png", engine::Size(60, 60));
        for (const char* frame : {"m0036.png", "m0037.png", "m0038x2.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(150, 250));
        }
        engine::testing::registerSpriteFrame("m0042.png", engine::Size(150, 150));
        for (const char* effect : {"Effect/star.plist", "Effect/017.plist", "Effect/022.plist"}) {
            engine::testing::ParticlePlistBuilder().addTo(effect);
        }
        // This effect gets an explicit run of half a second, while the three above keep the
        // builder's default duration.
        engine::testing::ParticlePlistBuilder().duration(0.5f).addTo("Effect/007.plist");
        // The same word names the object group that makeSpellLevel writes the doors into, so the
        // two have to change together.
        user()->setPlayDoor("door");
    }

    // Both ends carry the pair's index as their name and differ in type. The y given here counts
    // upward from the map's bottom; makeSpellLevel turns it over when it writes the map.
    static Objects doorPair(int index, float leftX, float rightX, float y = kStandY) {
        return {
            {{"name", std::to_string(index)}, {"type", "left"}, {"x", number(leftX)}, {"y", number(y)}},
            {{"name", std::to_string(index)}, {"type", "right"}, {"x", number(rightX)}, {"y", number(y)}},
        };
    }

    // Returns the hero, or nullptr if the map could not be loaded; in that case hudLayer and
    // spells are not renewed. It may be called several times in one test, provided the scene was
    // emptied in between, because the layers go in under the fixed tags 2, 3 and 6.
    Cat* makeSpellLevel(const Objects& doors = doorPair(0, 600, 1500), int doorPairs = 1) {
        const float mapHeight = kRows * kTile;
        engine::testing::TmxBuilder tmx(kColumns, kRows, kTile, kTile);
        tmx.tileSet("tiles", 1, "tiles.png", engine::Size(10 * kTile, kTile))
            .layer("floor", groundRows())
            .objectGroup("objects")
            .object({{"name", "birthPoint"}, {"x", number(kBirthX)}, {"y", number(mapHeight - kStandY)}})
            .objectGroup("door");
        // The loop copies each object, so rewriting y leaves the caller's doors untouched. A TMX
        // file measures y from the top: with a map height H, a door at height 200 is written as H
        // - 200, just like the birth point above.
        for (auto object : doors) {
            for (auto& attribute : object) {
                if (attribute.first == "y") {
                    attribute.second = number(mapHeight - std::stof(attribute.second));
                }
            }
            tmx.object(object);
        }
        // Counting up before use gives each level of a test its own file name, spells1.tmx, then
        // spells2.tmx and so on.
        level = MapLayer::create(1, 1, tmx.writeToMemory("map/spells" + std::to_string(++levels) + ".tmx"), nullptr);
        if (!level) {
            return nullptr;
        }
        // One zero entry per door pair; a test that passes more pairs in doors has to raise
        // doorPairs with them.
        level->getDoorInfo().assign(doorPairs, 0);
        hudLayer = UILayer::create();
        hudLayer->getMagicBook()->setPosition(100, kBookY);
        hudLayer->getMagicBook()->setContentSize(engine::Size(100, kBookHeight));
        spells = MagicTouchLayer::create();
        scene()->addChild(level, 2, 2);
        scene()->addChild(spells, 3, 3);
        scene()->addChild(hudLayer, 6, 6);
        // Sounds from building the level are dropped here, so a later play count starts from zero
        // for this level.
        engine::AudioEngine::getInstance()->clearCallLog();
        return level->getCat();
    }

    // Appends without looking for duplicates, and makeSpellLevel does not clear the list, so
    // learnt spells carry over to later levels of the same test.
    static void learn(Global::MAGIC_TYPE magic) { user()->masteredMagics.push_back(magic); }

    // A stroke with its bounds, from the bounds' lower left to their upper right unless told otherwise.
    void draw(int kind, const engine::Rect& bounds) {
        // Rect(500, 600, 300, 0) becomes a stroke from (500, 600) to (800, 600). The kind does not
        // influence the points, so a right-to-left kind also begins at the left here.
        draw(kind, bounds.origin, bounds.origin + engine::Vec2(bounds.size.width, bounds.size.height), bounds);
    }
    // Enters where the recogniser would report a finished figure, so the layer's own choice of
    // bullet or spell is exercised too.
    void draw(int kind, const engine::Vec2& begin, const engine::Vec2& end, const engine::Rect& bounds) {
        spells->gestureCallback(kind, begin, end, bounds.getMinX(), bounds.getMaxX(), bounds.getMinY(),
                                bounds.getMaxY());
    }
    // Bounds of a figure of that size centred on the point.
    static engine::Rect around(const engine::Vec2& centre, float width = 80, float height = 80) {
        // Around (800, 500) the default size spans x 760 to 840 and y 460 to 540.
        return engine::Rect(centre.x - width / 2, centre.y - height / 2, width, height);
    }

    engine::TileMap* map() const { return level->getMap(); }

    int specialBullets(MagicSpecialBullet::TYPE type) const {
        int count = 0;
        for (MagicSpecialBullet* bullet : level->getCat()->specialBullets) {
            count += bullet->getMagicBulletType() == type ? 1 : 0;
        }
        return count;
    }

    // The head goes to the end of the level's list, so the first one added to a fresh level is
    // catHeads.at(0).
    CatHead* addCatHead(const engine::Vec2& at) {
        // The last map hides its heads among thorns only.
        const CatHead::TYPE type = user()->getPlayMapId() == 10 ? CatHead::TYPE_THORN : CatHead::TYPE_TREE;
        CatHead* head = CatHead::create(type, 1, "card", "down");
        map()->addChild(head, 10);
        head->setPosition(at);
        level->catHeads.pushBack(head);
        return head;
    }

    // Size and middle anchor make the box predictable: the default enemy at (1500, 500) covers x
    // 1450 to 1550 and y 450 to 550.
    StubEnemy* addEnemy(const engine::Vec2& at, const engine::Size& size = engine::Size(100, 100), int reward = 0) {
        StubEnemy* enemy = StubEnemy::create(size, reward);
        map()->addChild(enemy);
        enemy->setPosition(at);
        level->enemies.pushBack(enemy);
        return enemy;
    }

    // The tips the light is showing, in the order they were asked for.
    std::vector<int> tipsShown() const {
        // Looks at the scene's direct children alone, so finger hints hanging on the drawing layer
        // or the map are not counted.
        std::vector<int> ids;
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* tip = dynamic_cast<DialogLabel*>(child)) {
                ids.push_back(tip->getTextId());
            }
        }
        return ids;
    }

    // The arms swing back from a spell before the next one is drawn.
    void waitForFreeArms() {
        // Gives up after 120 frames without failing the test; a caller that depends on free arms
        // should assert them afterwards.
        for (int frame = 0; frame < 120 && level->getCat()->getAttackStatus() != Cat::ATTACK_FREE; ++frame) {
            stepFrames(1);
        }
    }

    // Null until makeSpellLevel has run. The scene holds the layer, so after removeAllChildren the
    // pointer must not be used until the next level is made.
    MagicTouchLayer* spells = nullptr;

private:
    static std::string number(float value) { return std::to_string(static_cast<int>(value)); }

    int levels = 0;
};
