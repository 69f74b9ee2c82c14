/*
 * Checks the physics side of a level: which map objects become static floors, what a contact does
 * to shots and stones, how the hero lands from a bridge, and how the floor shakes.
 * PhysicsFloorTest builds a map layer and either reads its floors or passes hand-made contacts
 * straight to contactBeginCallback. BridgeLandingTest instead runs a whole level and lets the
 * simulation drop the hero onto a floor. Its helper puts the hero into the falling state before
 * any frame is stepped, and the tests then read the air and jump flags and the height.
 */
#include <chipmunk/chipmunk.h>

#include <string>
#include <vector>

#include "StageTest.h"
#include "audio/AudioEngine.h"
#include "enemies/EnemyBullet.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsShape.h"
#include "physics/PhysicsWorld.h"
#include "tilemap/TileLayer.h"

using engine::PhysicsBody;
using engine::Vec2;

namespace {

// Floors are recognised by tag 1 among the map's children and returned in child order, so the
// tests can expect the box first and the polyline second.
std::vector<engine::Node*> floorsOf(MapLayer* level) {
    std::vector<engine::Node*> floors;
    for (engine::Node* child : level->getMap()->getChildren()) {
        if (child->getTag() == 1) {
            floors.push_back(child);
        }
    }
    return floors;
}

// Gives two ends per segment, relative to the body, so a line of three points yields four entries
// with the middle point twice. It works only on segment shapes and is therefore used on the
// polyline floor, not on the box.
std::vector<Vec2> segmentEnds(PhysicsBody* body) {
    std::vector<Vec2> ends;
    for (engine::PhysicsShape* shape : body->getShapes()) {
        const cpVect a = cpSegmentShapeGetA(shape->getChipmunkShape());
        const cpVect b = cpSegmentShapeGetB(shape->getChipmunkShape());
        ends.emplace_back(static_cast<float>(a.x), static_cast<float>(a.y));
        ends.emplace_back(static_cast<float>(b.x), static_cast<float>(b.y));
    }
    return ends;
}

// Counts over the whole call log, so a caller that wants the thuds of one contact has to clear the
// log first.
int thuds() {
    int count = 0;
    for (const std::string& call : engine::AudioEngine::getInstance()->getCallLog()) {
        count += call.find("sound/s028.mp3") != std::string::npos ? 1 : 0;
    }
    return count;
}

}  // namespace

class PhysicsFloorTest : public StageTest {
protected:
    // Returns null when the layer cannot be made, which the callers assert against. Otherwise the
    // layer joins the test's scene.
    MapLayer* buildLevel(const engine::testing::TmxBuilder& builder) {
        const std::string path = builder.writeToMemory("map/physics.tmx");
        MapLayer* level = MapLayer::create(1, 1, path, nullptr);
        if (level) {
            scene()->addChild(level, 2, 2);
        }
        return level;
    }

    // A node of the level's map with a small body and the given tag; shots join the shot list.
    engine::Node* bodyNode(MapLayer* level, int tag) {
        // Tags 4 and 9 stand for shots here and need the real bullet class, because the level
        // keeps those in its shot list; a plain node is enough for the other tags.
        engine::Node* node = tag == 4 || tag == 9 ? EnemyBullet::create() : engine::Node::create();
        node->setPhysicsBody(PhysicsBody::createBox(engine::Size(10, 10)));
        level->getMap()->addChild(node, 0, tag);
        if (auto* shot = dynamic_cast<EnemyBullet*>(node)) {
            level->enemyBullets.pushBack(shot);
        }
        return node;
    }
};

// Only two of the four physics objects become floors: the ellipse is of another type, and the last
// polyline has no points. Both are logged and skipped without stopping the load.
TEST_F(PhysicsFloorTest, BoxAndPolylineObjectsBecomeStaticFloors) {
    MapLayer* level = buildLevel(mapWithLayers(30)
                                     .objectGroup("objects")
                                     .object(birthPoint())
                                     .objectGroup("physics")
                                     .object({{"type", "box"},
                                              {"x", "10.9"},
                                              {"y", number(kMapHeight - 300 - 51)},
                                              {"width", "101"},
                                              {"height", "51"}})
                                     .object({{"type", "polyline"}, {"x", "500"}, {"y", number(kMapHeight - 400)}})
                                     .polyline("0,0 30,40 80,40")
                                     .object({{"type", "ellipse"}, {"x", "900"}, {"y", "900"}})
                                     .object({{"type", "polyline"}, {"x", "1200"}, {"y", "900"}}));
    ASSERT_NE(level, nullptr);

    const std::vector<engine::Node*> floors = floorsOf(level);
    ASSERT_EQ(floors.size(), 2u);
    // Each half of the box is a whole number before the centre is formed.
    EXPECT_EQ(floors[0]->getPosition(), Vec2(60, 325));
    // A polyline floor stands at its object's own point, and its line is kept relative to that.
    // The editor's y runs down, so 30,40 becomes (30, -40).
    EXPECT_EQ(floors[1]->getPosition(), Vec2(500, 400));
    EXPECT_EQ(segmentEnds(floors[1]->getPhysicsBody()),
              (std::vector<Vec2>{Vec2(0, 0), Vec2(30, -40), Vec2(30, -40), Vec2(80, -40)}));
    for (engine::Node* floor : floors) {
        EXPECT_NE(dynamic_cast<engine::Sprite*>(floor), nullptr);
        EXPECT_EQ(floor->getLocalZOrder(), 10);
        PhysicsBody* body = floor->getPhysicsBody();
        ASSERT_NE(body, nullptr);
        // A floor must not be dynamic, or it would fall or be pushed away by what lands on it.
        EXPECT_FALSE(body->isDynamic());
        EXPECT_EQ(body->getContactTestBitmask(), 16);
        const engine::PhysicsMaterial& material = body->getFirstShape()->getMaterial();
        EXPECT_EQ(material.density, 1);
        // No restitution means the floor adds no bounce to a landing.
        EXPECT_EQ(material.restitution, 0);
        EXPECT_EQ(material.friction, 1);
    }
    EXPECT_TRUE(logCapture().contains("physics object of type \"ellipse\" skipped"));
    EXPECT_TRUE(logCapture().contains("physics polyline at x 1200 without a line skipped"));
}

// The callback's result says whether the two bodies collide at all; bursting a shot and sounding a
// thud are its side effects.
TEST_F(PhysicsFloorTest, ContactBeginBurstsBodyShotsAndThudsStones) {
    struct Case {
        int tagA;
        int tagB;
        bool accepted;
        bool burstA;
        bool burstB;
        int thuds;
    };
    // A shot, 4 or 9, that meets 1 or 2 bursts on whichever side it stands, and the contact is
    // refused. Two shots leave each other whole. Each body tagged 2 that does not meet a shot
    // thuds once, so 2 with 2 gives two thuds.
    const Case cases[] = {
        {4, 1, false, true, false, 0},   {9, 2, false, true, false, 0}, {1, 4, false, false, true, 0},
        {2, 9, false, false, true, 0},   {4, 9, true, false, false, 0}, {5, 1, true, false, false, 0},
        {2, 1, true, false, false, 1},   {1, 2, true, false, false, 1}, {2, 2, true, false, false, 2},
        {100, 1, true, false, false, 0},
    };
    user()->setPlayEffectMusic(true);
    MapLayer* level = buildLevel(mapWithLayers(30).objectGroup("objects").object(birthPoint()));
    ASSERT_NE(level, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tagA) + " meets " + std::to_string(c.tagB));
        // The log is cleared for each case, or the thuds of earlier cases would be counted again.
        engine::AudioEngine::getInstance()->clearCallLog();
        engine::Node* a = bodyNode(level, c.tagA);
        engine::Node* b = bodyNode(level, c.tagB);
        engine::PhysicsContact contact(a->getPhysicsBody()->getFirstShape(), b->getPhysicsBody()->getFirstShape());
        // A burst takes the node from its parent and from the shot list, which may drop the last
        // reference. Holding one here keeps the node readable for the checks below, and the
        // releases at the end of the case give it back.
        a->retain();
        b->retain();

        EXPECT_EQ(level->contactBeginCallback(contact), c.accepted);
        EXPECT_EQ(a->getParent() == nullptr, c.burstA);
        EXPECT_EQ(b->getParent() == nullptr, c.burstB);
        for (engine::Node* node : {a, b}) {
            const bool burst = node->getParent() == nullptr;
            auto* shot = dynamic_cast<EnemyBullet*>(node);
            // A shot must be in the list exactly when it did not burst. For a plain node the cast
            // gives null, and both sides are false.
            EXPECT_EQ(shot && level->enemyBullets.contains(shot), shot && !burst);
        }
        EXPECT_EQ(thuds(), c.thuds);
        // Nodes that did not burst still hang on the map, so they are taken off before the next
        // case.
        a->removeFromParent();
        b->removeFromParent();
        a->release();
        b->release();
    }
}

// The shot's tag alone must not burst it: with no node on the other side, the contact is refused
// and the shot stays on the map.
TEST_F(PhysicsFloorTest, ContactOfABodyWithoutNodeIsRejected) {
    MapLayer* level = buildLevel(mapWithLayers(30).objectGroup("objects").object(birthPoint()));
    ASSERT_NE(level, nullptr);
    engine::Node* shot = bodyNode(level, 4);
    PhysicsBody* loose = PhysicsBody::createBox(engine::Size(10, 10));
    engine::PhysicsContact contact(shot->getPhysicsBody()->getFirstShape(), loose->getFirstShape());
    EXPECT_FALSE(level->contactBeginCallback(contact));
    EXPECT_EQ(shot->getParent(), level->getMap());
}

// The hero carries a body only on a vine bridge; its box falling onto a floor lands it.
class BridgeLandingTest : public StageTest {
protected:
    // The hero is born at y 420, so it falls about 220 px to the floor body, whose top is level
    // with the ground at 200. Returns null if the level or the hero could not be made.
    Cat* heroFallingOnAFloor(bool inAir) {
        mapWithLayers(60)
            .objectGroup("objects")
            .object(birthPoint(kBirthX, 420))
            .objectGroup("physics")
            .object({{"type", "box"},
                     {"x", "0"},
                     {"y", number(kMapHeight - kGroundTop)},
                     {"width", "3000"},
                     {"height", number(kGroundTop)}})
            .writeToMemory(GameScene::tileMapPath(1, 1));
        // The map has to be written to the path of level (1, 1) before this call, because the
        // scene loads it from there.
        GameScene* level = runLevel(1, 1);
        Cat* hero = level ? mapLayerOf(level)->getCat() : nullptr;
        if (hero) {
            // The level has no bridge site, so the level loop would take the hero off at once.
            mapLayerOf(level)->unscheduleUpdate();
            // Being on a bridge is what gives the hero its body; without it nothing would fall or
            // touch the floor.
            hero->setOnBridge(true);
            hero->setAIR(inAir);
            // The jump flag is set in both variants, so a test can tell from it whether the
            // landing was carried out.
            hero->setJump(true);
        }
        return hero;
    }
};

TEST_F(BridgeLandingTest, HeroInTheAirLandsOnTheFloor) {
    Cat* hero = heroFallingOnAFloor(true);
    ASSERT_NE(hero, nullptr);
    stepFrames(10);
    // The check early in the fall shows that the flag is cleared by touching the floor and not by
    // the setup.
    EXPECT_TRUE(hero->isAIR());
    stepSeconds(1.5f);
    EXPECT_FALSE(hero->isAIR());
    EXPECT_FALSE(hero->isJump());
    EXPECT_NEAR(hero->getPositionY(), kGroundTop, 2);
}

// The floor body still stops the fall at the same height, but the flags are left alone: the jump
// that the helper set is still on.
TEST_F(BridgeLandingTest, HeroNotInTheAirIsNotLandedAgain) {
    Cat* hero = heroFallingOnAFloor(false);
    ASSERT_NE(hero, nullptr);
    stepSeconds(1.5f);
    EXPECT_NEAR(hero->getPositionY(), kGroundTop, 2);
    EXPECT_TRUE(hero->isJump());
}

// The level simulates in its map's space: the camera's scroll moves no floor body, and the hero
// lands from its bridge the same.
TEST_F(BridgeLandingTest, HeroLandsTheSameWhileTheMapScrolls) {
    Cat* hero = heroFallingOnAFloor(true);
    ASSERT_NE(hero, nullptr);
    engine::TileMap* map = hero->getParent() ? dynamic_cast<engine::TileMap*>(hero->getParent()) : nullptr;
    ASSERT_NE(map, nullptr);
    // With the map as root of the physics world, bodies are kept in map coordinates, and moving
    // the map does not move them within it.
    EXPECT_EQ(hero->getScene()->getPhysicsWorld()->getRoot(), map);
    engine::Node* floor = map->getChildByTag(1);
    ASSERT_NE(floor, nullptr);

    for (int frame = 1; frame <= 100; ++frame) {
        // The map moves 3 px before each frame, 300 px to the left by the end, so the fall and the
        // landing happen during the scroll.
        map->setPositionX(-3.0f * frame);
        stepFrames(1);
    }

    EXPECT_FALSE(hero->isAIR());
    EXPECT_FALSE(hero->isJump());
    EXPECT_NEAR(hero->getPositionY(), kGroundTop, 2);
    // Had the body followed the screen instead of the map, the two positions would be 300 px apart
    // by now.
    EXPECT_EQ(floor->getPhysicsBody()->getPosition(), floor->getPosition());
}

// The map gets a "trap" layer besides the floor, because the shake has to move both and put both
// back.
TEST_F(PhysicsFloorTest, FloorShakeJittersTheFloorAndTrapDownwardOnlyAndPutsThemBack) {
    MapLayer* level = buildLevel(mapWithLayers(30, {"trap"}).objectGroup("objects").object(birthPoint()));
    ASSERT_NE(level, nullptr);
    engine::TileLayer* floor = level->getMap()->getLayer("floor");
    engine::TileLayer* trap = level->getMap()->getLayer("trap");
    level->floorShake();
    bool moved = false;
    for (int frame = 0; frame < 40; ++frame) {
        stepFrames(1);
        for (engine::TileLayer* layer : {floor, trap}) {
            EXPECT_EQ(layer->getPositionX(), 0);
            EXPECT_LE(layer->getPositionY(), 0);
            EXPECT_GE(layer->getPositionY(), -10);
            // A floor that never moved would pass the bounds above as well, so the test also
            // requires at least one position below 0.
            moved = moved || layer->getPositionY() < 0;
        }
    }
    EXPECT_TRUE(moved);
    // The shake is over soon after the 40 frames, and both layers must be back at exactly zero, or
    // they would stay out of line with the rest of the map.
    stepSeconds(0.1f);
    EXPECT_EQ(floor->getPosition(), Vec2::ZERO);
    EXPECT_EQ(trap->getPosition(), Vec2::ZERO);
}
