/*
 * Checks that skeleton JSON and atlas text become the expected data, and that broken input gives
 * null and a log line. Valid input comes from a builder or from export texts held here; JSON goes
 * through in-memory files and the fixture's read, while atlas text is mostly parsed directly. An
 * atlas has to be loaded first, since the reader looks up region attachments in it. The log
 * capture is shared within a test, so failure cases compare line counts before and after each
 * load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "skeleton/SkeletonAtlas.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJsonReader.h"
#include "testing/AtlasBuilder.h"
#include "testing/EngineTest.h"
#include "testing/MemoryFiles.h"
#include "testing/SkeletonBuilder.h"

namespace engine {
namespace {

using testing::AtlasBuilder;
using testing::BoneSetup;
using testing::SkeletonBuilder;

// Holds the reader's reference to what it read and drops it at the end of the scope.
struct ReleaseData {
    void operator()(SkeletonData* data) const { data->release(); }
};
using ReadData = std::unique_ptr<SkeletonData, ReleaseData>;

class SkeletonJsonReaderTest : public testing::EngineTest {
protected:
    // Each call uses a new reader, so neither the scale nor an error carries over from an earlier
    // read. The atlas is only borrowed.
    ReadData read(const std::string& jsonPath, const SkeletonAtlas* atlas, float scale = 1) {
        SkeletonJsonReader reader(atlas);
        reader.setScale(scale);
        ReadData data(reader.readFile(jsonPath));
        // Copied out because the reader is gone when this returns, while the tests look at the
        // error afterwards.
        _error = reader.getError();
        return data;
    }

    size_t logLines() { return logCapture().lines().size(); }
    const std::string& error() const { return _error; }

private:
    std::string _error;
};

// Starts inside out, so the first vertex sets all four sides. With no vertices it stays that way,
// minimum above maximum.
struct Bounds {
    float minX = 1e9f;
    float minY = 1e9f;
    float maxX = -1e9f;
    float maxY = -1e9f;
};

Bounds boundsOf(const std::vector<float>& vertices) {
    Bounds b;
    // Vertices are x and y in turn. The bound i + 1 leaves out a last x that has no y.
    for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
        b.minX = std::min(b.minX, vertices[i]);
        b.maxX = std::max(b.maxX, vertices[i]);
        b.minY = std::min(b.minY, vertices[i + 1]);
        b.maxY = std::max(b.maxY, vertices[i + 1]);
    }
    return b;
}

TEST_F(SkeletonJsonReaderTest, BuiltSkeletonKeepsNamesDurationsEventsAndScale) {
    BoneSetup arm;
    arm.x = 10;
    arm.y = 4;
    arm.length = 20;
    arm.rotation = 30;
    // Timeline and key calls belong to the animation named last before them: the rotation and the
    // first event key go to "walk", the translation and the second event key to "jump".
    SkeletonBuilder builder;
    builder.bone("root")
        .bone("arm", "root", arm)
        .slot("body", "root", "body")
        .region("body", "body", 20, 10, 1, 2)
        .event("hit", 3, 0.5f, "pow")
        .animation("walk")
        .rotate("arm", 0, 0)
        .rotate("arm", 1.5f, 90)
        .eventKey(0.75f, "hit")
        .animation("jump")
        .translate("root", 0.25f, 0, 8)
        .eventKey(0.5f, "hit", 7, 1.5f, "bam");
    builder.writeToMemory("hero.json");
    // Made from the same builder, so it contains the region "body" that the skin asks for. It is
    // declared before the data and therefore destroyed after it.
    std::unique_ptr<SkeletonAtlas> atlas(SkeletonAtlas::loadFromText(builder.atlas().toText()));
    ASSERT_TRUE(atlas);

    // Everything below is read at scale 2, while the builder was given unscaled values.
    ReadData data = read("hero.json", atlas.get(), 2);
    ASSERT_TRUE(data) << error();

    ASSERT_EQ(data->getAnimations().size(), 2u);
    const SkeletonAnimation* walk = data->findAnimation("walk");
    const SkeletonAnimation* jump = data->findAnimation("jump");
    ASSERT_TRUE(walk && jump);
    // The duration is the latest key time: the rotation key at 1.5 comes after the event key at
    // 0.75.
    EXPECT_FLOAT_EQ(walk->getDuration(), 1.5f);
    // The event key is jump's last key, later than its translation.
    EXPECT_FLOAT_EQ(jump->getDuration(), 0.5f);
    EXPECT_EQ(data->findAnimation("run"), nullptr);

    const SkeletonEvent* hit = data->findEvent("hit");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->intValue, 3);
    EXPECT_FLOAT_EQ(hit->floatValue, 0.5f);
    EXPECT_EQ(hit->stringValue, "pow");
    // This key was given only a time and a name, so it takes its values from the event's
    // definition. The key in "jump" gives its own three values, which win over the definition.
    const SkeletonEvent& walkHit = walk->getEventTimeline().getEvents().at(0);
    EXPECT_EQ(walkHit.intValue, 3);
    EXPECT_EQ(walkHit.stringValue, "pow");
    const SkeletonEvent& jumpHit = jump->getEventTimeline().getEvents().at(0);
    EXPECT_EQ(jumpHit.intValue, 7);
    EXPECT_FLOAT_EQ(jumpHit.floatValue, 1.5f);
    EXPECT_EQ(jumpHit.stringValue, "bam");
    EXPECT_FLOAT_EQ(jumpHit.time, 0.5f);

    // Distances double; angles and times do not.
    const BoneData& armData = data->getBones().at(1);
    // Parents are kept as indices into the bone list, and "root" is bone 0.
    EXPECT_EQ(armData.parent, 0);
    EXPECT_FLOAT_EQ(armData.x, 20);
    EXPECT_FLOAT_EQ(armData.y, 8);
    EXPECT_FLOAT_EQ(armData.length, 40);
    EXPECT_FLOAT_EQ(armData.rotation, 30);
    // The translation of 8 doubles to 16, and its time stays 0.25.
    const BoneTimeline::Key& lift = jump->getBoneTimelines().at(0).getKeys().at(0);
    EXPECT_FLOAT_EQ(lift.y, 16);
    EXPECT_FLOAT_EQ(lift.time, 0.25f);
    // A rotation key keeps its angle in x. It stays 90 at scale 2, unlike the x of a translation.
    EXPECT_FLOAT_EQ(walk->getBoneTimelines().at(0).getKeys().at(1).x, 90);

    // Skins are searched by slot index and attachment name; "body" is the only slot, so its index
    // is 0.
    const SkeletonAttachment* body = data->getDefaultSkin()->findAttachment(0, "body");
    ASSERT_TRUE(body);
    // The region is 20 by 10 around (1, 2). At scale 2 the centre moves to (2, 4) and the half
    // sizes become 20 and 10, so x runs from -18 to 22 and y from -6 to 14.
    const Bounds quad = boundsOf(body->vertices);
    EXPECT_FLOAT_EQ(quad.minX, 2 - 20);
    EXPECT_FLOAT_EQ(quad.maxX, 2 + 20);
    EXPECT_FLOAT_EQ(quad.minY, 4 - 10);
    EXPECT_FLOAT_EQ(quad.maxY, 4 + 10);
}

// Skins as the editor writes them before 3.8 (an object) and from 3.8 on (a list, with the
// curve as separate numbers). Paths, points and clipping are not read; the deform,
// draw-order, ik and colour timelines count only for the duration.
const char* const kExportSkinsObject = R"({
"skeleton": { "hash": "Xk2l/4Q8rmZcfFV3H0N3Tz3lnzs", "spine": "3.6.53", "width": 231.5, "height": 408.12, "images": "./images/" },
"bones": [
    { "name": "root" },
    { "name": "hip", "parent": "root", "y": 120.5 },
    { "name": "torso", "parent": "hip", "length": 85.4, "rotation": 93.9, "x": -1.6, "y": 4.9 },
    { "name": "head", "parent": "torso", "length": 60, "rotation": -2.4, "x": 88.1, "scaleX": 1.1, "shearY": 3 }
],
"slots": [
    { "name": "torso", "bone": "torso", "attachment": "torso" },
    { "name": "head", "bone": "head", "attachment": "head", "color": "ffffffcc" },
    { "name": "hurtbox", "bone": "torso", "attachment": "hurtbox" }
],
"ik": [ { "name": "aim", "bones": [ "torso", "head" ], "target": "root" } ],
"skins": {
    "default": {
        "torso": { "torso": { "x": 40.1, "y": -2, "rotation": -93.9, "width": 62, "height": 90 } },
        "head": {
            "head": { "name": "hero-head", "path": "parts/head", "x": 27.3, "rotation": -91.5, "width": 71, "height": 82 },
            "head-mesh": { "type": "mesh", "uvs": [ 0, 1, 1, 0 ], "triangles": [ 0, 1, 2 ], "vertices": [ 1, 2, 3, 4 ], "hull": 2 }
        },
        "hurtbox": {
            "hurtbox": { "type": "boundingbox", "vertexCount": 3, "vertices": [ -10, 0, 10, 0, 0, 20 ] },
            "tip": { "type": "point", "x": 3, "y": 4 },
            "clip": { "type": "clipping", "end": "head", "vertexCount": 1, "vertices": [ 0, 0 ] },
            "trail": { "type": "path", "lengths": [ 10 ], "vertexCount": 1, "vertices": [ 0, 0 ] }
        }
    }
},
"events": { "footstep": { "int": 1 }, "shout": { "string": "hey", "float": 0.5 } },
"animations": {
    "idle": {
        "bones": {
            "torso": { "rotate": [
                { "time": 0, "angle": 0, "curve": [ 0.25, 0, 0.75, 1 ] },
                { "time": 1.3333, "angle": -4.5 }
            ] }
        }
    },
    "attack": {
        "slots": { "head": {
            "attachment": [ { "time": 0.2, "name": null }, { "time": 0.4, "name": "head" } ],
            "color": [ { "time": 0, "color": "ffffffff" }, { "time": 1.2, "color": "ff0000ff" } ]
        } },
        "bones": { "head": { "scale": [ { "time": 0.6, "x": 1.2, "y": 1.2, "curve": "stepped" } ] } },
        "events": [ { "time": 0.3, "name": "shout", "string": "ha" } ],
        "deform": { "default": { "head": { "head-mesh": [ { "time": 0 }, { "time": 1.5, "vertices": [ 2, 3 ] } ] } } }
    },
    "die": {
        "bones": { "hip": { "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 0.8, "x": -20, "y": -100 } ] } },
        "drawOrder": [ { "time": 1.9, "offsets": [ { "slot": "head", "offset": -1 } ] } ],
        "ik": { "aim": [ { "time": 2.1, "mix": 0 } ] },
        "events": [ { "time": 0.1, "name": "footstep" } ]
    }
}
})";

// Differs from the object form in more than the skins: several first keys leave out their time, as
// in the rotation, colour and translation timelines, and a second skin has a name but no
// attachments. Animations, events and key times otherwise match, so one set of expectations serves
// both texts.
const char* const kExportSkinsList = R"({
"skeleton": { "hash": "u0Zl8cY2yWc", "spine": "3.8.99", "width": 231.5, "height": 408.12 },
"bones": [
    { "name": "root" },
    { "name": "hip", "parent": "root", "y": 120.5 },
    { "name": "torso", "parent": "hip", "length": 85.4, "rotation": 93.9 },
    { "name": "head", "parent": "torso", "length": 60, "x": 88.1, "transform": "noScale" }
],
"slots": [
    { "name": "torso", "bone": "torso", "attachment": "torso" },
    { "name": "head", "bone": "head", "attachment": "head" },
    { "name": "hurtbox", "bone": "torso", "attachment": "hurtbox" }
],
"ik": [ { "name": "aim", "bones": [ "torso", "head" ], "target": "root" } ],
"skins": [
    {
        "name": "default",
        "attachments": {
            "torso": { "torso": { "x": 40.1, "y": -2, "width": 62, "height": 90 } },
            "head": {
                "head": { "name": "hero-head", "path": "parts/head", "width": 71, "height": 82 },
                "head-mesh": { "type": "mesh", "uvs": [ 0, 1 ], "triangles": [ 0 ], "vertices": [ 1, 2 ], "hull": 1 }
            },
            "hurtbox": { "hurtbox": { "type": "boundingbox", "vertexCount": 3, "vertices": [ -10, 0, 10, 0, 0, 20 ] } }
        }
    },
    { "name": "armored" }
],
"events": { "footstep": { "int": 1 }, "shout": { "string": "hey", "float": 0.5 } },
"animations": {
    "idle": {
        "bones": {
            "torso": { "rotate": [
                { "angle": 0, "curve": 0.25, "c3": 0.75 },
                { "time": 1.3333, "angle": -4.5 }
            ] }
        }
    },
    "attack": {
        "slots": { "head": {
            "attachment": [ { "time": 0.2, "name": null }, { "time": 0.4, "name": "head" } ],
            "color": [ { "color": "ffffffff" }, { "time": 1.2, "color": "ff0000ff" } ]
        } },
        "bones": { "head": { "scale": [ { "time": 0.6, "x": 1.2, "y": 1.2, "curve": "stepped" } ] } },
        "events": [ { "time": 0.3, "name": "shout", "string": "ha" } ],
        "deform": { "default": { "head": { "head-mesh": [ { "time": 0 }, { "time": 1.5, "vertices": [ 2, 3 ] } ] } } }
    },
    "die": {
        "bones": { "hip": { "translate": [ { "x": 0, "y": 0 }, { "time": 0.8, "x": -20, "y": -100 } ] } },
        "drawOrder": [ { "time": 1.9, "offsets": [ { "slot": "head", "offset": -1 } ] } ],
        "ik": { "aim": [ { "time": 2.1, "mix": 0 } ] },
        "events": [ { "time": 0.1, "name": "footstep" } ]
    }
}
})";

// The second region is named after the head attachment's path, "parts/head", and not after its key
// "head" or its name "hero-head". No region is named for "head-mesh": a mesh without one still has
// to load, whereas a region attachment without one makes the read fail.
const char* const kExportAtlas = R"(
hero.png
size: 256,256
format: RGBA8888
filter: Linear,Linear
repeat: none
torso
  rotate: true
  xy: 2, 2
  size: 62, 90
  orig: 62, 90
  offset: 0, 0
  index: -1
parts/head
  rotate: false
  xy: 94, 2
  size: 71, 82
  orig: 71, 82
  offset: 0, 0
  index: -1
)";

TEST_F(SkeletonJsonReaderTest, EditorExportsLoadWithTheirAnimationsAndDurations) {
    std::unique_ptr<SkeletonAtlas> atlas(SkeletonAtlas::loadFromText(kExportAtlas));
    ASSERT_TRUE(atlas);
    for (const char* json : {kExportSkinsObject, kExportSkinsList}) {
        testing::MemoryFiles::add("export.json", std::string(json));
        ReadData data = read("export.json", atlas.get());
        ASSERT_TRUE(data) << error();
        // Puts the export's version into any failure message, which tells the two texts apart.
        SCOPED_TRACE(data->getVersion());

        EXPECT_EQ(data->getBones().size(), 4u);
        EXPECT_EQ(data->getSlots().size(), 3u);
        EXPECT_EQ(data->getSlots()[1].attachmentName, "head");
        EXPECT_FLOAT_EQ(data->getWidth(), 231.5f);
        std::vector<std::string> names;
        for (const auto& animation : data->getAnimations()) {
            names.push_back(animation->getName());
        }
        // Animations keep the order of the file. Sorted by name, "attack" would come first.
        EXPECT_EQ(names, (std::vector<std::string>{"idle", "attack", "die"}));
        // Only the last key counts, whatever timeline it is in. "idle" ends with its rotation at
        // 1.3333, "attack" with its deform key at 1.5, after the colour key at 1.2, and "die" with
        // its ik key at 2.1, after the draw order at 1.9.
        EXPECT_FLOAT_EQ(data->findAnimation("idle")->getDuration(), 1.3333f);
        EXPECT_FLOAT_EQ(data->findAnimation("attack")->getDuration(), 1.5f);
        EXPECT_FLOAT_EQ(data->findAnimation("die")->getDuration(), 2.1f);

        const BoneTimeline& sway = data->findAnimation("idle")->getBoneTimelines().at(0);
        // One text writes the curve as a list of four numbers, the other as 0.25 with a separate
        // "c3". Both must come out as a Bezier curve.
        EXPECT_EQ(sway.getKeys().at(0).curve.getType(), SkeletonCurve::Type::BEZIER);
        const SkeletonEvent& shout = data->findAnimation("attack")->getEventTimeline().getEvents().at(0);
        // Defaults apply value by value: the key replaces the string "hey" with "ha" but gives no
        // float, so the event's 0.5 remains.
        EXPECT_EQ(shout.stringValue, "ha");
        EXPECT_FLOAT_EQ(shout.floatValue, 0.5f);

        // The region, the mesh and the bounding box; the point, clipping and path are named as
        // not read.
        const SkeletonSkin* skin = data->getDefaultSkin();
        ASSERT_TRUE(skin);
        // Both texts come to the same four: "torso", "head", "head-mesh" and "hurtbox". The object
        // form lists three more under the hurtbox slot, which must not be counted.
        EXPECT_EQ(skin->getAttachmentCount(), 4u);
        // The lookup uses the key in the skin, here "head" in slot 1, while the path is what names
        // the region in the atlas.
        EXPECT_EQ(skin->findAttachment(1, "head")->path, "parts/head");
        EXPECT_EQ(skin->findAttachment(2, "hurtbox")->type, SkeletonAttachment::Type::BOUNDING_BOX);
        EXPECT_EQ(skin->findAttachment(1, "head-mesh")->type, SkeletonAttachment::Type::MESH);
    }
}

struct FailureCase {
    const char* name;
    // Null leaves the file out.
    const char* json;
    // A piece of the message that must occur, usually the name at fault, so the rest of the
    // wording may change freely.
    const char* errorPart;
};

// A failed read has to do three things: return null, leave an error that names the cause, and log
// exactly one line, with no second report from a caller further up.
TEST_F(SkeletonJsonReaderTest, BrokenFilesGiveNullAnErrorAndOneLogLine) {
    // Most texts are valid JSON with a single bad reference. In the weighted box one vertex has
    // five numbers where a plain one has two, so it is read as weighted: 1 bone, index 5, position
    // 0, 0 and weight 1. The file has only bone 0, so index 5 points at nothing.
    const FailureCase cases[] = {
        {"missing file", nullptr, "not found"},
        {"malformed JSON", R"({"bones": [ {"name": "root"} )", "malformed"},
        {"not an object", "[1, 2]", "not an object"},
        {"unknown parent bone", R"({"bones": [ {"name": "root"}, {"name": "arm", "parent": "ghost"} ]})", "ghost"},
        {"slot on an unknown bone", R"({"bones": [ {"name": "root"} ], "slots": [ {"name": "s", "bone": "leg"} ]})",
         "leg"},
        {"region missing from the atlas",
         R"({"bones": [ {"name": "root"} ], "slots": [ {"name": "s", "bone": "root"} ],
             "skins": {"default": {"s": {"sword": {"width": 4, "height": 4}}}}})",
         "sword"},
        {"event key of an unknown event", R"({"animations": {"hop": {"events": [ {"time": 0.5, "name": "boom"} ]}}})",
         "boom"},
        {"weighted box on a missing bone",
         R"({"bones": [ {"name": "root"} ], "slots": [ {"name": "s", "bone": "root"} ],
             "skins": {"default": {"s": {"box": {"type": "boundingbox", "vertexCount": 1,
             "vertices": [ 1, 5, 0, 0, 1 ]}}}}})",
         "bone"},
    };
    // Contains "shield" only, so the region case fails on the missing "sword" and not for want of
    // an atlas.
    std::unique_ptr<SkeletonAtlas> atlas(SkeletonAtlas::loadFromText(AtlasBuilder().region("shield", 4, 4).toText()));
    ASSERT_TRUE(atlas);
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The name of the case gives each its own path, so the missing file cannot be mistaken for
        // one added by another case.
        const std::string path = std::string(c.name) + ".json";
        if (c.json) {
            testing::MemoryFiles::add(path, std::string(c.json));
        }
        // The capture keeps the lines of earlier cases, so only the difference shows what this
        // read logged.
        const size_t before = logLines();
        EXPECT_EQ(read(path, atlas.get()), nullptr);
        EXPECT_NE(error().find(c.errorPart), std::string::npos) << error();
        EXPECT_EQ(logLines(), before + 1);
    }
}

// The two pages differ in size, format, filter and repeat, so a value taken from the wrong page
// would show. The three regions cover a fully described one, one with only position and size, and
// one on the second page.
TEST_F(SkeletonJsonReaderTest, AtlasKeepsPagesAndRegionGeometry) {
    const char* text = R"(
first.png
size: 512,256
format: RGBA4444
filter: Nearest,Linear
repeat: xy
eye
  rotate: true
  xy: 4, 6
  size: 30, 20
  orig: 40, 24
  offset: 3, 1
  index: 2
mouth
  xy: 40, 6
  size: 12, 8

second.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
ear
  rotate: false
  xy: 0, 0
  size: 10, 10
  orig: 10, 10
  offset: 0, 0
  index: -1
)";
    std::unique_ptr<SkeletonAtlas> atlas(SkeletonAtlas::loadFromText(text));
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->getPages().size(), 2u);
    const SkeletonAtlas::Page& first = atlas->getPages()[0];
    EXPECT_EQ(first.name, "first.png");
    EXPECT_EQ(first.width, 512);
    EXPECT_EQ(first.height, 256);
    EXPECT_EQ(first.format, "RGBA4444");
    // The filter line gives the minifying filter first and the magnifying one second; the two
    // differ here so that a swap is noticed.
    EXPECT_EQ(first.minFilter, "Nearest");
    EXPECT_EQ(first.magFilter, "Linear");
    EXPECT_EQ(first.repeat, "xy");

    const SkeletonAtlas::Region* eye = atlas->findRegion("eye");
    ASSERT_TRUE(eye);
    EXPECT_TRUE(eye->rotate);
    EXPECT_EQ(eye->x, 4);
    EXPECT_EQ(eye->y, 6);
    // Size is kept as written, 30 by 20, although the region is rotated: swapping the sides is
    // left to whoever uses it.
    EXPECT_EQ(eye->width, 30);
    EXPECT_EQ(eye->height, 20);
    // The original size is larger than the packed 30 by 20, and the offset of 3, 1 is kept beside
    // it unchanged.
    EXPECT_EQ(eye->originalWidth, 40);
    EXPECT_EQ(eye->originalHeight, 24);
    EXPECT_EQ(eye->offsetX, 3);
    EXPECT_EQ(eye->offsetY, 1);
    EXPECT_EQ(eye->index, 2);
    // Without an original size nothing was stripped.
    const SkeletonAtlas::Region* mouth = atlas->findRegion("mouth");
    ASSERT_TRUE(mouth);
    EXPECT_FALSE(mouth->rotate);
    EXPECT_EQ(mouth->originalWidth, 12);
    EXPECT_EQ(mouth->originalHeight, 8);
    // The page is an index into the page list, so the second page is 1. The blank line before
    // "second.png" ends the first page's regions.
    EXPECT_EQ(atlas->findRegion("ear")->page, 1u);
    EXPECT_EQ(atlas->findRegion("nose"), nullptr);
    // Leaving out optional keys, as "mouth" does, is not worth a log line.
    EXPECT_TRUE(logCapture().lines().empty());
}

// Keys the loader does not use must not stop the load, but they are reported. "split" stands under
// both regions and "pad" under one, and still the whole atlas gives a single line.
TEST_F(SkeletonJsonReaderTest, AtlasKeysNotReadAreNamedInOneLine) {
    const char* text =
        "page.png\nsize: 64,64\nbutton\n  xy: 0, 0\n  size: 10, 10\n"
        "  split: 2, 2, 2, 2\n  pad: 1, 1, 1, 1\nicon\n  xy: 10, 0\n  size: 8, 8\n  split: 1, 1, 1, 1\n";
    std::unique_ptr<SkeletonAtlas> atlas(SkeletonAtlas::loadFromText(text));
    ASSERT_TRUE(atlas);
    const auto lines = logCapture().lines();
    ASSERT_EQ(lines.size(), 1u);
    for (const char* key : {"not read:", "region key split", "region key pad"}) {
        EXPECT_NE(lines[0].find(key), std::string::npos) << key << " in " << lines[0];
    }
}

TEST_F(SkeletonJsonReaderTest, BrokenAtlasesGiveNullAndOneLogLine) {
    // In turn: no text at all, a page width that is not a number, a region key before any page or
    // region, and a position with one number instead of two. The last two are in a layout the
    // loader refuses.
    const char* const texts[] = {
        "",
        "\npage.png\nsize: wide, 4\n",
        "  xy: 1, 2\n",
        "\npage.png\nsize: 8,8\nleaf\n  xy: 1\n",
        // 4.x: each region's rectangle in one line, and the page's premultiplied alpha.
        "page.png\nsize: 64,64\nfilter: Linear,Linear\nicon\n  bounds: 0, 0, 8, 8\n",
        "page.png\nsize: 64,64\npma: true\nicon\n  bounds: 0, 0, 8, 8\n  offsets: 1, 1, 10, 10\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Counted afresh for each text, because lines from the earlier ones are still in the
        // capture.
        const size_t before = logLines();
        EXPECT_EQ(SkeletonAtlas::loadFromText(text), nullptr);
        EXPECT_EQ(logLines(), before + 1);
    }
    EXPECT_TRUE(logCapture().contains("a 4.x atlas (line 5: bounds: 0, 0, 8, 8) is not read"));
    const size_t before = logLines();
    // Loading by path keeps to the same rule when the file does not exist: null and one line, not
    // one from the file lookup and another from the parser.
    EXPECT_EQ(SkeletonAtlas::load("nowhere.atlas"), nullptr);
    EXPECT_EQ(logLines(), before + 1);
}

}  // namespace
}  // namespace engine
