/*
 * Checks the enemy and cat skeletons that SpineCache loads against the names the tests list. The
 * first test takes each key of the table, compares the number of animations, then plays them one
 * after another on track 0 and collects the fired events in a set. The second test looks names up
 * without playing them. The fixture derives from EngineTest and writes no skeletons of its own,
 * and it drops the cache after each test.
 */
#include <set>
#include <string>
#include <vector>

#include "core/SpineCache.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/TrackEntry.h"
#include "testing/EngineTest.h"

namespace {

// An empty events list is a claim too: the animation must then fire no event at all, because the
// sets are compared for equality.
struct AnimationEvents {
    const char* animation;
    std::vector<std::string> events;
};

// The keys of one entry share one list of animations, so a change to one of these skeletons has to
// be made to its siblings as well.
struct EnemySkeletons {
    std::vector<const char*> keys;
    std::vector<AnimationEvents> animations;
};

// Every enemy kind's skeletons, by type, with the animations it plays and the events it
// listens for in each.
const EnemySkeletons kEnemySkeletons[] = {
    {{"npc/n01/n01", "npc/n0166/n0166", "npc/n0177/n0177"},
     {{"jump stay back", {"s055"}}, {"jump left", {"s055"}}, {"jump right", {"s055"}}}},
    {{"npc/n02/n02", "npc/n0266/n0266"}, {{"fly", {}}}},
    {{"npc/n03/n03", "npc/n0366/n0366"}, {{"fly", {"fire"}}}},
    {{"npc/n04/n04", "npc/n0466/n0466", "npc/n0477/n0477"}, {{"walk", {}}, {"fire", {"s058"}}, {"tears", {"s049"}}}},
    {{"npc/n05/n05"}, {{"stand", {}}, {"hand", {"hand"}}, {"fire1", {"fire1"}}, {"fire2", {"fire2"}}}},
    {{"npc/n07/n07", "npc/n0766/n0766", "npc/n0777/n0777", "npc/n0788/n0788"},
     {{"walk", {}}, {"fire", {"s017"}}, {"aida", {"s051"}}}},
    {{"npc/n08/n08"},
     {{"stand", {}},
      {"walk", {}},
      {"jingzhi", {}},
      {"xiumiandoudong1", {}},
      {"xiumiandoudong2", {}},
      {"shenzhan", {"s075"}},
      {"dazhao", {"s014"}},
      {"pengzhuang", {"s015"}}}},
    {{"npc/n09/n09", "npc/n0966/n0966"}, {{"walk", {"s048"}}, {"jump", {}}}},
    {{"npc/n10/n10", "npc/n1066/n1066"}, {{"move1", {}}, {"change-back", {}}, {"fire", {"s035"}}, {"change", {}}}},
    {{"npc/n11/n11", "npc/n1166/n1166"}, {{"walk", {}}, {"fire", {"s031"}}, {"aida", {"s052"}}}},
    {{"npc/n12/n12", "npc/n1266/n1266"}, {{"stand", {}}, {"walk", {}}, {"fire1", {"s066"}}, {"fire2", {"s065"}}}},
    {{"npc/n13/n13", "npc/n1366/n1366", "npc/n1377/n1377", "npc/n1388/n1388"}, {{"fly", {}}, {"fire", {}}}},
    {{"npc/n14/n14", "npc/n1466/n1466"}, {{"walk", {}}, {"fire", {"s042"}}}},
    {{"npc/n15/n15", "npc/n1566/n1566"}, {{"walk", {}}, {"fire", {}}}},
    {{"npc/n16/n16", "npc/n1666/n1666"}, {{"fly", {}}, {"fire", {"s030"}}}},
    {{"npc/n17/n17", "npc/n1766/n1766"}, {{"stand", {}}, {"fire", {"s002"}}}},
    {{"npc/n18/n18", "npc/n1866/n1866"},
     {{"stand", {}},
      {"speak", {}},
      {"standfire", {"s008"}},
      {"standfire2", {"s016"}},
      {"jump", {"s020"}},
      {"flystand", {}},
      {"flyup", {}},
      {"flyfire", {"s005"}},
      {"flydown", {}},
      {"flygo", {}}}},
    {{"npc/n19/n19", "npc/n1966/n1966"},
     {{"stand", {}},
      {"fire1", {"s009"}},
      {"fire2", {"s016"}},
      {"fire3walk", {"s020"}},
      {"door1", {"s012"}},
      {"door2", {}}}},
    {{"npc/n00z1/n00z1", "npc/n00z2/n00z2"}, {{"stand", {}}, {"fire", {}}}},
};

}  // namespace

class EnemySkeletonsTest : public engine::testing::EngineTest {
protected:
    // The cache is a singleton and would carry its skeleton data into the next test. It is dropped
    // before the base tears the engine down.
    void TearDown() override {
        SpineCache::destroyInstance();
        EngineTest::TearDown();
    }
};

// The shipped stand-ins: each animation plays once through, firing its events, and ends.
TEST_F(EnemySkeletonsTest, EveryEnemySkeletonPlaysItsAnimationsAndEvents) {
    for (const EnemySkeletons& kind : kEnemySkeletons) {
        for (const char* key : kind.keys) {
            SCOPED_TRACE(key);
            engine::SkeletonData* data = SpineCache::getInstance()->getSkeletonDataFromCache(key);
            ASSERT_NE(data, nullptr);
            // Together with the lookups below this makes the list exact: as many animations as
            // listed, and each listed one found, leaves no room for an extra one.
            EXPECT_EQ(data->getAnimations().size(), kind.animations.size());
            engine::SkeletonNode* skeleton = engine::SkeletonNode::createWithData(data);
            ASSERT_NE(skeleton, nullptr);
            // A set, so neither the order of the events nor an event fired twice makes a
            // difference.
            std::set<std::string> fired;
            // The listener writes to fired by reference, so the skeleton must be updated only
            // while this loop body runs.
            skeleton->setEventListener([&fired](int, const engine::SkeletonEvent& event) { fired.insert(event.name); });
            for (const AnimationEvents& animation : kind.animations) {
                SCOPED_TRACE(animation.animation);
                // Events of the previous animation would otherwise be counted for this one.
                fired.clear();
                // Without looping, so that the track can run out and be found empty below.
                engine::TrackEntry* entry = skeleton->setAnimation(0, animation.animation, false);
                ASSERT_NE(entry, nullptr);
                EXPECT_GT(entry->getDuration(), 0);
                // One step a little longer than the animation passes all its event keys and its
                // end. An animation of 0.5 s is advanced by 0.51 s.
                skeleton->update(entry->getDuration() + 0.01f);
                EXPECT_EQ(fired, std::set<std::string>(animation.events.begin(), animation.events.end()));
                EXPECT_EQ(skeleton->getCurrent(0), nullptr);
            }
            // A skeleton that has its animations but shows nothing would have an empty box.
            EXPECT_GT(skeleton->getBoundingBox().size.height, 0);
        }
    }
}

// The dark cat is drawn with the played cat's own skeleton.
TEST_F(EnemySkeletonsTest, EveryCatSkeletonHasTheDarkCatsAnimations) {
    for (const char* key : {"player/cat01/cat01", "player/cat02/cat02", "player/cat03/cat03", "player/cat04/cat04",
                            "player/cat05/cat05"}) {
        SCOPED_TRACE(key);
        engine::SkeletonData* data = SpineCache::getInstance()->getSkeletonDataFromCache(key);
        ASSERT_NE(data, nullptr);
        // Further animations are allowed here, since their number is not compared.
        for (const char* animation : {"stand", "walk", "jump", "fire1", "fire2", "cry"}) {
            EXPECT_NE(data->findAnimation(animation), nullptr) << animation;
        }
    }
}
