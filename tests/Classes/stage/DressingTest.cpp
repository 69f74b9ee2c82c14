/*
 * Checks how a level is dressed for its world and level number: draw order of the tile layers,
 * enlarged backdrop rows, ambient particles, the ground backdrop and the music. Maps are written
 * to memory and turned into levels, whose nodes are then inspected directly; the ground backdrop
 * is created on its own, without a map. Only the music tests add the level to the scene, because
 * music starts on entering and stops on leaving. Sprite frames and particle files must be
 * registered before the object that uses them is created.
 */
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "StageTest.h"
#include "audio/AudioEngine.h"
#include "nodes/ParticleSystem.h"
#include "nodes/Sprite.h"
#include "stage/GroundLayer.h"
#include "testing/ParticlePlistBuilder.h"
#include "tilemap/TileLayer.h"

using engine::Vec2;

namespace {

// In file order, which is the order a layer keeps unless its world moves it.
const std::vector<std::string> kBackdropLayers = {"bgadd1", "bg5", "bgadd5", "bgadd4", "bg4",
                                                  "bg3",    "bg2", "bg1",    "trap",   "floor1"};

struct MusicCase {
    int mapId;
    int levelId;
    const char* music;
};

// Worlds share tracks: bgm5 is expected in 3 and 9, bgm6 in 4, 7 and 10. Each case pins down just
// the one level it names.
const MusicCase kMusicCases[] = {
    {1, 1, "bgm/bgm1.mp3"}, {3, 6, "bgm/bgm5.mp3"}, {10, 7, "bgm/bgm6.mp3"},
    {4, 4, "bgm/bgm6.mp3"}, {9, 1, "bgm/bgm5.mp3"}, {7, 5, "bgm/bgm6.mp3"},
};

}  // namespace

class DressingTest : public StageTest {
protected:
    // A tile in every column of the given rows, counted from the bottom.
    static Rows rowsWithTiles(int columns, const std::vector<int>& rowsFromBottom) {
        // Rows are stored from the top and 0 marks an empty cell, so row 2 from the bottom lands
        // at index kRows - 3.
        Rows rows(kRows, std::vector<uint32_t>(columns, 0));
        for (int row : rowsFromBottom) {
            rows[kRows - 1 - row].assign(columns, kSolid);
        }
        return rows;
    }

    // The level comes back outside the scene, which is enough to inspect its nodes; a test that
    // needs it entered adds it itself. Each call rewrites the same map path.
    MapLayer* buildLevel(int mapId, int levelId, int columns = 30) {
        const std::string path = mapWithLayers(columns, kBackdropLayers)
                                     .objectGroup("objects")
                                     .object(birthPoint())
                                     .writeToMemory("map/dressed.tmx");
        return MapLayer::create(mapId, levelId, path, nullptr);
    }

    static int zOf(MapLayer* level, const char* layer) { return level->getMap()->getLayer(layer)->getLocalZOrder(); }
};

TEST_F(DressingTest, TileLayersTakeTheDrawOrderOfTheirWorld) {
    MapLayer* cemetery = buildLevel(8, 2);
    ASSERT_NE(cemetery, nullptr);
    // bgadd1 comes first in the file but must end up at 3, just in front of bg1 at 2, so a level
    // that merely kept the file order would fail here.
    const std::vector<std::pair<const char*, int>> cemeteryOrder = {
        {"floor", 8}, {"floor1", 8}, {"trap", 5},    {"bgadd1", 3},  {"bg1", 2},  {"bg2", 1},
        {"bg3", -1},  {"bg4", -2},   {"bgadd4", -3}, {"bgadd5", -4}, {"bg5", -5},
    };
    for (const auto& [layer, z] : cemeteryOrder) {
        EXPECT_EQ(zOf(cemetery, layer), z) << layer;
    }

    // Here bg1 at 7 is drawn in front of the traps at 5, whereas in world 8 it lies behind them.
    MapLayer* forest = buildLevel(5, 1);
    EXPECT_EQ(zOf(forest, "trap"), 5);
    EXPECT_EQ(zOf(forest, "bg1"), 7);

    // Both levels belong to world 7, yet bgadd1 is at 7 in level 3 and at 0 in level 1: the level
    // number counts as well as the world.
    MapLayer* foreground = buildLevel(7, 3);
    EXPECT_EQ(zOf(foreground, "bgadd1"), 7);
    EXPECT_EQ(zOf(foreground, "bg1"), 3);
    EXPECT_EQ(zOf(foreground, "bg2"), 1);
    MapLayer* castle = buildLevel(7, 1);
    EXPECT_EQ(zOf(castle, "bgadd1"), 0);
    EXPECT_EQ(zOf(castle, "trap"), 8);
}

TEST_F(DressingTest, MissingWorldLayerIsLoggedAndTheRestStillOrdered) {
    // Of the backdrop layers only bg2 is asked for. The missing bg1 must cost no more than a log
    // line, with bg2 still moved to its place.
    const std::string path =
        mapWithLayers(30, {"bg2"}).objectGroup("objects").object(birthPoint()).writeToMemory("map/bare.tmx");
    MapLayer* level = MapLayer::create(4, 1, path, nullptr);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(zOf(level, "bg2"), 1);
    EXPECT_TRUE(logCapture().contains("level 4-1 has no tile layer bg1"));
}

TEST_F(DressingTest, BackdropRowsOfTheWorldAreDrawnTwiceAsLarge) {
    // The row is counted from the bottom and names the one that should be doubled. Rows 2 and 4
    // are both filled, so the other one proves that the scaling is limited to its row.
    struct Case {
        int mapId;
        const char* layer;
        int row;
    };
    for (const Case& c : {Case{1, "bg3", 2}, Case{9, "bg4", 4}, Case{6, "bg5", 4}, Case{3, "bgadd5", 4}}) {
        SCOPED_TRACE(std::to_string(c.mapId) + " " + c.layer);
        const std::string path = engine::testing::TmxBuilder(20, kRows, kTile, kTile)
                                     .tileSet("tiles", 1, "tiles.png", engine::Size(10 * kTile, kTile))
                                     .layer(c.layer, rowsWithTiles(20, {2, 4}))
                                     .layer("floor", groundRows(20))
                                     .objectGroup("objects")
                                     .object(birthPoint())
                                     .writeToMemory("map/rows.tmx");
        MapLayer* level = MapLayer::create(c.mapId, 1, path, nullptr);
        ASSERT_NE(level, nullptr);
        engine::TileLayer* layer = level->getMap()->getLayer(c.layer);
        const int other = c.row == 2 ? 4 : 2;
        // Tiles are looked up from the top, hence the flipped row. Column 7 is as good as another,
        // since the rows are filled across the whole width.
        EXPECT_EQ(layer->getTileAt(Vec2(7, kRows - 1 - c.row))->getScaleX(), 2);
        EXPECT_EQ(layer->getTileAt(Vec2(7, kRows - 1 - other))->getScaleX(), 1);
    }
}

TEST_F(DressingTest, AmbientParticlesFloatOnlyOverTheDawnLevels) {
    // Registered for all the cases, so where particles are absent it is the level's choice and not
    // a missing file.
    engine::testing::ParticlePlistBuilder().duration(-1).addTo("Effect/010.plist");
    for (const auto& [mapId, levelId, expected] :
         std::vector<std::tuple<int, int, bool>>{{1, 2, true}, {5, 4, true}, {1, 3, false}, {9, 1, false}}) {
        MapLayer* level = buildLevel(mapId, levelId);
        ASSERT_NE(level, nullptr);
        // The cast gives null both for a missing child and for a child of another type, so either
        // one counts as no particles.
        auto* particles = dynamic_cast<engine::ParticleSystem*>(level->getMap()->getChildByTag(54));
        ASSERT_EQ(particles != nullptr, expected) << mapId << "-" << levelId;
        if (particles) {
            EXPECT_EQ(particles->getPosition(), Vec2(1024, 400));
            EXPECT_EQ(particles->getLocalZOrder(), 4);
            EXPECT_EQ(particles->getPositionType(), engine::ParticleSystem::PositionType::GROUPED);
        }
    }
}

TEST_F(DressingTest, BackdropOfEachWorld) {
    // All frames get the same known size of 64 by 40, from which the expected scales and positions
    // are worked out.
    for (const char* frame :
         {"m0000.png", "m0034.png", "m0035.png", "m0900.png", "m0100.png", "m0126x4.png", "m0200.png"}) {
        engine::testing::registerSpriteFrame(frame, engine::Size(64, 40));
    }
    engine::testing::ParticlePlistBuilder().duration(-1).addTo("Effect/012.plist");
    // Turns a node into a short label: the frame name for a sprite, "*" for a particle system and
    // "?" for anything else. A whole backdrop can then be compared as one list, in child order.
    auto frameOf = [](engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite ? sprite->getSpriteFrameName()
                      : std::string(dynamic_cast<engine::ParticleSystem*>(node) ? "*" : "?");
    };
    auto framesOf = [&](GroundLayer* ground) {
        std::vector<std::string> frames;
        for (engine::Node* child : ground->getChildren()) {
            frames.push_back(frameOf(child));
        }
        return frames;
    };
    // The scale that stretches a 64 px frame over twice the window width: 4096 / 64 = 64.
    const float wide = 2 * 2048.0f / 64;

    GroundLayer* dawn = GroundLayer::create(1, 1);
    ASSERT_EQ(framesOf(dawn), (std::vector<std::string>{"m0000.png", "*", "m0034.png", "m0035.png"}));
    const auto& dawnChildren = dawn->getChildren();
    EXPECT_EQ(dawnChildren.at(0)->getPosition(), Vec2(1024, 768));
    EXPECT_FLOAT_EQ(dawnChildren.at(0)->getScaleX(), wide);
    EXPECT_FLOAT_EQ(dawnChildren.at(0)->getScaleY(), 1);
    EXPECT_FLOAT_EQ(dawnChildren.at(1)->getScaleX(), 1.3f);
    // Twice 64 × 40: the sun's box is 128 × 80.
    EXPECT_EQ(dawnChildren.at(2)->getPosition(), Vec2(64 + 150, 1536 - 40 + 70));
    // Half the 128 by 80 box puts the centre 64 from the left and 40 below the top; the offsets
    // 150 and 70 then move it to (214, 1566), above the window's upper edge at 1536.
    EXPECT_EQ(dawnChildren.at(3)->getPosition(), dawnChildren.at(2)->getPosition());
    EXPECT_FLOAT_EQ(dawnChildren.at(3)->getScaleX(), 2);

    // World 5 level 6 shares the backdrop of 1-1, while 1-3 in the next check does not: the choice
    // depends on the level within a world too.
    EXPECT_EQ(framesOf(GroundLayer::create(5, 6)), framesOf(dawn));
    EXPECT_EQ(framesOf(GroundLayer::create(1, 3)), (std::vector<std::string>{"m0900.png"}));
    EXPECT_EQ(framesOf(GroundLayer::create(9, 2)), (std::vector<std::string>{"m0900.png"}));
    EXPECT_EQ(framesOf(GroundLayer::create(8, 1)), (std::vector<std::string>{"m0200.png"}));
    EXPECT_EQ(framesOf(GroundLayer::create(10, 8)), (std::vector<std::string>{"m0000.png", "*"}));

    GroundLayer* rock = GroundLayer::create(6, 2);
    ASSERT_EQ(framesOf(rock), (std::vector<std::string>{"m0100.png", "m0126x4.png"}));
    engine::Node* corner = rock->getChildren().at(1);
    // Anchored by its top right corner at the window's top right, the sprite grows inwards when
    // scaled: 64 * 4 makes it 256 px wide, all inside the window.
    EXPECT_EQ(corner->getAnchorPoint(), Vec2(1, 1));
    EXPECT_EQ(corner->getPosition(), Vec2(2048, 1536));
    EXPECT_FLOAT_EQ(corner->getScaleX(), 4);
}

TEST_F(DressingTest, LevelMusicStartsOnEnteringAndLeavesTheVolumeFull) {
    user()->setPlayBgMusic(true);
    user()->setPlayEffectMusic(true);
    auto* audio = engine::AudioEngine::getInstance();
    for (const MusicCase& c : kMusicCases) {
        MapLayer* level = buildLevel(c.mapId, c.levelId);
        ASSERT_NE(level, nullptr);
        // Another track and a low effects volume are set first, so the checks after entering pass
        // only if the level itself changed both.
        audio->playBackgroundMusic("bgm/menu.mp3", true);
        audio->setEffectsVolume(0.2f);
        scene()->addChild(level, 2, 2);
        EXPECT_EQ(audio->getMusicPath(), c.music);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        EXPECT_TRUE(audio->isMusicLooping());
        EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
        EXPECT_EQ(audio->getEffectsVolume(), 1.0f);

        // A music box turned the music down.
        audio->setBackgroundMusicVolume(0.3f);
        // Leaving has to stop the music and also undo the 0.3, or whatever plays next would start
        // quiet.
        level->removeFromParent();
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    }
}

TEST_F(DressingTest, WithMusicOffTheLevelLeavesTheMusicAlone) {
    user()->setPlayBgMusic(false);
    auto* audio = engine::AudioEngine::getInstance();
    audio->playBackgroundMusic("bgm/menu.mp3", true);
    audio->setBackgroundMusicVolume(0.4f);
    // The calls above are the test's own and mention the background music; left in the log, they
    // would fail the loop below.
    audio->clearCallLog();
    MapLayer* level = buildLevel(3, 6);
    ASSERT_NE(level, nullptr);
    scene()->addChild(level, 2, 2);
    level->removeFromParent();
    for (const std::string& call : audio->getCallLog()) {
        // Matching on part of the name covers starting, stopping and volume calls alike, on
        // entering as well as on leaving.
        EXPECT_EQ(call.find("BackgroundMusic"), std::string::npos) << call;
    }
    // The menu track and its volume of 0.4 must come through untouched, without the reset to full
    // that a level with music performs.
    EXPECT_EQ(audio->getMusicPath(), "bgm/menu.mp3");
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.4f);
}
