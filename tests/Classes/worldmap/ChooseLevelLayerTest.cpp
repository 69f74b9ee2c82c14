/*
 * Checks the level choice of one map: the player strokes across a lamp to light it, which creates
 * the level buttons, and then taps a button to start that level. Lighting starts a fade during
 * which strokes and taps are ignored, so tests step 1.25 seconds before the next input. Browse
 * mode starts with the lamp lit and opens walkthroughs instead of levels. Results are read from
 * the layer, from UserInfo, from the save file and from the log of sound calls.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "WorldMapTest.h"
#include "gesture/InputKind.h"
#include "hud/StrategyLayer.h"
#include "testing/SqlFile.h"
#include "testing/TouchInjector.h"

using engine::Vec2;

class ChooseLevelLayerTest : public WorldMapTest {
protected:
    // Returns one sign for each level of the map. The game mode is set before the layer is
    // created, and in play mode the lamp is lit first, as the buttons appear only with the light.
    static std::vector<int> signsOf(int levelMode, int mapId, UserInfo::GAME_MODE gameMode) {
        user()->setGameMode(gameMode);
        ChooseLevelLayer* choice = ChooseLevelLayer::create(levelMode, mapId);
        if (levelMode == ChooseLevelLayer::kPlayMode) {
            choice->light();
        }
        return choice->getLevelSigns();
    }

    // Counts rows in the save file itself, so a test sees what was really written and not just
    // what UserInfo holds in memory.
    static int ownedItemRows() {
        return std::stoi(engine::testing::querySql(saveFile(DB_NAME), "SELECT count(*) FROM t_qx_user_props"));
    }

    // A horizontal stroke of the given kind at height y across the lamp.
    static void strokeAt(ChooseLevelLayer* choice, float y, int kind = FingerRecognizer::INPUT_LEFT_TO_RIGHT_LINE) {
        choice->gestureCallback(kind, Vec2(kLampCentre.x - 150, y), Vec2(kLampCentre.x + 150, y), 0, 0, 0, 0);
    }

    static float lampTop() { return kLampCentre.y + kLampHeight / 2; }
    static float lampBottom() { return kLampCentre.y - kLampHeight / 2; }
};

TEST_F(ChooseLevelLayerTest, SignsByModeMapAndOpenLevels) {
    using Signs = std::vector<int>;
    // The length of a list is the map's number of levels: six on map 5, five on map 7, four on map
    // 4. With the maps before 6 not yet won, risk mode replaces all signs of map 5 but the last by
    // 7, while running mode numbers them plainly.
    EXPECT_EQ(signsOf(1, 5, UserInfo::MODE_RISK), (Signs{7, 7, 7, 7, 7, 6}));
    EXPECT_EQ(signsOf(1, 5, UserInfo::MODE_RUNNING), (Signs{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(signsOf(1, 7, UserInfo::MODE_RISK), (Signs{7, 7, 7, 7, 5}));
    EXPECT_EQ(signsOf(1, 4, UserInfo::MODE_RISK), (Signs{1, 2, 3, 4}));
    EXPECT_EQ(signsOf(1, 3, UserInfo::MODE_NONE), (Signs{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(signsOf(0, 5, UserInfo::MODE_RISK), (Signs{1, 2, 3, 4, 5, 6}));
    for (int levelMode : {0, 1}) {
        for (UserInfo::GAME_MODE gameMode : {UserInfo::MODE_RISK, UserInfo::MODE_RUNNING}) {
            // Map 10 starts its numbers again after the third level, whichever of the two modes is
            // set.
            EXPECT_EQ(signsOf(levelMode, 10, gameMode), (Signs{1, 2, 3, 1, 2, 3, 4, 5}));
        }
    }
    // Comes last because it changes the progress that the lines above depend on. With it the signs
    // of 7 on map 5 give way to plain numbers.
    winMapsBefore(6);
    EXPECT_EQ(signsOf(1, 5, UserInfo::MODE_RISK), (Signs{1, 2, 3, 4, 5, 6}));
}

TEST_F(ChooseLevelLayerTest, StartingALevelSetsItsFloorByGameModeAndLoadsIt) {
    winMapsBefore(5);
    struct Case {
        int map;
        int level;
        UserInfo::GAME_MODE gameMode;
        const char* floor;
    };
    // Level 4-4 uses floor1 in both modes, 2-4 and 3-2 only in risk mode, and 1-2 in neither case
    // shown. Without a game mode the floor keeps its earlier value, though the door is still set.
    const Case cases[] = {
        {4, 4, UserInfo::MODE_RISK, "floor1"}, {4, 4, UserInfo::MODE_RUNNING, "floor1"},
        {2, 4, UserInfo::MODE_RISK, "floor1"}, {2, 4, UserInfo::MODE_RUNNING, "floor"},
        {3, 2, UserInfo::MODE_RISK, "floor1"}, {3, 2, UserInfo::MODE_RUNNING, "floor"},
        {1, 2, UserInfo::MODE_RISK, "floor"},  {4, 4, UserInfo::MODE_NONE, "unchanged"},
    };
    for (const Case& c : cases) {
        user()->setGameMode(c.gameMode);
        user()->setPlayFloor("unchanged");
        user()->setPlayDoor("");
        ChooseLevelLayer* choice = litChoice(c.map);
        tapLevel(choice, c.level);
        EXPECT_EQ(user()->getPlayLevelId(), c.level);
        EXPECT_EQ(user()->getPlayFloor(), c.floor) << c.map << "-" << c.level << " in mode " << c.gameMode;
        EXPECT_EQ(user()->getPlayDoor(), "door");
        // The change of scene takes effect with the next frame, not within the tap.
        stepFrames(1);
        EXPECT_NE(dynamic_cast<LoadingScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
        // Puts an empty scene in place of the loading scene, so that it does not go on loading
        // during the next case.
        runScene(engine::Scene::create());
    }
}

TEST_F(ChooseLevelLayerTest, LampLightsOnlyByALineStrokeAcrossItsUpperTwoThirds) {
    struct Case {
        int kind;
        float y;
        bool lights;
    };
    // The limit lies one third of the lamp's height above its bottom. Strokes 5 px to either side
    // of it show that the one above lights the lamp and the one below does not. A vertical line or
    // a click fails even at a good height.
    const Case cases[] = {
        {FingerRecognizer::INPUT_LEFT_TO_RIGHT_LINE, lampTop() - 20, true},
        {FingerRecognizer::INPUT_LINE_UP_DIAGONAL_RTL, lampBottom() + kLampHeight / 3 + 5, true},
        {FingerRecognizer::INPUT_UP_TO_DOWN_LINE, lampTop() - 20, false},
        {FingerRecognizer::INPUT_CLICK, lampTop() - 20, false},
        {FingerRecognizer::INPUT_LEFT_TO_RIGHT_LINE, lampBottom() + kLampHeight / 3 - 5, false},
    };
    for (const Case& c : cases) {
        // Emptied for each case, or the sound of an earlier lighting would count for a stroke that
        // lights nothing.
        engine::AudioEngine::getInstance()->clearCallLog();
        auto* choice = ChooseLevelLayer::create(ChooseLevelLayer::kPlayMode, 1);
        scene()->addChild(choice);
        strokeAt(choice, c.y, c.kind);
        EXPECT_EQ(choice->isLampLit(), c.lights) << "kind " << c.kind << " at " << c.y;
        EXPECT_EQ(played("playEffect(sound/s023.mp3"), c.lights) << "kind " << c.kind;
        EXPECT_EQ(choice->levelSprites.size(), c.lights ? 4u : 0u);
        choice->removeFromParent();
    }
}

TEST_F(ChooseLevelLayerTest, FirstLightingRecordsTheLampTipOnceAndRelightingReadsNoDatabase) {
    const int rowsBefore = ownedItemRows();
    ASSERT_FALSE(user()->isTipOwn(61));
    auto* choice = ChooseLevelLayer::create(ChooseLevelLayer::kPlayMode, 1);
    scene()->addChild(choice);
    // The child with tag 9 is there only until the first lighting, which also records tip 61 as
    // owned.
    EXPECT_NE(choice->getChildByTag(9), nullptr);

    strokeAt(choice, lampTop() - 20);
    EXPECT_EQ(choice->getChildByTag(9), nullptr);
    EXPECT_TRUE(user()->isTipOwn(61));
    EXPECT_EQ(ownedItemRows(), rowsBefore + 1);
    EXPECT_TRUE(played("playEffect(sound/s029.mp3, true, 1, 0, 1)"));

    // A stroke during the fade does nothing; after it, one across the upper half puts the lamp out.
    strokeAt(choice, lampTop() - 20);
    EXPECT_TRUE(choice->isLampLit());
    stepSeconds(1.25f);
    EXPECT_FALSE(choice->isLightFading());
    // Putting out has a stricter limit than lighting: the stroke must pass above the centre. 10 px
    // below it leaves the lamp lit, 10 px above puts it out and removes the buttons.
    strokeAt(choice, kLampCentre.y - 10);
    EXPECT_TRUE(choice->isLampLit());
    strokeAt(choice, kLampCentre.y + 10);
    EXPECT_FALSE(choice->isLampLit());
    EXPECT_TRUE(choice->levelSprites.empty());

    // Winning 1-1 after the first lighting must not show yet: level 2, at index 1, stays closed
    // because relighting uses what the layer has already read. The tip is not recorded again
    // either, neither as a row nor in ownedTips.
    win({{1, 1}});
    strokeAt(choice, lampTop() - 20);
    EXPECT_EQ(ownedItemRows(), rowsBefore + 1);
    ASSERT_EQ(choice->levelSprites.size(), 4u);
    EXPECT_FALSE(choice->levelSprites.at(1)->canClick());
    EXPECT_EQ(std::count(user()->ownedTips.begin(), user()->ownedTips.end(), 61), 1);
}

TEST_F(ChooseLevelLayerTest, TapsStartOnlyOpenLevelsBySingleClicksAfterTheFade) {
    auto* choice = ChooseLevelLayer::create(ChooseLevelLayer::kPlayMode, 2);
    scene()->addChild(choice);
    choice->light();
    // Lighting plays s023 too, so the log is emptied after it; from here on that sound can only
    // come from a started level.
    engine::AudioEngine::getInstance()->clearCallLog();
    // Level 1 is open, so only the running fade can hold this tap back.
    tapLevel(choice, 1);
    EXPECT_EQ(user()->getPlayLevelId(), 0);
    stepSeconds(1.25f);

    // Level 5 is still closed, and the double click falls on the open level 1. Neither starts a
    // level or makes the sound.
    tapLevel(choice, 5);
    choice->clickCallback(FingerRecognizer::INPUT_DOUBLE_CLICK, choice->levelSprites.at(0)->getPosition());
    EXPECT_EQ(user()->getPlayLevelId(), 0);
    EXPECT_FALSE(played("s023"));
    tapLevel(choice, 1);
    EXPECT_EQ(user()->getPlayLevelId(), 1);
    EXPECT_TRUE(played("playEffect(sound/s023.mp3"));
}

TEST_F(ChooseLevelLayerTest, BrowsingOpensEveryLevelWithAMarkerUnlessItsWalkthroughIsOwned) {
    // The pair is map and level: the walkthrough of 3-2 is owned, so level 2 alone has no marker.
    user()->ownedStrategies.push_back({3, 2});
    auto* choice = ChooseLevelLayer::create(ChooseLevelLayer::kBrowseMode, 3);
    scene()->addChild(choice);
    EXPECT_TRUE(choice->isLampLit());
    ASSERT_EQ(choice->levelSprites.size(), 6u);
    for (int level = 1; level <= 6; ++level) {
        EXPECT_TRUE(choice->levelSprites.at(level - 1)->canClick());
        EXPECT_EQ(choice->isBuyNodeVisible(level), level != 2) << level;
    }
    choice->setBuyNodeVisible(4, false);
    // Levels count from 1 and map 3 has six, so 7 and 0 lie just outside and must be ignored
    // without harm.
    choice->setBuyNodeVisible(7, false);
    choice->setBuyNodeVisible(0, false);
    EXPECT_FALSE(choice->isBuyNodeVisible(4));

    // Strokes do nothing here, and a tap opens the walkthrough panel instead of the level.
    stepSeconds(1.25f);
    strokeAt(choice, kLampCentre.y + 10);
    EXPECT_TRUE(choice->isLampLit());
    tapLevel(choice, 2);
    EXPECT_NE(dynamic_cast<StrategyLayer*>(scene()->getChildByTag(ChooseMapScene::kStrategyTag)), nullptr);
    EXPECT_EQ(user()->getPlayLevelId(), 0);
}

TEST_F(ChooseLevelLayerTest, BackButtonOverALevelReturnsToThePlayWorldMap) {
    ChooseLevelLayer* choice = litChoice(2);
    EXPECT_TRUE(choice->isLampLit());
    // The screen is 2048 x 1536, so this point lies 15 px inside the top right corner, on the back
    // button.
    engine::testing::TouchInjector().tap(Vec2(2048 - 15, 1536 - 15));
    stepFrames(1);
    auto* worldMap = dynamic_cast<ChooseMapScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(worldMap, nullptr);
    EXPECT_EQ(worldMap->getMode(), ChooseMapScene::kPlayMode);
    EXPECT_TRUE(played("playEffect(sound/s024.mp3"));
}
