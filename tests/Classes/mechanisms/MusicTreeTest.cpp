/*
 * Plays a bell tree by shooting its bells and checks the typed order, the vine that grows as a
 * bridge, the sounds and the tree's end. Each shot adds a bullet to the map and to the hero's
 * list, then runs one frame in which the tree looks for a hit. The right order marks the music box
 * as passed and grows the vine, and so does the time limit. The box's pass state is therefore both
 * a result and a switch: once it is set, bells no longer count.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "VineTest.h"
#include "audio/AudioEngine.h"
#include "hero/MagicBullet.h"
#include "hero/MagicCard.h"
#include "mechanisms/MusicBox.h"
#include "mechanisms/MusicTree.h"
#include "testing/AudioCalls.h"

using engine::Rect;
using engine::Vec2;
using engine::testing::playCount;

namespace {

const char* const kJingle = "musictree/bgm0-0.mp3";

}  // namespace

// A bell tree of order 3142 on map 3 guarding bridge site 0, with the level's music box.
class MusicTreeTest : public VineTest {
protected:
    void SetUp() override {
        VineTest::SetUp();
        for (const char* picture : {"m0246.png", "m0920.png"}) {
            engine::testing::registerSpriteFrame(picture, engine::Size(400, 600));
        }
        engine::testing::registerSpriteFrame("m1005.png", engine::Size(80, 100));
        for (const char* bell : {"m0021.png", "m0022.png", "m0023.png", "m0024.png"}) {
            engine::testing::registerSpriteFrame(bell, engine::Size(60, 60));
        }
        engine::testing::registerSpriteFrame("m0040.png", engine::Size(200, 160));
        engine::testing::registerSpriteFrame("bullet.png", engine::Size(10, 10));
        engine::testing::registerImage("Effect/note.png", engine::Size(60, 80));
        engine::testing::registerSpriteFrame("u0060.png", engine::Size(90, 90));
        engine::testing::ParticlePlistBuilder().addTo("Effect/016.plist");
    }

    MusicTree* startWithTree(const std::string& order = "3142", int mapId = 3, bool withBox = true) {
        startWithSites(mapId, {{1200, 600, 1800, 600, "musicTree"}}, [&](engine::testing::TmxBuilder& builder) {
            builder.objectGroup("items");
            // The bridgeName 0 ties the tree to the first site above, whose ends are (1200, 600)
            // and (1800, 600).
            addObject(builder, "tree", "musicTree", 1000, 200, {{"musicOrder", order}, {"bridgeName", "0"}});
            if (withBox) {
                addObject(builder, "box", "musicBox", 3000, 200, {{"musicPath", "tune.mp3"}});
            }
        });
        tree = level ? childOf<MusicTree>() : nullptr;
        box = level ? childOf<MusicBox>() : nullptr;
        return tree;
    }

    // A bullet of the hero's centred at the point; the tree's next update sees it.
    MagicBullet* shoot(const Vec2& at, MagicBullet::BULLET_TYPE type = MagicBullet::BULLET_HERO) {
        MagicBullet* bullet = MagicBullet::create(type, "bullet.png");
        level->getMap()->addChild(bullet);
        bullet->setPosition(at);
        hero->addNormalBullet(bullet);
        stepFrames(1);
        // A bullet that rang a bell has left the map in that frame, so the pointer is of use only
        // after a shot that rings nothing.
        return bullet;
    }

    // Aimed at the bell's lower right corner, clear of the bells above it, which come first.
    Vec2 aimAt(int bell) const {
        const Rect box = tree->getBellBoundingBox(tree->getBell(bell));
        return Vec2(box.getMaxX() - 5, box.getMinY() + 5);
    }

    void ring(const std::vector<int>& bells) {
        for (int bell : bells) {
            shoot(aimAt(bell));
        }
    }

    MusicTree* tree = nullptr;
    MusicBox* box = nullptr;
};

TEST_F(MusicTreeTest, BellsRungInTheOrderGrowTheTreesBridgeWithTheJingle) {
    ASSERT_NE(startWithTree(), nullptr);
    ASSERT_NE(box, nullptr);
    // The second 1 breaks 3142 at its third place. The bells after it do not fit either, and the
    // attempt is left with just the last one, 2.
    ring({3, 1, 1, 4, 2});
    EXPECT_EQ(tree->getTyped(), "2");
    EXPECT_FALSE(box->getPass());
    EXPECT_TRUE(canes().empty());
    ASSERT_NE(hero->getChildByTag(3), nullptr);

    // The solved tree leaves the map during the 1.4 s below; the extra reference keeps it readable
    // for getParent() until release().
    tree->retain();
    ring({3, 1, 4, 2});
    EXPECT_TRUE(box->getPass());
    EXPECT_EQ(playCount(kJingle), 1);
    EXPECT_EQ(hero->getChildByTag(3), nullptr);
    ASSERT_EQ(canes().size(), 1u);
    EXPECT_EQ(canes().front()->getCaneType(), "musicTree");
    // The vine starts at the left end here; with the hero turned left it starts at the right end,
    // 1800.
    EXPECT_EQ(canes().front()->getStart(), Vec2(1200, 600));
    stepSeconds(1.4f);
    EXPECT_EQ(tree->getParent(), nullptr);
    tree->release();
}

TEST_F(MusicTreeTest, ARepeatedFirstBellStartsTheAttemptAgain) {
    ASSERT_NE(startWithTree(), nullptr);
    // The second 3 is wrong as a second symbol but counts as the first of a new attempt, so 3, 1,
    // 4 stand and one 2 completes them.
    ring({3, 3, 1, 4});
    EXPECT_FALSE(box->getPass());
    ring({2});
    EXPECT_TRUE(box->getPass());
}

TEST_F(MusicTreeTest, EachBellPlaysTheNoteOfTheMap) {
    ASSERT_NE(startWithTree(), nullptr);
    // Bell 1 cannot begin 3142, yet it sounds: the note does not depend on the bell being right.
    ring({1, 4});
    EXPECT_EQ(playCount("musictree/note13.mp3"), 1);
    EXPECT_EQ(playCount("musictree/note21.mp3"), 1);
}

TEST_F(MusicTreeTest, OneBulletRingsTheFirstBellItMeetsAndGoes) {
    ASSERT_NE(startWithTree(), nullptr);
    const Rect second = tree->getBellBoundingBox(tree->getBell(2));
    const Rect third = tree->getBellBoundingBox(tree->getBell(3));
    // Between the lower right corner of bell 2 and the upper left one of bell 3.
    const Vec2 between((second.getMaxX() + third.getMinX()) / 2, (second.getMinY() + third.getMaxY()) / 2);
    // Makes sure the case is a real choice: the 86 x 86 square round the bullet also reaches bell
    // 3, so bell 2 wins by coming first.
    ASSERT_TRUE(Rect(between.x - 43, between.y - 43, 86, 86).intersectsRect(third));
    shoot(between);
    EXPECT_EQ(tree->getTyped(), "2");
    EXPECT_TRUE(hero->normalBullets.empty());
    EXPECT_EQ(childOf<MagicBullet>(), nullptr);
}

TEST_F(MusicTreeTest, TheLightsBulletsRingNothing) {
    ASSERT_NE(startWithTree(), nullptr);
    // Bell 3 would be the right first symbol, so an empty attempt shows that the bullet's type was
    // refused, not the bell.
    MagicBullet* bullet = shoot(aimAt(3), MagicBullet::BULLET_LIGHT);
    EXPECT_EQ(tree->getTyped(), "");
    EXPECT_EQ(bullet->getParent(), level->getMap());
    EXPECT_EQ(hero->getChildByTag(3), nullptr);
}

TEST_F(MusicTreeTest, ThreeMinutesAfterTheFirstBellTheBridgeGrowsWithoutTheJingle) {
    ASSERT_NE(startWithTree(), nullptr);
    hero->setDir(Cat::DIR_LEFT);
    // A wrong bell is enough to start the clock. The steps look at 179.5 s and 180.5 s, either
    // side of the three minutes.
    ring({2});
    stepSeconds(179.5f);
    EXPECT_TRUE(canes().empty());
    stepSeconds(1);
    ASSERT_EQ(canes().size(), 1u);
    EXPECT_EQ(canes().front()->getStart(), Vec2(1800, 600));
    EXPECT_EQ(canes().front()->getDir(), 1);
    EXPECT_TRUE(box->getPass());
    EXPECT_EQ(playCount(kJingle), 0);
    EXPECT_EQ(hero->getChildByTag(3), nullptr);
}

TEST_F(MusicTreeTest, APassedMusicBoxSilencesTheBells) {
    ASSERT_NE(startWithTree(), nullptr);
    box->setPass(true);
    ring({3, 1, 4, 2});
    EXPECT_EQ(tree->getTyped(), "");
    EXPECT_TRUE(canes().empty());
}

TEST_F(MusicTreeTest, ALongOrderIsMatchedWhole) {
    // With 28 digits the order is longer than a 64-bit integer can hold, so it has to be compared
    // as text.
    const std::string order = "1234123412341234123412341234";
    ASSERT_NE(startWithTree(order), nullptr);
    std::vector<int> bells;
    for (char digit : order) {
        bells.push_back(digit - '0');
    }
    ring(bells);
    EXPECT_TRUE(box->getPass());
}

TEST_F(MusicTreeTest, OnMap2Level2TheVanishingTreeDropsTheMoonCardUntilTheMoonIsLearnt) {
    for (bool learnt : {false, true}) {
        SCOPED_TRACE(learnt);
        if (learnt) {
            user()->masteredMagics.push_back(Global::MAGIC_MOON);
        }
        ASSERT_NE(startWithTree("3142", 2), nullptr);
        // Set once the level runs and before the tree goes, which is when the drop is decided.
        user()->setPlayLevelId(2);
        // Taken while the tree still stands; the card is expected 50 px to the right of the tree's
        // position.
        const Vec2 at = tree->getPosition() + Vec2(50, 200);
        tree->treeDisappear();
        stepSeconds(1.05f);
        MagicCard* card = childOf<MagicCard>();
        EXPECT_EQ(card != nullptr, !learnt);
        if (card) {
            EXPECT_NEAR(card->getPositionX(), at.x, 1e-3);
        }
    }
}

TEST_F(MusicTreeTest, WithoutAMusicBoxTheTreeCountsAsUnsolvedAndItsVineStillGrowsOnce) {
    ASSERT_NE(startWithTree("3142", 3, false), nullptr);
    ring({3, 1, 4, 2});
    ASSERT_EQ(canes().size(), 1u);
    // Calls the timed growth by hand after the solution. With no box to remember the pass, the
    // tree itself has to keep a second vine from growing.
    tree->growCaneUpdate(0);
    EXPECT_EQ(canes().size(), 1u);
}
