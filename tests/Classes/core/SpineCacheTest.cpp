/*
 * Checks a cache that loads skeleton data from a JSON and an atlas file, keeps it under a key and
 * hands out the same object until it is removed. The tests write the files to memory with a
 * skeleton builder, then use pointers, log lines and the root bone's position to tell a cached
 * answer from a fresh load. The last two concern lifetime: a scene empties the cache in its
 * destructor while its enemies still use the data, so removal must not destroy data that a
 * skeleton node still holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SpineCache.h"
#include "scene/Scene.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonNode.h"
#include "testing/EngineTest.h"
#include "testing/MemoryFiles.h"
#include "testing/SkeletonBuilder.h"

namespace {

using engine::SkeletonData;
using engine::SkeletonNode;
using engine::testing::BoneSetup;
using engine::testing::MemoryFiles;
using engine::testing::SkeletonBuilder;

// No asset of the game has this key, so only the files a test writes are found.
const char* const kKey = "npc/unwritten/unwritten";
// Read back through rootX, this shows the scale used for loading: 5 at scale 1, 10 at scale 2.
constexpr float kBoneX = 5;

SkeletonBuilder enemySkeleton() {
    BoneSetup root;
    root.x = kBoneX;
    SkeletonBuilder builder;
    builder.bone("root", "", root).slot("body", "root", "body").region("body", "body", 40, 60);
    builder.animation("walk").rotate("root", 0, 0).rotate("root", 0.5f, 90);
    return builder;
}

void writeSkeleton(const std::string& jsonPath, const std::string& atlasPath) {
    const SkeletonBuilder builder = enemySkeleton();
    builder.writeToMemory(jsonPath);
    builder.atlas().writeToMemory(atlasPath);
}

// A key is a path without its extension. On a miss the cache looks for exactly these two files.
void writeSkeleton(const std::string& key) { writeSkeleton(key + ".json", key + ".atlas"); }

float rootX(const SkeletonData* data) { return data->getBones().at(0).x; }

class SpineCacheTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SpineCache::destroyInstance();
    }

    void TearDown() override {
        // A scene destroyed while the engine goes down may still call SpineCache::getInstance, so
        // the cache is dropped only afterwards. In the other order that call could bring back a
        // cache that outlives the test.
        EngineTest::TearDown();
        SpineCache::destroyInstance();
    }

    SpineCache* cache() { return SpineCache::getInstance(); }
};

TEST_F(SpineCacheTest, FirstReadOfAKeyWinsAndLaterReadsTouchNoFile) {
    writeSkeleton("skeletons/a.json", "skeletons/a.atlas");
    // The files are named differently from the key, so the entry has to be stored under the key
    // and not under a path.
    cache()->readSkeletonDataToCache(kKey, "skeletons/a.json", "skeletons/a.atlas", 2);
    ASSERT_TRUE(cache()->isExistSkeletonDataInCache(kKey));
    SkeletonData* first = cache()->getSkeletonDataFromCache(kKey);
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(rootX(first), 2 * kBoneX);

    logCapture().clear();
    // Trying to read these files would log an error, so an empty log shows that none was opened.
    // The scale of 1 is ignored too: the root stays at 10.
    cache()->readSkeletonDataToCache(kKey, "missing.json", "missing.atlas", 1);
    EXPECT_TRUE(logCapture().lines().empty());
    EXPECT_EQ(cache()->getSkeletonDataFromCache(kKey), first);
    EXPECT_FLOAT_EQ(rootX(first), 2 * kBoneX);
}

TEST_F(SpineCacheTest, GetLoadsAMissFromTheKeysFilesAtScaleOneOnce) {
    writeSkeleton(kKey);
    EXPECT_FALSE(cache()->isExistSkeletonDataInCache(kKey));
    SkeletonData* data = cache()->getSkeletonDataFromCache(kKey);
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(rootX(data), kBoneX);
    EXPECT_TRUE(cache()->isExistSkeletonDataInCache(kKey));

    // With the files gone, the same pointer can only come from the cache.
    MemoryFiles::clear();
    EXPECT_EQ(cache()->getSkeletonDataFromCache(kKey), data);
}

TEST_F(SpineCacheTest, UnreadableFilesStoreNothingAndAreTriedAgainLater) {
    const SkeletonBuilder good = enemySkeleton();
    // A false flag leaves the file out, and a null text with a true flag writes the good file. In
    // this way each case spoils only one of the two files.
    struct Case {
        const char* name;
        bool writeAtlas;
        const char* atlasText;
        bool writeJson;
        const char* jsonText;
        const char* logLine;
    };
    const Case cases[] = {
        {"missing atlas", false, "", true, nullptr, "Error reading atlas file."},
        {"malformed atlas", true, "page.png\nsize: wide, tall\n", true, nullptr, "Error reading atlas file."},
        {"missing skeleton", true, nullptr, false, "", "file not found"},
        {"malformed skeleton", true, nullptr, true, "{\"bones\": [", "malformed JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFiles::clear();
        logCapture().clear();
        if (c.writeAtlas) {
            MemoryFiles::add(std::string(kKey) + ".atlas", c.atlasText ? c.atlasText : good.atlas().toText());
        }
        if (c.writeJson) {
            MemoryFiles::add(std::string(kKey) + ".json", c.jsonText ? c.jsonText : good.toJson());
        }

        EXPECT_EQ(cache()->getSkeletonDataFromCache(kKey), nullptr);
        // Both ways of loading have to fail without leaving an entry, not even a null one, or the
        // key would count as present and block a later try.
        cache()->readSkeletonDataToCache(kKey, std::string(kKey) + ".json", std::string(kKey) + ".atlas", 1);
        EXPECT_FALSE(cache()->isExistSkeletonDataInCache(kKey));
        EXPECT_TRUE(logCapture().contains(c.logLine));

        // With good files in place the same key now loads, so the failure was not remembered.
        // Removing it afterwards lets the next case start with a miss.
        writeSkeleton(kKey);
        EXPECT_NE(cache()->getSkeletonDataFromCache(kKey), nullptr);
        cache()->removeAllSkeletonData();
    }
}

TEST_F(SpineCacheTest, RemovalTakesOutOnlyWhatIsAskedAndARemovedKeyLoadsAnew) {
    const std::vector<std::string> keys = {"npc/n01/n01", "npc/n02/n02", "npc/n05/n05"};
    for (const std::string& key : keys) {
        writeSkeleton(key);
        ASSERT_NE(cache()->getSkeletonDataFromCache(key), nullptr);
    }

    // Removing a key that was never loaded leaves the other entries alone.
    cache()->removeSkeletonData("npc/n09/n09");
    cache()->removeSkeletonData(keys[1]);
    EXPECT_TRUE(cache()->isExistSkeletonDataInCache(keys[0]));
    EXPECT_FALSE(cache()->isExistSkeletonDataInCache(keys[1]));
    EXPECT_TRUE(cache()->isExistSkeletonDataInCache(keys[2]));
    // The files are still in memory, so the removed key is loaded again on request.
    EXPECT_NE(cache()->getSkeletonDataFromCache(keys[1]), nullptr);

    cache()->removeAllSkeletonData();
    stepFrames(1);
    for (const std::string& key : keys) {
        EXPECT_FALSE(cache()->isExistSkeletonDataInCache(key));
    }
}

// An enemy whose own teardown still reads its skeleton, as enemies do when they stop their
// animations on the way out.
class SkeletalEnemy : public engine::Node {
public:
    static SkeletalEnemy* create(SkeletonData* data) {
        auto* enemy = new SkeletalEnemy();
        enemy->init();
        enemy->autorelease();
        enemy->_body = SkeletonNode::createWithData(data);
        enemy->_body->setAnimation(0, "walk", true);
        enemy->addChild(enemy->_body);
        return enemy;
    }

    // Children are released by the base destructor, so _body is still alive here. In a LevelScene
    // this runs after the cache has been emptied, so the node itself has to keep the data alive.
    ~SkeletalEnemy() override { _body->getSkeletonData()->findAnimation("walk"); }

private:
    // Owned through the child list; this pointer holds no reference.
    SkeletonNode* _body = nullptr;
};

// Empties the cache from its destructor, before its children are released.
class LevelScene : public engine::Scene {
public:
    static LevelScene* create() {
        auto* scene = new LevelScene();
        scene->init();
        scene->autorelease();
        return scene;
    }

    ~LevelScene() override { SpineCache::getInstance()->removeAllSkeletonData(); }
};

TEST_F(SpineCacheTest, ALevelSceneEmptyingTheCacheOnDestructionOutlivesNoneOfItsSkeletons) {
    writeSkeleton(kKey);
    LevelScene* level = LevelScene::create();
    // The first enemy causes the load and the other two get the same object, so the end of one
    // enemy must not take the data from the rest.
    for (int i = 0; i < 3; ++i) {
        level->addChild(SkeletalEnemy::create(cache()->getSkeletonDataFromCache(kKey)));
    }
    runScene(level);
    stepFrames(30);

    // Replacing the scene and stepping destroys the level. The empty cache below shows that its
    // destructor ran, and the key can then be loaded again.
    runScene(engine::Scene::create());
    stepFrames(2);
    EXPECT_FALSE(cache()->isExistSkeletonDataInCache(kKey));
    EXPECT_NE(cache()->getSkeletonDataFromCache(kKey), nullptr);
}

TEST_F(SpineCacheTest, ALevelSceneStillRunningWhenTheEngineShutsDownIsSafeToo) {
    writeSkeleton(kKey);
    LevelScene* level = LevelScene::create();
    level->addChild(SkeletalEnemy::create(cache()->getSkeletonDataFromCache(kKey)));
    runScene(level);
    stepFrames(5);
    // The level is still the running scene, so it is destroyed during the engine's reset, and its
    // destructor reaches for the cache in the middle of that.
    engine::testing::resetEngineSingletons();
    EXPECT_FALSE(cache()->isExistSkeletonDataInCache(kKey));
}

}  // namespace
