/*
 * Checks that sprite sheets are read into named frames, and that the cache finds, replaces and
 * removes those frames correctly. Sheets come from literal property lists or from
 * SpriteSheetBuilder, and images are registered before the sheet that needs them is loaded.
 * Loading a sheet fills the cache, and the tests then look frames up by name. The cache also
 * remembers which sheet brought in which frames, so a sheet can be removed without touching the
 * others.
 */
#include <gtest/gtest.h>

#include <string>

#include "resources/SpriteFrame.h"
#include "resources/SpriteFrameCache.h"
#include "resources/Texture.h"
#include "testing/EngineTest.h"
#include "testing/MemoryFiles.h"
#include "testing/RegisterResources.h"
#include "testing/SpriteSheetBuilder.h"

using engine::Rect;
using engine::Size;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Texture;
using engine::Vec2;
using engine::testing::MemoryFiles;
using engine::testing::SpriteSheetBuilder;

namespace {

// In this format the keys are frame, offset, rotated and sourceSize. The second frame has no
// sourceClip, so the reader must manage without it.
const char* const kFormat2Sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>run_01.png</key><dict>
      <key>frame</key><string>{{2,4},{30,40}}</string>
      <key>offset</key><string>{1,-2}</string>
      <key>rotated</key><true/>
      <key>sourceClip</key><string>{{0,0},{0,0}}</string>
      <key>sourceSize</key><string>{32,44}</string>
    </dict>
    <key>run_02.png</key><dict>
      <key>frame</key><string>{{40,4},{10,10}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceSize</key><string>{10,10}</string>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>hero.png</string>
  </dict>
</dict></plist>)";

// This describes the same two frames as the format 2 sheet under different keys, so one set of
// checks serves both. Only this sheet has an alias, a second name for the first frame.
const char* const kFormat3Sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>run_01.png</key><dict>
      <key>aliases</key><array><string>run_first.png</string></array>
      <key>spriteOffset</key><string>{1,-2}</string>
      <key>spriteSize</key><string>{30,40}</string>
      <key>spriteSourceSize</key><string>{32,44}</string>
      <key>textureRect</key><string>{{2,4},{30,40}}</string>
      <key>textureRotated</key><true/>
    </dict>
    <key>run_02.png</key><dict>
      <key>aliases</key><array/>
      <key>spriteOffset</key><string>{0,0}</string>
      <key>spriteSize</key><string>{10,10}</string>
      <key>spriteSourceSize</key><string>{10,10}</string>
      <key>textureRect</key><string>{{40,4},{10,10}}</string>
      <key>textureRotated</key><false/>
    </dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>3</integer>
    <key>size</key><string>{64,64}</string>
    <key>textureFileName</key><string>hero.png</string>
  </dict>
</dict></plist>)";

}  // namespace

class SpriteFrameCacheTest : public engine::testing::EngineTest {
protected:
    // The instance is fetched on each use because some tests destroy it, and a stored pointer
    // would then dangle.
    SpriteFrameCache* frames() { return SpriteFrameCache::getInstance(); }
};

TEST_F(SpriteFrameCacheTest, ReadsSheetsOfFormatsTwoAndThree) {
    for (const char* sheet : {kFormat2Sheet, kFormat3Sheet}) {
        // Starting each round with a new cache ensures that the format 3 checks cannot pass on
        // frames left over from format 2.
        SpriteFrameCache::destroyInstance();
        MemoryFiles::add("sheets/hero.plist", std::string(sheet));
        // The metadata says just hero.png, and that name is resolved in the sheet's own folder, so
        // the image is registered under sheets.
        Texture* texture = engine::testing::registerImage("sheets/hero.png", Size(64, 64));

        ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheets/hero.plist"));
        SpriteFrame* run1 = frames()->getSpriteFrameByName("run_01.png");
        ASSERT_NE(run1, nullptr);
        EXPECT_EQ(run1->getTexture(), texture);
        // The rectangle is reported as the sheet writes it, even though this frame is rotated;
        // width and height are not swapped.
        EXPECT_EQ(run1->getRect(), Rect(2, 4, 30, 40));
        EXPECT_TRUE(run1->isRotated());
        EXPECT_EQ(run1->getOffset(), Vec2(1, -2));
        EXPECT_EQ(run1->getOriginalSize(), Size(32, 44));
        EXPECT_EQ(run1->getName(), "run_01.png");
        SpriteFrame* run2 = frames()->getSpriteFrameByName("run_02.png");
        ASSERT_NE(run2, nullptr);
        EXPECT_FALSE(run2->isRotated());
        EXPECT_EQ(run2->getOriginalSize(), Size(10, 10));
    }
    // The loop ends with format 3, so the cache now holds the sheet with the alias. Both names
    // must lead to the same frame object and not to two equal ones.
    EXPECT_EQ(frames()->getSpriteFrameByName("run_first.png"), frames()->getSpriteFrameByName("run_01.png"));
}

TEST_F(SpriteFrameCacheTest, BuilderSheetsReadBackInBothFormats) {
    for (int format : {2, 3}) {
        SpriteFrameCache::destroyInstance();
        // The names become built2.plist and built3.plist, so the second round cannot read the
        // first round's sheet.
        const std::string plist = "built" + std::to_string(format) + ".plist";
        // Frame a sets every property, while b gives only its rectangle and so has to take its
        // original size, 4 by 4, from it. The image atlas.png is not registered here, which does
        // not stop the sheet from loading.
        SpriteSheetBuilder(format)
            .texture("atlas.png")
            .frame("a", Rect(0, 0, 8, 16), true, Vec2(0.5f, 1), Size(10, 20))
            .frame("b", Rect(8, 0, 4, 4))
            .addTo(plist);
        ASSERT_TRUE(frames()->addSpriteFramesWithFile(plist)) << format;
        SpriteFrame* a = frames()->getSpriteFrameByName("a");
        ASSERT_NE(a, nullptr) << format;
        EXPECT_EQ(a->getRect(), Rect(0, 0, 8, 16));
        EXPECT_TRUE(a->isRotated());
        EXPECT_EQ(a->getOffset(), Vec2(0.5f, 1));
        EXPECT_EQ(a->getOriginalSize(), Size(10, 20));
        EXPECT_EQ(frames()->getSpriteFrameByName("b")->getOriginalSize(), Size(4, 4));
    }
}

TEST_F(SpriteFrameCacheTest, AMissingTextureDoesNotFailTheSheet) {
    // The image is never registered. The sheet still loads and its frame exists, so callers have
    // to be ready for a frame whose texture is null.
    SpriteSheetBuilder().texture("absent.png").frame("f", Rect(0, 0, 5, 6)).addTo("lonely.plist");
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("lonely.plist"));
    SpriteFrame* frame = frames()->getSpriteFrameByName("f");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getTexture(), nullptr);
    EXPECT_TRUE(logCapture().contains("absent.png"));
}

TEST_F(SpriteFrameCacheTest, AGivenTextureOrTextureFileOverridesTheMetadata) {
    Texture* own = engine::testing::registerImage("own.png", Size(2, 2));
    Texture* other = engine::testing::registerImage("other.png", Size(3, 3));
    // The three sheets cover three sources of a texture: a pointer passed by the caller, a file
    // name passed by the caller, and no argument at all. The first also names a missing image in
    // its metadata, which the passed texture must override.
    SpriteSheetBuilder().texture("absent.png").frame("x", Rect(0, 0, 1, 1)).addTo("x.plist");
    SpriteSheetBuilder().frame("y", Rect(0, 0, 1, 1)).addTo("y.plist");
    SpriteSheetBuilder().frame("z", Rect(0, 0, 1, 1)).addTo("z.plist");
    // The z sheet names no texture, so the loader falls back to the sheet's own name with a png
    // ending.
    engine::testing::registerImage("z.png", Size(4, 4));

    frames()->addSpriteFramesWithFile("x.plist", own);
    frames()->addSpriteFramesWithFile("y.plist", "other.png");
    frames()->addSpriteFramesWithFile("z.plist");
    EXPECT_EQ(frames()->getSpriteFrameByName("x")->getTexture(), own);
    EXPECT_EQ(frames()->getSpriteFrameByName("y")->getTexture(), other);
    EXPECT_EQ(frames()->getSpriteFrameByName("z")->getTexture()->getContentSize(), Size(4, 4));
}

TEST_F(SpriteFrameCacheTest, MissingFramesAndSheetsAreNullWithALogLine) {
    EXPECT_EQ(frames()->getSpriteFrameByName("ghost.png"), nullptr);
    EXPECT_TRUE(logCapture().contains("ghost.png"));
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("nosheet.plist"));
    EXPECT_TRUE(logCapture().contains("nosheet.plist"));

    // Here the frames key has no value, so the property list itself is malformed. The sheet built
    // below is well formed but declares a format the reader does not know. Either way the whole
    // sheet is refused.
    MemoryFiles::add("broken.plist", std::string("<plist><dict><key>frames</key></dict></plist>"));
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("broken.plist"));
    SpriteSheetBuilder(7).frame("f", Rect(0, 0, 1, 1)).addTo("future.plist");
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("future.plist"));
    EXPECT_TRUE(logCapture().contains("unsupported format 7"));
    // Failed loads leave nothing behind, not even the frame f from the sheet of unknown format.
    EXPECT_EQ(frames()->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, AMalformedFrameIsSkippedAlone) {
    // The XML is sound and only the strings inside are at fault: bad has a size with one number,
    // and worse has a good rectangle but letters in its offset. The good frame shows that a
    // rectangle alone is enough, as the other keys may be left out.
    MemoryFiles::add("partly.plist", std::string(R"(<plist><dict>
      <key>frames</key><dict>
        <key>good</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>
        <key>bad</key><dict><key>frame</key><string>{{0,0},{4}}</string></dict>
        <key>worse</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>
                             <key>offset</key><string>{a,b}</string></dict>
      </dict>
      <key>metadata</key><dict><key>format</key><integer>2</integer></dict>
    </dict></plist>)"));
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("partly.plist"));
    EXPECT_TRUE(frames()->hasSpriteFrame("good"));
    EXPECT_FALSE(frames()->hasSpriteFrame("bad"));
    EXPECT_FALSE(frames()->hasSpriteFrame("worse"));
    EXPECT_TRUE(logCapture().contains("bad"));
}

TEST_F(SpriteFrameCacheTest, RemovingASheetRemovesOnlyItsFrames) {
    SpriteSheetBuilder().frame("a1", Rect(0, 0, 1, 1)).frame("a2", Rect(1, 0, 1, 1)).addTo("a.plist");
    SpriteSheetBuilder(3).frame("b1", Rect(0, 0, 1, 1)).addTo("b.plist");
    frames()->addSpriteFramesWithFile("a.plist");
    frames()->addSpriteFramesWithFile("b.plist");
    engine::testing::registerSpriteFrame("loose", Size(1, 1));
    // This takes over the name a2 from the sheet's frame. Removing the sheet must then spare it,
    // so removal cannot go by name alone.
    SpriteFrame* replacement = engine::testing::registerSpriteFrame("a2", Size(9, 9));
    SpriteFrame* kept = frames()->getSpriteFrameByName("a1");
    // The lookup does not hand over ownership, so a reference is taken to keep the frame usable
    // after the cache lets go of it. The matching release comes after the last use.
    kept->retain();

    // Only a1 goes: a2 now belongs to the replacement, b1 came from another sheet, and loose came
    // from no sheet.
    frames()->removeSpriteFramesFromFile("a.plist");
    EXPECT_FALSE(frames()->hasSpriteFrame("a1"));
    EXPECT_EQ(frames()->getSpriteFrameByName("a2"), replacement);
    EXPECT_TRUE(frames()->hasSpriteFrame("b1"));
    EXPECT_TRUE(frames()->hasSpriteFrame("loose"));
    EXPECT_FALSE(frames()->isSpriteFramesWithFileLoaded("a.plist"));
    EXPECT_EQ(kept->getRect(), Rect(0, 0, 1, 1));
    kept->release();

    frames()->removeSpriteFrameByName("loose");
    // Removing a name that is already gone does nothing.
    frames()->removeSpriteFrameByName("loose");
    // What remains is b1 and the replacement a2.
    EXPECT_EQ(frames()->getSpriteFrameCount(), 2u);
    // Removal also forgets that the sheet was loaded, so loading it again really reads it and
    // brings a1 back.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("a.plist"));
    EXPECT_TRUE(frames()->hasSpriteFrame("a1"));
}
