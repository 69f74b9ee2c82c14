/*
 * Checks how the texture cache finds, sizes, keeps and drops textures, both at once and through
 * asynchronous loads. Image files are stood in for by header bytes, placed in memory or written to
 * the writable path, since a PNG's size can be read from its header alone. Textures are found
 * again by relative name or by full path under the asset root. Asynchronous loads finish in two
 * steps: the load itself, which a test can wait for, and the callback, which comes while a frame
 * is stepped unless the texture was already cached.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "resources/FileUtils.h"
#include "resources/PngHeader.h"
#include "resources/Texture.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "testing/EngineTest.h"
#include "testing/MemoryFiles.h"
#include "testing/RegisterResources.h"

using engine::Director;
using engine::FileUtils;
using engine::PngHeader;
using engine::Size;
using engine::Texture;
using engine::TextureCache;
using engine::testing::MemoryFiles;
using engine::testing::pngHeaderBytes;

class TextureCacheTest : public engine::testing::EngineTest {
protected:
    TextureCache* cache() { return Director::getInstance()->getTextureCache(); }
};

TEST_F(TextureCacheTest, PngHeaderGivesThePixelSize) {
    Size size;
    // 70000 does not fit in 16 bits (the limit is 65535), so a reader that took only two bytes of
    // the height would fail here.
    ASSERT_TRUE(PngHeader::readSize(pngHeaderBytes(300, 70000), size));
    EXPECT_EQ(size, Size(300, 70000));

    std::vector<unsigned char> short_ = pngHeaderBytes(1, 1);
    // One byte short of what the reader needs, the closest length that must be refused.
    short_.resize(PngHeader::kBytesNeeded - 1);
    std::vector<unsigned char> notPng = pngHeaderBytes(1, 1);
    // Breaks the signature, whose second byte is 'P' in a PNG.
    notPng[1] = 'J';
    std::vector<unsigned char> otherChunk = pngHeaderBytes(1, 1);
    // After 8 signature bytes and 4 length bytes, index 12 is the first letter of the chunk type,
    // which must read IHDR for the size to follow.
    otherChunk[12] = 'X';
    for (const auto& bytes : {short_, notPng, otherChunk, std::vector<unsigned char>()}) {
        EXPECT_FALSE(PngHeader::readSize(bytes, size));
    }
}

TEST_F(TextureCacheTest, AddImageReadsTheSizeFromMemoryOrDisk) {
    MemoryFiles::add("images/hero.png", pngHeaderBytes(64, 32));
    const std::string diskPng = FileUtils::getInstance()->getWritablePath() + "disk.png";
    ASSERT_TRUE(FileUtils::getInstance()->writeDataToFile(pngHeaderBytes(5, 7), diskPng));

    Texture* hero = cache()->addImage("images/hero.png");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getPixelsWide(), 64);
    EXPECT_EQ(hero->getPixelsHigh(), 32);
    EXPECT_EQ(hero->getContentSize(), Size(64, 32));
    // A second request gives the same object, and the full path under the asset root leads to it
    // too.
    EXPECT_EQ(cache()->addImage("images/hero.png"), hero);
    EXPECT_EQ(cache()->getTextureForKey(FileUtils::getInstance()->getAssetRoot() + "images/hero.png"), hero);

    Texture* disk = cache()->addImage(diskPng);
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(disk->getContentSize(), Size(5, 7));
    // A path outside the assets is kept just as it was given.
    EXPECT_EQ(disk->getPath(), diskPng);
}

TEST_F(TextureCacheTest, OtherFormatsAreZeroSizedAndMissingFilesNull) {
    // The space after the last hex escape ends it; a hex digit there would be read as part of the
    // escape.
    MemoryFiles::add("photo.jpg", std::string("\xff\xd8\xff\xe0 not a png"));
    Texture* photo = cache()->addImage("photo.jpg");
    ASSERT_NE(photo, nullptr);
    // An unreadable size is not a failed load: the caller gets a texture of size zero and a line
    // in the log. Only a missing file gives null.
    EXPECT_EQ(photo->getContentSize(), Size::ZERO);
    EXPECT_TRUE(logCapture().contains("not a PNG"));

    EXPECT_EQ(cache()->addImage("missing.png"), nullptr);
    EXPECT_TRUE(logCapture().contains("missing.png"));
}

TEST_F(TextureCacheTest, RegisteredImagesNeedNoFileAndWinOverOne) {
    // The file says 8x8 and the registration 256x128, so the size shows which of the two was used.
    MemoryFiles::add("tiles.png", pngHeaderBytes(8, 8));
    Texture* registered = engine::testing::registerImage("tiles.png", Size(256, 128));
    EXPECT_EQ(cache()->addImage("tiles.png"), registered);
    EXPECT_EQ(cache()->addImage("tiles.png")->getContentSize(), Size(256, 128));
    Texture* fileless = engine::testing::registerImage("maps/set.png", Size(32, 32));
    EXPECT_EQ(cache()->getTextureForKey("maps/set.png"), fileless);
    EXPECT_EQ(cache()->getTextureForKey(FileUtils::getInstance()->getAssetRoot() + "maps/set.png"), fileless);
}

TEST_F(TextureCacheTest, RemovalKeepsTexturesInUseAlive) {
    Texture* a = engine::testing::registerImage("a.png", Size(1, 1));
    engine::testing::registerImage("b.png", Size(2, 2));
    engine::testing::registerImage("c.png", Size(3, 3));
    // The test's own reference keeps the texture readable after the cache lets go of it; the
    // release below balances it.
    a->retain();
    cache()->removeTexture(a);
    EXPECT_EQ(cache()->getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(a->getContentSize(), Size(1, 1));
    a->release();

    // An unknown key and a null texture must change nothing. Of three textures "a" and "b" are
    // removed by name or pointer, so the count of 1 below is "c".
    cache()->removeTextureForKey("never.png");
    cache()->removeTexture(nullptr);
    cache()->removeTextureForKey("b.png");
    EXPECT_EQ(cache()->getTextureForKey("b.png"), nullptr);
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    cache()->removeAllTextures();
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, AsyncLoadOfACachedTextureCallsBackInsideTheCall) {
    Texture* registered = engine::testing::registerImage("ready.png", Size(4, 4));
    Texture* received = nullptr;
    int calls = 0;
    cache()->addImageAsync("ready.png", [&](Texture* t) {
        received = t;
        ++calls;
    });
    // No frame has been stepped, so the call can only have come from inside addImageAsync.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received, registered);
}

TEST_F(TextureCacheTest, AsyncLoadCallsBackOnlyInsideAFrame) {
    MemoryFiles::add("slow.png", pngHeaderBytes(12, 34));
    const std::string diskPng = FileUtils::getInstance()->getWritablePath() + "slow-disk.png";
    ASSERT_TRUE(FileUtils::getInstance()->writeDataToFile(pngHeaderBytes(9, 9), diskPng));
    std::vector<Texture*> received;
    cache()->addImageAsync("slow.png", [&](Texture* t) { received.push_back(t); });
    cache()->addImageAsync(diskPng, [&](Texture* t) { received.push_back(t); });
    // Waiting finishes the loads but must not deliver them. The callbacks come in the stepped
    // frame, in the order of asking: first 12x34 from memory, then 9x9 from disk.
    cache()->waitForAsyncLoads();
    EXPECT_TRUE(received.empty());

    stepFrames(1);
    ASSERT_EQ(received.size(), 2u);
    ASSERT_NE(received[0], nullptr);
    EXPECT_EQ(received[0]->getContentSize(), Size(12, 34));
    EXPECT_EQ(cache()->getTextureForKey("slow.png"), received[0]);
    ASSERT_NE(received[1], nullptr);
    EXPECT_EQ(received[1]->getContentSize(), Size(9, 9));
}

TEST_F(TextureCacheTest, FailedAsyncLoadsCallBackWithNull) {
    // Each call adds one entry, so the final comparison checks the number of calls as well as
    // their null argument.
    std::vector<std::string> calls;
    cache()->addImageAsync("missing.png", [&](Texture* t) { calls.push_back(t ? "texture" : "null"); });
    cache()->addImageAsync(FileUtils::getInstance()->getWritablePath() + "missing.png",
                           [&](Texture* t) { calls.push_back(t ? "texture" : "null"); });
    cache()->waitForAsyncLoads();
    EXPECT_TRUE(calls.empty());
    stepFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"null", "null"}));
}

TEST_F(TextureCacheTest, DirectorDestroyedWithALoadInFlightDropsTheCallback) {
    MemoryFiles::add("late.png", pngHeaderBytes(2, 2));
    bool called = false;
    for (int i = 0; i < 8; ++i) {
        Director::getInstance()->getTextureCache()->addImageAsync("late.png", [&](Texture*) { called = true; });
    }
    // No frame is stepped between the requests and this call, so no callback was due yet, and
    // destroying the director must not run the waiting ones.
    Director::destroyInstance();
    EXPECT_FALSE(called);
}

// A load asked for by a timer, in the middle of a frame, calls back in that frame's drain when
// the cache loads on the calling thread: never one frame later because the loader was slow.
TEST_F(TextureCacheTest, LoadsOnTheCallingThreadCallBackInTheFrameThatAskedForThem) {
    MemoryFiles::add("timed.png", pngHeaderBytes(5, 6));
    cache()->setLoadsOnCallingThread(true);
    constexpr int kFrames = 3;
    int frame = 0;
    int askedIn = -1;
    // -1 stands for "not yet", as frame numbers start at 0.
    int receivedIn = -1;
    Texture* received = nullptr;
    engine::Scene* scene = engine::Scene::create();
    runScene(scene);
    scene->scheduleOnce(
        [&](float) {
            askedIn = frame;
            cache()->addImageAsync("timed.png", [&](Texture* t) {
                receivedIn = frame;
                received = t;
            });
        },
        0, "load");
    // The test does not fix the frame in which the timer fires; it steps three and compares the
    // frame of the request with that of the callback.
    for (; frame < kFrames; ++frame) {
        stepFrames(1);
    }
    // Set back before the assertions, because a failing ASSERT leaves the test at once.
    cache()->setLoadsOnCallingThread(false);
    // Without this check a timer that never fired would pass the next line, with -1 on both sides.
    ASSERT_NE(askedIn, -1);
    EXPECT_EQ(receivedIn, askedIn);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->getContentSize(), Size(5, 6));
}
