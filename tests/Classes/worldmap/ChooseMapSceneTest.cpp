/*
 * Checks the world map, where a tap on a map's paw opens the level choice of that map. In play
 * mode the paws reach up to the frontier, the first map not yet won; browse mode offers all ten. A
 * touch is followed from press to release through getIsClick, and an open level choice blocks the
 * paws until its back button removes it.
 */
#include "WorldMapTest.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrame.h"
#include "testing/TouchInjector.h"

using engine::Vec2;

class ChooseMapSceneTest : public WorldMapTest {
protected:
    ChooseMapScene* runWorldMap(int mode) {
        ChooseMapScene* worldMap = ChooseMapScene::create(mode);
        runScene(worldMap);
        return worldMap;
    }

    // Map ids count from 1 and the paws from 0, so map 3 has the paw at index 2.
    static Vec2 pawAt(ChooseMapScene* worldMap, int mapId) { return worldMap->getPaws().at(mapId - 1)->getPosition(); }

    // Null while no level choice is open, which is how the tests see that a touch chose nothing.
    static ChooseLevelLayer* levelChoiceOf(ChooseMapScene* worldMap) {
        return dynamic_cast<ChooseLevelLayer*>(worldMap->getChildByTag(ChooseMapScene::kLevelChoiceTag));
    }

    engine::testing::TouchInjector touches;
};

TEST_F(ChooseMapSceneTest, PlayShowsThePawsUpToTheFrontierWhosePawPulses) {
    winMapsBefore(3);
    ChooseMapScene* worldMap = runWorldMap(ChooseMapScene::kPlayMode);
    EXPECT_EQ(worldMap->getFrontierMap(), 3);
    for (int map = 1; map <= 10; ++map) {
        EXPECT_EQ(worldMap->getPaws().at(map - 1)->isVisible(), map <= 3) << map;
    }
    EXPECT_NEAR(pawAt(worldMap, 1).x, 304.57f, 0.01f);
    EXPECT_FLOAT_EQ(pawAt(worldMap, 1).y, 1024);
    // One pulse lasts 0.8 seconds: the frontier paw grows to 1.5 in the first half and is back at
    // 1 after the second. Time passes in whole frames, so the sizes are only compared to within
    // 0.02. The paw of map 2, already won, keeps its size.
    stepSeconds(0.4f);
    EXPECT_NEAR(worldMap->getPaws().at(2)->getScale(), 1.5f, 0.02f);
    stepSeconds(0.4f);
    EXPECT_NEAR(worldMap->getPaws().at(2)->getScale(), 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(worldMap->getPaws().at(1)->getScale(), 1);

    // The paw of map 5 is hidden, and a hidden paw must not take the touch.
    touches.tap(pawAt(worldMap, 5));
    EXPECT_EQ(levelChoiceOf(worldMap), nullptr);
    EXPECT_FALSE(worldMap->getIsClick());
}

TEST_F(ChooseMapSceneTest, TouchWithinTheMarginChoosesAndLeavingThePictureOrLosingTheTouchCancels) {
    ChooseMapScene* worldMap = runWorldMap(ChooseMapScene::kPlayMode);
    const Vec2 paw = pawAt(worldMap, 1);
    // 45 px beyond the picture's edge still counts as a press on the paw, while 55 px, tried
    // below, does not.
    const Vec2 margin = paw + Vec2(kPawWidth / 2 + 45, 0);

    touches.began(0, margin);
    EXPECT_TRUE(worldMap->getIsClick());
    // A moving finger is judged more strictly than a press: it must be on the picture itself. This
    // point, 46 px beyond the edge, therefore cancels the choice, and the release that follows
    // opens nothing.
    touches.moved(0, margin + Vec2(1, 0));
    EXPECT_FALSE(worldMap->getIsClick());
    touches.ended(0, margin);
    EXPECT_EQ(levelChoiceOf(worldMap), nullptr);

    touches.began(0, paw);
    touches.cancelled(0);
    EXPECT_FALSE(worldMap->getIsClick());
    EXPECT_EQ(levelChoiceOf(worldMap), nullptr);

    touches.tap(paw + Vec2(kPawWidth / 2 + 55, 0));
    EXPECT_EQ(levelChoiceOf(worldMap), nullptr);
    touches.tap(margin);
    ASSERT_NE(levelChoiceOf(worldMap), nullptr);
    EXPECT_EQ(user()->getPlayMapId(), 1);
}

TEST_F(ChooseMapSceneTest, OpenLevelChoiceLocksThePawsUntilItsBackButton) {
    winMapsBefore(3);
    ChooseMapScene* worldMap = runWorldMap(ChooseMapScene::kPlayMode);
    touches.tap(pawAt(worldMap, 2));
    ChooseLevelLayer* choice = levelChoiceOf(worldMap);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getMapId(), 2);
    // Null arguments are fine only because the locked map refuses the touch before it looks at
    // them.
    EXPECT_FALSE(worldMap->onTouchBegan(nullptr, nullptr));

    // The back button stands at the top right corner.
    touches.tap(Vec2(2048 - 15, 1536 - 15));
    // The choice is gone after one more frame, and only then do the paws answer again.
    stepFrames(1);
    EXPECT_EQ(levelChoiceOf(worldMap), nullptr);
    EXPECT_FALSE(worldMap->getIsClick());
    touches.tap(pawAt(worldMap, 3));
    ASSERT_NE(levelChoiceOf(worldMap), nullptr);
    EXPECT_EQ(levelChoiceOf(worldMap)->getMapId(), 3);
    EXPECT_EQ(user()->getPlayMapId(), 3);
}

TEST_F(ChooseMapSceneTest, BrowsingOffersEveryMapAndKeepsThePlayMap) {
    // A value other than the map tapped below, so that the test can tell whether browsing
    // overwrites it.
    user()->setPlayMapId(4);
    ChooseMapScene* worldMap = runWorldMap(ChooseMapScene::kBrowseMode);
    EXPECT_EQ(worldMap->getFrontierMap(), 10);
    int labels = 0;
    for (engine::Node* child : worldMap->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // Adds 1 for each sprite whose frame is the label, and 0 for other children, including
        // sprites without a frame.
        labels += sprite && sprite->getSpriteFrame() && sprite->getSpriteFrame()->getName() == "strategylabel.png";
    }
    EXPECT_EQ(labels, 10);
    touches.tap(pawAt(worldMap, 9));
    ChooseLevelLayer* choice = levelChoiceOf(worldMap);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getMode(), ChooseLevelLayer::kBrowseMode);
    EXPECT_EQ(user()->getPlayMapId(), 4);
    stepSeconds(0.8f);
    EXPECT_FLOAT_EQ(worldMap->getPaws().at(9)->getScale(), 1);
}
