/*
 * Checks the loading of tile maps from TMX text: layer data in its encodings, sizes, properties,
 * tile sets with their images, groups, objects, and the refusal of maps that cannot be used. A
 * test puts the map, and whatever tile set files or image headers it needs, into the in-memory
 * files, then calls TileMap::create and looks at the layers, the texture cache or the log. The
 * files have to be in place before that call. Problems with a tile set's image leave the map
 * usable with a log line, while broken layer data gives null.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/Base64.h"
#include "nodes/Sprite.h"
#include "resources/Texture.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "testing/EngineTest.h"
#include "testing/LogCapture.h"
#include "testing/MemoryFiles.h"
#include "testing/RegisterResources.h"
#include "testing/TmxBuilder.h"
#include "tilemap/TileMap.h"

namespace {

using engine::Size;
using engine::TileMap;
using engine::Vec2;
using engine::testing::LogCapture;
using engine::testing::MemoryFiles;
using engine::testing::TmxBuilder;
using Encoding = TmxBuilder::Encoding;

// The folder matters: references in the map resolve against it, so "tiles.png" is looked up as
// "maps/tiles.png".
const char kMapPath[] = "maps/test.tmx";
// Six cells, two of them empty. At four bytes an id this makes the 24 bytes and 6 tiles that the
// error messages further down expect.
const TmxBuilder::Rows kRows = {{1, 2, 0}, {3, 0, 4}};

// A 3 by 2 map with one tile set and no layers. It is returned by value, so a test can chain its
// own layers and attributes onto it without touching another test's map.
TmxBuilder smallMap() {
    TmxBuilder builder(3, 2, 32, 16);
    builder.tileSet("terrain", 1, "tiles.png", Size(128, 64));
    return builder;
}

class TileMapLoadTest : public engine::testing::EngineTest {
protected:
    TileMap* load(const TmxBuilder& builder) { return TileMap::create(builder.writeToMemory(kMapPath)); }
};

TEST_F(TileMapLoadTest, EveryLayerEncodingGivesTheSameTiles) {
    const struct {
        const char* name;
        Encoding encoding;
    } cases[] = {{"xml", Encoding::XML},
                 {"csv", Encoding::CSV},
                 {"base64", Encoding::BASE64},
                 {"base64 zlib", Encoding::BASE64_ZLIB},
                 {"base64 gzip", Encoding::BASE64_GZIP}};
    for (const auto& c : cases) {
        // Each round writes to the same path, so the map must be read afresh and not be kept from
        // the round before.
        TileMap* map = load(smallMap().layer("ground", kRows, c.encoding));
        ASSERT_NE(map, nullptr) << c.name;
        auto* layer = map->getLayer("ground");
        ASSERT_NE(layer, nullptr) << c.name;
        for (size_t row = 0; row < kRows.size(); ++row) {
            for (size_t column = 0; column < kRows[row].size(); ++column) {
                // Vec2 takes the column first, while kRows is indexed by row first.
                EXPECT_EQ(layer->getTileGIDAt(Vec2(column, row)), kRows[row][column])
                    << c.name << " at " << column << "," << row;
            }
        }
    }
}

// Blanks as the C locale has them; a blank beyond ASCII is refused with the bad separators.
TEST_F(TileMapLoadTest, CsvNumbersMaySitAmongAnyBlanks) {
    // Blanks stand before and after the numbers, and after the last one as well; what remains is
    // 1,2,0,3,0,4, the same tiles as kRows.
    TileMap* map = load(smallMap().rawLayer("ground", 3, 2, {{"encoding", "csv"}}, " 1,\t2 ,\n0,\v3,\f0 ,\r4\r\n"));
    ASSERT_NE(map, nullptr);
    for (size_t row = 0; row < kRows.size(); ++row) {
        for (size_t column = 0; column < kRows[row].size(); ++column) {
            EXPECT_EQ(map->getLayer("ground")->getTileGIDAt(Vec2(column, row)), kRows[row][column])
                << column << "," << row;
        }
    }
}

TEST_F(TileMapLoadTest, MapHasItsSizesPropertiesAndTileSets) {
    // Property calls attach to what was added last: "kind" to the tile set and "solid" to the
    // layer, as the checks below confirm.
    TileMap* map = load(smallMap()
                            .tileSetProperty("kind", "rock")
                            .mapProperty("music", "forest.mp3")
                            .mapProperty("gravity", "9.5")
                            .layer("ground", kRows)
                            .layerProperty("solid", "true"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), Size(3, 2));
    EXPECT_EQ(map->getTileSize(), Size(32, 16));
    // 3 columns of 32 by 2 rows of 16.
    EXPECT_EQ(map->getContentSize(), Size(96, 32));
    EXPECT_EQ(map->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(map->getProperty("music").asString(), "forest.mp3");
    // The file holds text; the value turns it into a number or a bool when asked.
    EXPECT_FLOAT_EQ(map->getProperties().at("gravity").asFloat(), 9.5f);
    EXPECT_TRUE(map->getLayer("ground")->getProperty("solid").asBool());
    ASSERT_EQ(map->getTileSets().size(), 1u);
    EXPECT_EQ(map->getTileSets()[0].name, "terrain");
    EXPECT_EQ(map->getTileSets()[0].properties.at("kind").asString(), "rock");
    // An unknown name gives null for layers and object groups alike.
    EXPECT_EQ(map->getLayer("sky"), nullptr);
    EXPECT_EQ(map->getObjectGroup("sky"), nullptr);
}

TEST_F(TileMapLoadTest, TileSetImagesEnterTheCacheBesideTheMapWithTheirFileSize) {
    // The second image lies outside the map's folder: "maps/" with "../images/props.png" folds to
    // "images/props.png", and that resolved path is its key in the cache.
    TileMap* map = load(smallMap().tileSet("props", 9, "../images/props.png", Size(64, 32)).layer("ground", kRows));
    ASSERT_NE(map, nullptr);
    auto* cache = engine::Director::getInstance()->getTextureCache();
    engine::Texture* terrain = cache->getTextureForKey("maps/tiles.png");
    engine::Texture* props = cache->getTextureForKey("images/props.png");
    ASSERT_NE(terrain, nullptr);
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(terrain->getContentSize(), Size(128, 64));
    EXPECT_EQ(props->getContentSize(), Size(64, 32));
    // The tile's sprite shares the cached texture and does not load one of its own.
    EXPECT_EQ(map->getLayer("ground")->getTileAt(Vec2(0, 0))->getTexture(), terrain);
}

TEST_F(TileMapLoadTest, ATileSetImageWithoutASizeIsMeasuredFromItsHeader) {
    // The tile set below gives no width or height for its image, so the 96 by 48 must come from
    // these header bytes.
    MemoryFiles::add("maps/plain.png", engine::testing::pngHeaderBytes(96, 48));
    const std::string tileSet =
        "<tileset firstgid=\"1\" name=\"plain\" tilewidth=\"32\" tileheight=\"16\">"
        "<image source=\"plain.png\"/></tileset>";
    MemoryFiles::add(kMapPath,
                     "<map orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"32\" "
                     "tileheight=\"16\">" +
                         tileSet +
                         "<layer name=\"ground\" width=\"3\" height=\"2\"><data encoding=\"csv\">"
                         "1,2,3,4,5,6</data></layer></map>");
    TileMap* map = TileMap::create(kMapPath);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getTileSets()[0].imageSize, Size(96, 48));
    // 96 / 32 = 3, with no margin or spacing.
    EXPECT_EQ(map->getTileSets()[0].getColumnCount(), 3);
    // Cell (1, 1) holds id 5, the fifth tile of the set: with 3 columns it is in the second column
    // of the second row, at (32, 16).
    engine::Sprite* fifth = map->getLayer("ground")->getTileAt(Vec2(1, 1));
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->getTextureRect(), engine::Rect(32, 16, 32, 16));

    // Captures the messages of the two loads that follow.
    LogCapture log;
    const std::string sized =
        "<tileset firstgid=\"1\" name=\"gone\" tilewidth=\"32\" tileheight=\"16\">"
        "<image source=\"gone.png\" width=\"96\" height=\"48\"/></tileset>";
    // Here the size is given but the image file is absent. The map still loads, and the log names
    // the resolved path.
    MemoryFiles::add("maps/gone.tmx",
                     "<map orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"32\" "
                     "tileheight=\"16\">" +
                         sized + "</map>");
    EXPECT_NE(TileMap::create("maps/gone.tmx"), nullptr);
    EXPECT_TRUE(log.contains("tile set 'gone' image maps/gone.png not found"));
    // With neither a size in the tile set nor an image file to measure, the size stays unknown;
    // even that is logged and does not stop the map from loading.
    MemoryFiles::add("maps/lost.tmx",
                     TmxBuilder(3, 2, 32, 16).externalTileSet(1, "lost.tsx").layer("ground", kRows).toXml());
    MemoryFiles::add("maps/lost.tsx",
                     "<tileset name=\"lost\" tilewidth=\"32\" tileheight=\"16\">"
                     "<image source=\"missing.png\"/></tileset>");
    EXPECT_NE(TileMap::create("maps/lost.tmx"), nullptr);
    EXPECT_TRUE(log.contains("tile set 'lost' image maps/missing.png is unknown"));
}

TEST_F(TileMapLoadTest, WhatTheMapHoldsBeyondTheReadPartsIsNamedInOneLine) {
    // Written as raw XML so that it can hold many features the loader skips, among them a second
    // tile set made of single pictures.
    const std::string tileSet =
        "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"16\">"
        "<tileoffset x=\"0\" y=\"4\"/><image source=\"t.png\" trans=\"ff00ff\" width=\"64\" height=\"32\"/>"
        "<tile id=\"0\"><properties><property name=\"solid\" value=\"1\"/></properties>"
        "<animation><frame tileid=\"1\" duration=\"100\"/></animation>"
        "<objectgroup><object x=\"0\" y=\"0\" width=\"4\" height=\"4\"/></objectgroup></tile>"
        "<wangsets><wangset name=\"w\" type=\"corner\" tile=\"-1\"/></wangsets></tileset>"
        "<tileset firstgid=\"100\" name=\"pictures\" tilewidth=\"32\" tileheight=\"16\">"
        "<tile id=\"0\"><image source=\"tree.png\" width=\"32\" height=\"64\"/></tile></tileset>";
    const std::string layers =
        "<layer name=\"ground\" width=\"3\" height=\"2\" parallaxx=\"0.5\" tintcolor=\"#ff0000\">"
        "<data encoding=\"csv\">1,2,0,3,0,4</data></layer>"
        "<imagelayer name=\"sky\"><image source=\"sky.png\"/></imagelayer>"
        "<objectgroup name=\"spawns\" offsetx=\"10\">"
        "<object name=\"a\" template=\"enemy.tx\" x=\"1\" y=\"2\"/>"
        "<object name=\"b\" x=\"1\" y=\"2\" width=\"9\" height=\"9\"><text>hello</text></object>"
        "<object name=\"c\" x=\"1\" y=\"2\" width=\"9\" height=\"9\"><ellipse/></object></objectgroup>";
    MemoryFiles::add(kMapPath,
                     "<map orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"32\" "
                     "tileheight=\"16\">" +
                         tileSet + layers + "</map>");
    // Gives the tile set's image a file, so that no message about a missing image joins the one
    // line expected below.
    MemoryFiles::add("maps/t.png", engine::testing::pngHeaderBytes(64, 32));
    LogCapture log;
    TileMap* map = TileMap::create(kMapPath);
    ASSERT_NE(map, nullptr);
    // The objects are kept although their template, text and ellipse are not read.
    EXPECT_EQ(map->getObjectGroup("spawns")->getObjects().size(), 3u);
    const auto lines = log.lines();
    // The skipped features are gathered into one line for the whole map, not logged one by one.
    ASSERT_EQ(lines.size(), 1u);
    for (const char* feature :
         {"not read:", "tile offsets", "per-tile properties", "tile animations", "tile collision shapes",
          "terrain and Wang sets", "image-collection tile sets", "layer parallax factors", "layer tint colours",
          "image layers", "object group offsets", "object templates", "text objects", "ellipse shapes",
          "tile set image colour keys (trans)"}) {
        EXPECT_NE(lines[0].find(feature), std::string::npos) << feature << " in " << lines[0];
    }
    EXPECT_NE(lines[0].find(kMapPath), std::string::npos);

    // The counterpart: a map without such features logs nothing, so the line above does not come
    // with every load.
    log.clear();
    ASSERT_NE(load(smallMap().layer("ground", kRows)), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TileMapLoadTest, AnImageAlreadyInTheCacheIsUsedAsItIs) {
    // Registered under the resolved path before the map is loaded, and with another size than the
    // 128 by 64 that the tile set states, so the two can be told apart.
    engine::Texture* loaded = engine::testing::registerImage("maps/tiles.png", Size(256, 256));
    TileMap* map = load(smallMap().layer("ground", kRows));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getLayer("ground")->getTileAt(Vec2(0, 0))->getTexture(), loaded);
    // Loading the map has not resized the texture to the tile set's figures.
    EXPECT_EQ(loaded->getContentSize(), Size(256, 256));
}

TEST_F(TileMapLoadTest, ExternalTileSetLoadsBesideTheMap) {
    // The image path is relative to the .tsx file and not to the map: from "maps/sets/" two steps
    // up lead to "art/terrain.png", while from "maps/" they would lead outside.
    MemoryFiles::add("maps/sets/terrain.tsx",
                     TmxBuilder::tileSetXml("terrain", Size(32, 16), "../../art/terrain.png", Size(64, 32)));
    TileMap* map = load(TmxBuilder(3, 2, 32, 16).externalTileSet(1, "sets/terrain.tsx").layer("ground", kRows));
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getTileSets().size(), 1u);
    // The first id is given by the map's reference; the tile set file itself is not asked for it.
    EXPECT_EQ(map->getTileSets()[0].firstGid, 1u);
    EXPECT_EQ(map->getTileSets()[0].imagePath, "art/terrain.png");
    engine::Sprite* tile = map->getLayer("ground")->getTileAt(Vec2(0, 1));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getTexture()->getPath(), "art/terrain.png");
    // Tile 3 of a 2-column image: first column, second row.
    EXPECT_EQ(tile->getTextureRect().origin, Vec2(0, 16));
}

TEST_F(TileMapLoadTest, GroupLayersPassTheirOffsetOpacityAndVisibilityOn) {
    // The groups are nested: "hidden" lies inside "decor", and both are closed before "front" is
    // added.
    TileMap* map = load(smallMap()
                            .layer("back", kRows)
                            .groupLayer("decor", {{"offsetx", "10"}, {"offsety", "4"}, {"opacity", "0.5"}})
                            .layer("vines", kRows, Encoding::CSV, {{"offsetx", "1"}, {"opacity", "0.5"}})
                            .groupLayer("hidden", {{"visible", "0"}})
                            .layer("secret", kRows)
                            .endGroupLayer()
                            .endGroupLayer()
                            .layer("front", kRows));
    ASSERT_NE(map, nullptr);
    auto* vines = map->getLayer("vines");
    ASSERT_NE(vines, nullptr);
    // Groups add no level of their own. The layers are numbered through in file order: "back" 0,
    // "vines" 1, "secret" 2, "front" 3.
    EXPECT_EQ(vines->getLocalZOrder(), 1);
    // Offsets add up and y is turned over: x = 10 + 1, y = -(4 + 0).
    EXPECT_EQ(vines->getPosition(), Vec2(11, -4));
    // Opacities multiply: 0.5 * 0.5 * 255 = 63.75, rounded to 64.
    EXPECT_EQ(vines->getOpacity(), 64);
    // "secret" has no visible attribute of its own; it is hidden by its group.
    EXPECT_FALSE(map->getLayer("secret")->isVisible());
    EXPECT_EQ(map->getLayer("front")->getLocalZOrder(), 3);
}

// The shape the Tiled editor itself writes.
const char kTiledMap[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" width="4" height="3" tilewidth="32" tileheight="32" infinite="0" nextlayerid="4" nextobjectid="3">
 <properties>
  <property name="music" value="forest.mp3"/>
 </properties>
 <tileset firstgid="1" name="terrain" tilewidth="32" tileheight="32" tilecount="8" columns="4">
  <image source="../images/terrain.png" width="128" height="64"/>
 </tileset>
 <layer id="1" name="ground" width="4" height="3">
  <data encoding="csv">
0,0,0,0,
0,5,6,0,
1,2,2,3
</data>
 </layer>
 <layer id="2" name="deco" width="4" height="3" opacity="0.5">
  <data encoding="base64" compression="zlib">
   eNpjZEAAFiBmZcAPAAGQAAs=
  </data>
 </layer>
 <objectgroup id="3" name="spawns">
  <object id="1" name="hero" type="player" x="40" y="60" width="16" height="24">
   <properties>
    <property name="lives" type="int" value="3"/>
   </properties>
  </object>
  <object id="2" name="rope" x="64" y="32">
   <polyline points="0,0 32,-16"/>
  </object>
 </objectgroup>
</map>
)";

// Loads text laid out with indents and line breaks, and with attributes such as ids and version
// numbers that the builder's maps need not have.
TEST_F(TileMapLoadTest, LoadsAMapAsTheEditorWritesIt) {
    MemoryFiles::add("maps/forest.tmx", kTiledMap);
    TileMap* map = TileMap::create("maps/forest.tmx");
    ASSERT_NE(map, nullptr);
    // 4 columns by 3 rows of 32 by 32 tiles.
    EXPECT_EQ(map->getContentSize(), Size(128, 96));
    EXPECT_EQ(map->getProperty("music").asString(), "forest.mp3");
    auto* ground = map->getLayer("ground");
    ASSERT_NE(ground, nullptr);
    // The CSV rows run from the top, so row 2 is the last line, "1,2,2,3", and its first number is
    // 1.
    EXPECT_EQ(ground->getTileGIDAt(Vec2(0, 2)), 1u);
    EXPECT_EQ(ground->getTileGIDAt(Vec2(2, 1)), 6u);
    EXPECT_EQ(ground->getTileGIDAt(Vec2(3, 0)), 0u);
    auto* deco = map->getLayer("deco");
    ASSERT_NE(deco, nullptr);
    EXPECT_EQ(deco->getOpacity(), 128);
    // The packed text stands on an indented line of its own, so the blanks around it must be
    // skipped before decoding.
    EXPECT_EQ(deco->getTileGIDAt(Vec2(0, 0)), 1u);
    EXPECT_EQ(deco->getTileGIDAt(Vec2(3, 0)), 4u);
    EXPECT_EQ(deco->getTileGIDAt(Vec2(0, 1)), 5u);
    EXPECT_NE(engine::Director::getInstance()->getTextureCache()->getTextureForKey("images/terrain.png"), nullptr);
    auto* spawns = map->getObjectGroup("spawns");
    ASSERT_NE(spawns, nullptr);
    const engine::ValueMap hero = spawns->getObject("hero");
    EXPECT_EQ(hero.at("type").asString(), "player");
    // The file measures 60 down to the object's top. Its bottom edge is 60 + 24 = 84 down, which
    // is 12 up from the bottom of a map 96 high.
    EXPECT_FLOAT_EQ(hero.at("y").asFloat(), 96 - 60 - 24);
    // An object's custom properties lie in the same map as its own attributes.
    EXPECT_EQ(hero.at("lives").asInt(), 3);
    const engine::ValueVector rope = spawns->getObject("rope").at("polylinePoints").asValueVector();
    ASSERT_EQ(rope.size(), 2u);
    // Points keep the sign they have in the file, where y points down; only the object's own
    // position is turned over.
    EXPECT_FLOAT_EQ(rope[1].asValueMap().at("y").asFloat(), -16);
}

std::string base64Of(const std::vector<unsigned char>& bytes) { return engine::Base64::encode(bytes); }

// Packs ids the way a layer with base64 and zlib holds them. With rows of another size it gives a
// sound stream of the wrong length, which lets the length checks be reached.
std::string zlibOfGids(const TmxBuilder::Rows& rows) {
    return base64Of(TmxBuilder::compress(TmxBuilder::gidBytes(rows), Encoding::BASE64_ZLIB));
}

// Each case writes one unusable map and names a part of the message it must cause. Loading has to
// give null and log exactly one line, so that a failure is reported once and not again by each
// caller on the way up.
TEST_F(TileMapLoadTest, UnusableMapsGiveNullAndOneLogLine) {
    const TmxBuilder::Attributes zlib = {{"encoding", "base64"}, {"compression", "zlib"}};
    std::vector<unsigned char> truncated = TmxBuilder::compress(TmxBuilder::gidBytes(kRows), Encoding::BASE64_ZLIB);
    // Six bytes take away the four-byte checksum at the stream's end and two bytes of packed data.
    truncated.resize(truncated.size() - 6);
    const struct {
        const char* name;
        const char* message;
        // Puts the case's files in place. It runs inside the loop below, while the locals that
        // some cases capture by reference still exist.
        std::function<void()> write;
    } cases[] = {
        {"missing file", "not found", [] {}},
        {"malformed XML", "malformed XML",
         [] { MemoryFiles::add(kMapPath, "<map orientation=\"orthogonal\"><layer"); }},
        {"empty file", "malformed XML", [] { MemoryFiles::add(kMapPath, ""); }},
        {"not a map", "not <map>", [] { MemoryFiles::add(kMapPath, "<tileset/>"); }},
        {"isometric", "orientation 'isometric'",
         [] { smallMap().mapAttribute("orientation", "isometric").writeToMemory(kMapPath); }},
        {"infinite", "infinite", [] { smallMap().mapAttribute("infinite", "1").writeToMemory(kMapPath); }},
        {"no tile size", "positive width", [] { smallMap().mapAttribute("tilewidth", "0").writeToMemory(kMapPath); }},
        {"unknown encoding", "unknown layer encoding 'base32'",
         [] {
             // An encoding that is not known is refused by name, before its text is looked at as
             // tiles.
             smallMap().rawLayer("ground", 3, 2, {{"encoding", "base32"}}, "AAAA").writeToMemory(kMapPath);
         }},
        {"unknown compression", "compression 'zstd'",
         [] {
             // "AAAA" is valid base64, so the compression's name is what this case is refused for.
             smallMap()
                 .rawLayer("ground", 3, 2, {{"encoding", "base64"}, {"compression", "zstd"}}, "AAAA")
                 .writeToMemory(kMapPath);
         }},
        {"bad base64", "bad base64",
         [] {
             // '@' is outside the base64 alphabet.
             smallMap().rawLayer("ground", 3, 2, {{"encoding", "base64"}}, "AAAA@AAA").writeToMemory(kMapPath);
         }},
        {"truncated zlib", "truncated",
         [&] { smallMap().rawLayer("ground", 3, 2, zlib, base64Of(truncated)).writeToMemory(kMapPath); }},
        {"corrupt zlib", "corrupt",
         [&] {
             // The ids are encoded without being packed: the base64 is good, but the bytes under
             // it are no zlib stream.
             smallMap().rawLayer("ground", 3, 2, zlib, base64Of(TmxBuilder::gidBytes(kRows))).writeToMemory(kMapPath);
         }},
        {"zlib longer than the layer", "larger than expected",
         [&] {
             // Eight ids unpack to 32 bytes where the layer has room for 24, so unpacking stops at
             // the limit.
             smallMap()
                 .rawLayer("ground", 3, 2, zlib, zlibOfGids({{1, 2, 3, 4}, {5, 6, 7, 8}}))
                 .writeToMemory(kMapPath);
         }},
        {"zlib shorter than the layer", "expected 24",
         [&] {
             // A whole and valid stream, but its three ids make 12 bytes instead of 24.
             smallMap().rawLayer("ground", 3, 2, zlib, zlibOfGids({{1, 2, 3}})).writeToMemory(kMapPath);
         }},
        {"base64 shorter than the layer", "expected 24",
         [] {
             // Five ids make 20 bytes; the length is checked for data without compression as well.
             smallMap()
                 .rawLayer("ground", 3, 2, {{"encoding", "base64"}}, base64Of(TmxBuilder::gidBytes({{1, 2, 3, 4, 5}})))
                 .writeToMemory(kMapPath);
         }},
        {"csv shorter than the layer", "expected 6",
         [] {
             // One number short: the missing tile is not filled in as empty.
             smallMap().rawLayer("ground", 3, 2, {{"encoding", "csv"}}, "1,2,3,4,5").writeToMemory(kMapPath);
         }},
        {"csv longer than the layer", "more than 6",
         [] {
             // The seventh number is refused and not dropped.
             smallMap().rawLayer("ground", 3, 2, {{"encoding", "csv"}}, "1,2,3,4,5,6,7").writeToMemory(kMapPath);
         }},
        {"csv with a bad number", "bad number",
         [] {
             smallMap().rawLayer("ground", 3, 2, {{"encoding", "csv"}}, "1,2,x,4,5,6").writeToMemory(kMapPath);
         }},
        {"csv with a blank beyond ASCII", "bad separator",
         [] {
             // The two bytes after the 3 are a no-break space in UTF-8, which does not count as a
             // blank here.
             smallMap().rawLayer("ground", 3, 2, {{"encoding", "csv"}}, "1,2,3\xC2\xA0,4,5,6").writeToMemory(kMapPath);
         }},
        {"csv gid too large", "bad number",
         [] {
             // 4294967296 is 2 to the power of 32, one more than a 32-bit id can hold; wrapped
             // round it would pass for an empty cell.
             smallMap().rawLayer("ground", 3, 2, {{"encoding", "csv"}}, "1,2,3,4,5,4294967296").writeToMemory(kMapPath);
         }},
        {"xml tiles short", "expected 6",
         [] {
             // One row of tiles, with the height set to 2 by hand, so the element promises six
             // tiles and holds three.
             smallMap().layer("ground", {{1, 2, 3}}, Encoding::XML, {{"height", "2"}}).writeToMemory(kMapPath);
         }},
        {"layer too large", "more than",
         [] {
             // 100000 * 100000 is ten thousand million cells, more than 32 bits can count. The
             // message must speak of the size and not of the numbers missing from the text.
             smallMap().rawLayer("ground", 100000, 100000, {{"encoding", "csv"}}, "1").writeToMemory(kMapPath);
         }},
        {"missing tile set file", "gone.tsx not found",
         [] { TmxBuilder(3, 2, 32, 16).externalTileSet(1, "gone.tsx").writeToMemory(kMapPath); }},
        {"bad polyline", "bad point list",
         [] {
             // The second point has an x but no y. One bad object makes the whole map unusable.
             smallMap().objectGroup("g").object({{"name", "p"}}).polyline("0,0 32").writeToMemory(kMapPath);
         }},
    };
    for (const auto& c : cases) {
        // Each case must see nothing but the files it writes and the lines it causes; a map left
        // at the same path would otherwise be found by a case that writes none.
        MemoryFiles::clear();
        logCapture().clear();
        c.write();
        EXPECT_EQ(TileMap::create(kMapPath), nullptr) << c.name;
        const auto lines = logCapture().lines();
        EXPECT_EQ(lines.size(), 1u) << c.name;
        // The message prints the logged line, if there is one, so that a failure shows what was
        // said instead.
        EXPECT_TRUE(logCapture().contains(c.message)) << c.name << ": " << (lines.empty() ? "" : lines[0]);
    }
}

}  // namespace
