/*
 * Checks what a TMX object group turns into once its map is loaded: one ValueMap per object,
 * looked up by name or listed in file order. A test describes objects to a TmxBuilder, or puts XML
 * straight into MemoryFiles, then loads the map with TileMap::create and reads the group back. The
 * builder has to be complete before loadGroup, which writes it out and parses it in one go. File y
 * counts down from the top of the map while loaded y counts up from its bottom to the object's
 * lower edge, so the expected values are spelled as 160 minus the file's numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

#include "testing/EngineTest.h"
#include "testing/MemoryFiles.h"
#include "testing/TmxBuilder.h"
#include "tilemap/TileFlags.h"
#include "tilemap/TileMap.h"

namespace {

using engine::Size;
using engine::TileMap;
using engine::TileObjectGroup;
using engine::ValueMap;
using engine::testing::TmxBuilder;

// A map of 10 × 10 tiles of 32 × 16: 160 pixels high.
class TileObjectGroupTest : public engine::testing::EngineTest {
protected:
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a function that returns
    // void. A failed load therefore comes back as null, and the callers stop on their own
    // ASSERT_NE before they touch the group.
    TileObjectGroup* loadGroup(TmxBuilder& builder) {
        map = TileMap::create(builder.writeToMemory("maps/objects.tmx"));
        EXPECT_NE(map, nullptr);
        return map ? map->getObjectGroup("spawns") : nullptr;
    }
    // The builder is handed back with "spawns" as its current group, so objects a test adds next
    // land there. The group property is set here, before any object is added.
    static TmxBuilder mapWithGroup() {
        TmxBuilder builder(10, 10, 32, 16);
        builder.objectGroup("spawns").groupProperty("layer", "enemies");
        return builder;
    }

    // Kept beside the returned group so that a test can also ask the whole map, for instance for
    // its number of groups. Nothing in the fixture deletes it.
    TileMap* map = nullptr;
};

// Covers three shapes of object: one with every plain field, one without a size, and a tile object
// that leaves out its x.
TEST_F(TileObjectGroupTest, ObjectsHaveTheirFieldsWithYUpFromTheMapBottom) {
    TmxBuilder builder = mapWithGroup();
    builder.object({{"id", "7"},
                    {"name", "cat"},
                    {"type", "enemy"},
                    {"x", "40.5"},
                    {"y", "20"},
                    {"width", "16"},
                    {"height", "24"},
                    {"rotation", "45"}});
    // Gives its kind as "class" instead of "type"; it must still turn up under the "type" key.
    builder.object({{"name", "mark"}, {"class", "point"}, {"x", "8"}, {"y", "150"}});
    // The flip flag shares the gid number with the tile id 3, so the loader has to mask it off
    // before it stores the gid.
    builder.object({{"name", "coin"}, {"gid", std::to_string(3u | engine::kTileFlippedHorizontally)}, {"y", "64"}});
    TileObjectGroup* group = loadGroup(builder);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getGroupName(), "spawns");
    EXPECT_EQ(group->getProperty("layer").asString(), "enemies");

    const ValueMap cat = group->getObject("cat");
    EXPECT_EQ(cat.at("name").asString(), "cat");
    EXPECT_EQ(cat.at("type").asString(), "enemy");
    // The type is checked as well as the number, since asFloat also converts texts and would hide
    // an x that was stored as a string.
    EXPECT_EQ(cat.at("x").getType(), engine::Value::Type::FLOAT);
    EXPECT_FLOAT_EQ(cat.at("x").asFloat(), 40.5f);
    // 20 down from the top to the upper edge and 24 more to the lower edge leaves 116 above the
    // bottom of the map.
    EXPECT_FLOAT_EQ(cat.at("y").asFloat(), 160 - 20 - 24);
    EXPECT_FLOAT_EQ(cat.at("width").asFloat(), 16);
    EXPECT_FLOAT_EQ(cat.at("height").asFloat(), 24);
    EXPECT_FLOAT_EQ(cat.at("id").asFloat(), 7);
    EXPECT_FLOAT_EQ(cat.at("rotation").asFloat(), 45);

    // Without a height only the file's y is taken off: 160 - 150 = 10. Width and height are
    // present as 0 even when the file omits them, but id, rotation and gid get no entry at all, so
    // callers must test for those before using at().
    const ValueMap mark = group->getObject("mark");
    EXPECT_EQ(mark.at("type").asString(), "point");
    EXPECT_FLOAT_EQ(mark.at("y").asFloat(), 10);
    EXPECT_FLOAT_EQ(mark.at("width").asFloat(), 0);
    EXPECT_FLOAT_EQ(mark.at("height").asFloat(), 0);
    EXPECT_EQ(mark.count("id"), 0u);
    EXPECT_EQ(mark.count("rotation"), 0u);
    EXPECT_EQ(mark.count("gid"), 0u);

    EXPECT_FLOAT_EQ(group->getObject("coin").at("gid").asFloat(), 3);
    // An x left out of the file still gives an entry, with 0.
    EXPECT_FLOAT_EQ(group->getObject("coin").at("x").asFloat(), 0);
}

// Numbers read as the XML library's own reader took them: after blanks and a plus sign, up to
// the first character that is not part of the number, 0 when there is none.
TEST_F(TileObjectGroupTest, ObjectNumbersAreReadFromTheirLeadingDigits) {
    TmxBuilder builder = mapWithGroup();
    // Each attribute tries another form: a plus sign, a leading blank, a trailing unit, an
    // exponent, a minus sign and a text with no digits.
    builder.object({{"name", "odd"},
                    {"x", "+8"},
                    {"y", " 20"},
                    {"width", "16.75px"},
                    {"height", "1e1"},
                    {"rotation", "-90"},
                    {"id", "none"}});
    TileObjectGroup* group = loadGroup(builder);
    ASSERT_NE(group, nullptr);
    const ValueMap odd = group->getObject("odd");
    EXPECT_FLOAT_EQ(odd.at("x").asFloat(), 8);
    // Both odd spellings meet here: " 20" gives 20 and "1e1" gives a height of 10, so y is 130.
    // Reading only the 1 of "1e1" would give 139.
    EXPECT_FLOAT_EQ(odd.at("y").asFloat(), 160 - 20 - 10);
    EXPECT_FLOAT_EQ(odd.at("width").asFloat(), 16.75f);
    EXPECT_FLOAT_EQ(odd.at("height").asFloat(), 10);
    EXPECT_FLOAT_EQ(odd.at("rotation").asFloat(), -90);
    // An unreadable id is still an entry holding 0, unlike an id that is left out, which has no
    // entry.
    EXPECT_FLOAT_EQ(odd.at("id").asFloat(), 0);
}

// Each text gives the float nearest to it, as the compiler rounds the same literal, whether it is
// a plain decimal or needs the general reader (exponents, many digits).
TEST_F(TileObjectGroupTest, ObjectNumbersAreTheNearestFloats) {
    // Several rows sit where a shortcut goes wrong. 16777217 is one more than 2^24 and has no
    // float of its own, so it becomes 16777216. For 1677721.7, turning the digits into a float
    // first and then dividing by ten would round twice and end at 1677721.625, while the nearest
    // float is 1677721.75. 9.99999999 rounds up to 10.
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"0.1", 0.1f},
        {"-12.25", -12.25f},
        {"123456.789", 123456.789f},
        {"9.99999999", 9.99999999f},
        {"0.3333333333", 0.3333333333f},
        {"0.33333333333", 0.33333333333f},
        {"16777216", 16777216.0f},
        {"16777217", 16777217.0f},
        {"1677721.7", 1677721.7f},
        {"3.4028234", 3.4028234f},
        {".5", 0.5f},
        {"7.", 7.0f},
        {"1.5e2", 150.0f},
        {"-0", -0.0f},
    };
    TmxBuilder builder = mapWithGroup();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The row's index serves as the object's name, which keeps names unique so that the lookup
        // below finds the right row.
        builder.object({{"name", std::to_string(i)}, {"x", cases[i].text}});
    }
    TileObjectGroup* group = loadGroup(builder);
    ASSERT_NE(group, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const float x = group->getObject(std::to_string(i)).at("x").asFloat();
        // Compares exactly on purpose: EXPECT_FLOAT_EQ accepts values up to 4 units in the last
        // place apart and would pass a badly rounded result.
        EXPECT_EQ(x, cases[i].value) << cases[i].text;
        // -0 and 0 compare equal, so only the sign bit shows whether the minus of "-0" survived.
        EXPECT_EQ(std::signbit(x), std::signbit(cases[i].value)) << cases[i].text;
    }
}

TEST_F(TileObjectGroupTest, TileObjectsKeepTheirFlipsAndHiddenObjectsTheirVisibility) {
    TmxBuilder builder = mapWithGroup();
    // Two of the three flags are set, leaving out the vertical one, so a loader that mixed the
    // flags up would fail on this object.
    builder.object({{"name", "mirrored"},
                    {"gid", std::to_string(5u | engine::kTileFlippedHorizontally | engine::kTileFlippedDiagonally)}});
    builder.object({{"name", "upright"}, {"gid", "5"}});
    builder.object({{"name", "hidden"}, {"visible", "0"}});
    builder.object({{"name", "plain"}});
    TileObjectGroup* group = loadGroup(builder);
    ASSERT_NE(group, nullptr);
    const struct {
        const char* name;
        bool horizontally;
        bool vertically;
        bool diagonally;
    } tiles[] = {{"mirrored", true, false, true}, {"upright", false, false, false}};
    // The upright tile is asked for the same three keys, so a tile object must carry them even
    // when they are false.
    for (const auto& tile : tiles) {
        SCOPED_TRACE(tile.name);
        const ValueMap object = group->getObject(tile.name);
        // The same 5 for both tiles: the flags move into their own entries and leave the bare tile
        // id behind.
        EXPECT_FLOAT_EQ(object.at("gid").asFloat(), 5);
        EXPECT_EQ(object.at("flippedHorizontally").asBool(), tile.horizontally);
        EXPECT_EQ(object.at("flippedVertically").asBool(), tile.vertically);
        EXPECT_EQ(object.at("flippedDiagonally").asBool(), tile.diagonally);
    }
    EXPECT_FALSE(group->getObject("hidden").at("visible").asBool());
    // Visibility is recorded when the file states it, and flip entries belong to objects with a
    // gid. A reader has to take an absent "visible" as shown, not as false.
    EXPECT_EQ(group->getObject("plain").count("visible"), 0u);
    EXPECT_EQ(group->getObject("plain").count("flippedHorizontally"), 0u);
}

// The editor keeps a tile object's y at its bottom edge and a rectangle's at its top edge.
TEST_F(TileObjectGroupTest, ATileObjectStandsWhereTheSameRectangleStands) {
    TmxBuilder builder = mapWithGroup();
    // The box's top edge is 40 down and its height 16, so its bottom edge is 56 down. The tile
    // object below gives that 56 directly as its y, which makes the two cover the same place.
    builder.object({{"name", "box"}, {"x", "64"}, {"y", "40"}, {"width", "32"}, {"height", "16"}});
    builder.object({{"name", "tile"}, {"gid", "2"}, {"x", "64"}, {"y", "56"}, {"width", "32"}, {"height", "16"}});
    TileObjectGroup* group = loadGroup(builder);
    ASSERT_NE(group, nullptr);
    const ValueMap box = group->getObject("box");
    const ValueMap tile = group->getObject("tile");
    EXPECT_FLOAT_EQ(box.at("y").asFloat(), 160 - 40 - 16);
    // Both come to 104, but by different sums: 160 - 40 - 16 for the box and 160 - 56 for the
    // tile. Taking the height off the tile as well would put it 16 too low.
    EXPECT_FLOAT_EQ(tile.at("y").asFloat(), box.at("y").asFloat());
    EXPECT_FLOAT_EQ(tile.at("x").asFloat(), box.at("x").asFloat());
    EXPECT_FLOAT_EQ(tile.at("height").asFloat(), 16);
}

TEST_F(TileObjectGroupTest, CustomPropertiesJoinAsTextsAndWinOverAttributes) {
    TmxBuilder builder = mapWithGroup();
    // The custom "id" collides with the attribute of the same name, so the order in which the
    // loader stores the two decides the result: the property has to be written last.
    builder.object({{"id", "7"}, {"name", "door"}, {"x", "1"}, {"y", "2"}})
        .objectProperty("id", "exit")
        .objectProperty("speed", "2.5")
        .objectProperty("target", "level3");
    TileObjectGroup* group = loadGroup(builder);
    ASSERT_NE(group, nullptr);
    const ValueMap door = group->getObject("door");
    EXPECT_EQ(door.at("id").asString(), "exit");
    // Custom values stay texts whatever they look like; the number appears only when asFloat
    // converts it on reading.
    EXPECT_EQ(door.at("speed").getType(), engine::Value::Type::STRING);
    EXPECT_FLOAT_EQ(door.at("speed").asFloat(), 2.5f);
    EXPECT_EQ(door.at("target").asString(), "level3");
}

TEST_F(TileObjectGroupTest, PolylineAndPolygonPointsAreRelativeWithTheFileY) {
    TmxBuilder builder = mapWithGroup();
    // The second point has a negative y, which is where a flipped or shifted y would show. The
    // object itself stands at 64, 32, and neither that nor the map's height may leak into the
    // points.
    builder.object({{"name", "rope"}, {"x", "64"}, {"y", "32"}}).polyline("0,0 32,-16 48.5,8");
    builder.object({{"name", "hill"}, {"x", "0"}, {"y", "0"}}).polygon("0,0 10,0 5,-5");
    TileObjectGroup* group = loadGroup(builder);
    ASSERT_NE(group, nullptr);
    const engine::ValueVector rope = group->getObject("rope").at("polylinePoints").asValueVector();
    // The same numbers as in the text above: -16 stays -16, which points up in the file's terms.
    // Code that draws these points with y up has to negate y itself.
    const float expected[][2] = {{0, 0}, {32, -16}, {48.5f, 8}};
    ASSERT_EQ(rope.size(), 3u);
    for (size_t i = 0; i < rope.size(); ++i) {
        EXPECT_FLOAT_EQ(rope[i].asValueMap().at("x").asFloat(), expected[i][0]);
        EXPECT_FLOAT_EQ(rope[i].asValueMap().at("y").asFloat(), expected[i][1]);
    }
    EXPECT_EQ(group->getObject("hill").at("polygonPoints").asValueVector().size(), 3u);
    // The two kinds of point list have separate keys, and an object has just the key of the shape
    // it contains.
    EXPECT_EQ(group->getObject("hill").count("polylinePoints"), 0u);
}

// An object's children may come in any order; of each kind only the first is read, and a
// property's attributes may come in any order too.
TEST_F(TileObjectGroupTest, AnObjectReadsTheFirstChildOfEachKindInAnyOrder) {
    // Written out as XML because the order and the repeats of the children are what is tested. The
    // second polyline has three points where the first has two, so the point count tells which one
    // was read.
    engine::testing::MemoryFiles::add(
        "maps/children.tmx",
        "<map orientation=\"orthogonal\" width=\"10\" height=\"10\" tilewidth=\"32\" tileheight=\"16\">"
        "<objectgroup name=\"spawns\"><object name=\"vine\" x=\"4\" y=\"8\">"
        "<polyline points=\"0,0 5,5\"/><text>label</text>"
        "<properties><property value=\"rope\" name=\"kind\"/><property name=\"note\">two\nlines</property>"
        "</properties>"
        "<polyline points=\"1,1 2,2 3,3\"/><polygon points=\"0,0 1,0 0,1\"/>"
        "<properties><property name=\"kind\" value=\"later\"/><property name=\"extra\" value=\"1\"/></properties>"
        "</object></objectgroup></map>");
    map = TileMap::create("maps/children.tmx");
    ASSERT_NE(map, nullptr);
    const ValueMap vine = map->getObjectGroup("spawns")->getObject("vine");
    EXPECT_EQ(vine.at("polylinePoints").asValueVector().size(), 2u);
    EXPECT_EQ(vine.at("polygonPoints").asValueVector().size(), 3u);
    // "rope" shows two things at once: the property was read although its value attribute comes
    // before its name, and the later properties block did not overwrite it.
    EXPECT_EQ(vine.at("kind").asString(), "rope");
    // This property has no value attribute; its text content is used instead, line break included.
    EXPECT_EQ(vine.at("note").asString(), "two\nlines");
    // The second properties block is skipped as a whole, not merged, so even a name that is new in
    // it never arrives.
    EXPECT_EQ(vine.count("extra"), 0u);
    EXPECT_FLOAT_EQ(vine.at("x").asFloat(), 4);
}

// A group's first properties count wherever they stand among its objects, and every object is
// read whatever children stand between them.
TEST_F(TileObjectGroupTest, AGroupReadsItsFirstPropertiesAndEveryObjectInAnyOrder) {
    // The group's own properties come after the first object, and object b has properties too. The
    // loader must keep the two levels apart and must not stop at the unknown note element.
    engine::testing::MemoryFiles::add(
        "maps/group.tmx",
        "<map orientation=\"orthogonal\" width=\"10\" height=\"10\" tilewidth=\"32\" tileheight=\"16\">"
        "<objectgroup name=\"spawns\"><object name=\"a\" x=\"1\"/>"
        "<properties><property name=\"layer\" value=\"enemies\"/></properties>"
        "<object name=\"b\"><properties><property name=\"hp\" value=\"3\"/></properties></object><note/>"
        "<properties><property name=\"layer\" value=\"later\"/><property name=\"extra\" value=\"1\"/></properties>"
        "<object name=\"c\" x=\"5\"/></objectgroup></map>");
    map = TileMap::create("maps/group.tmx");
    ASSERT_NE(map, nullptr);
    TileObjectGroup* group = map->getObjectGroup("spawns");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getProperty("layer").asString(), "enemies");
    // The later block is not merged in, and asking for a property the group does not have gives a
    // null value.
    EXPECT_TRUE(group->getProperty("extra").isNull());
    const engine::ValueVector objects = group->getObjects();
    ASSERT_EQ(objects.size(), 3u);
    const char* const names[] = {"a", "b", "c"};
    for (size_t i = 0; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i].asValueMap().at("name").asString(), names[i]);
    }
    // b's property ends up on b, as a text.
    EXPECT_EQ(group->getObject("b").at("hp").asString(), "3");
    EXPECT_FLOAT_EQ(group->getObject("c").at("x").asFloat(), 5);
}

// Names need not be unique. Lookup by name reaches just the first of several, so code that wants
// every "a" has to walk getObjects().
TEST_F(TileObjectGroupTest, ObjectsComeInFileOrderAsACopyAndLookupTakesTheFirst) {
    TmxBuilder builder = mapWithGroup();
    builder.object({{"name", "a"}, {"x", "1"}});
    builder.object({{"name", "b"}});
    builder.object({{"name", "a"}, {"x", "3"}});
    // A second group, without objects, must not disturb "spawns" and must still be listed by the
    // map.
    builder.objectGroup("empty");
    TileObjectGroup* group = loadGroup(builder);
    ASSERT_NE(group, nullptr);
    engine::ValueVector objects = group->getObjects();
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[1].asValueMap().at("name").asString(), "b");
    // Clearing the returned vector must leave the group as it was, which the next line shows by
    // asking again.
    objects.clear();
    EXPECT_EQ(group->getObjects().size(), 3u);
    EXPECT_FLOAT_EQ(group->getObject("a").at("x").asFloat(), 1);
    // An unknown name gives an empty map, so callers can test empty() instead of handling an
    // error.
    EXPECT_TRUE(group->getObject("nobody").empty());
    ASSERT_EQ(map->getObjectGroups().size(), 2u);
    EXPECT_TRUE(map->getObjectGroup("empty")->getObjects().empty());
}

}  // namespace
