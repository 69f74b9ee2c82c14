// Every scene and panel of the game built from the assets that ship, without a single stand-in
// of the tests' own: none of them may look up a picture, frame, sheet, particle, skeleton, tile
// map or numbered text that is not there.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/SpineCache.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hud/DialogLabel.h"
#include "hud/LightTipLayer.h"
#include "hud/NotEnough.h"
#include "hud/PauseLayer.h"
#include "hud/ResultLayer.h"
#include "hud/ReviveLayer.h"
#include "hud/ShowCardLayer.h"
#include "hud/StrategyLayer.h"
#include "hud/WaitLayer.h"
#include "mechanisms/PuzzleLayer.h"
#include "mechanisms/StonePuzzle.h"
#include "menus/LogoScene.h"
#include "menus/MusicLayer.h"
#include "menus/ProducerLayer.h"
#include "menus/RankingListLayer.h"
#include "menus/RunningOrRisk.h"
#include "menus/StartLoadingScene.h"
#include "menus/StartScene.h"
#include "resources/FileUtils.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "shop/ShopLayer.h"
#include "shop/WeiXinLayer.h"
#include "stage/GameScene.h"
#include "testing/EngineTest.h"
#include "worldmap/CardLayer.h"
#include "worldmap/ChooseLevelLayer.h"
#include "worldmap/ChooseMapScene.h"
#include "worldmap/LoadingScene.h"

using engine::Director;
using engine::Node;
using engine::Scene;

namespace {

// The engine's and the game's lines for an asset that is not there.
const char* const kMissingAssetLines[] = {
    "image not found",
    "sprite: no image",
    "sprite frame: no texture",
    "sprite frames: no frame",
    "sprite frames: no sheet",
    "sprite frames: .* has no (frames|texture)",
    "files: no property list",
    "particle: (cannot read|no texture)",
    "motion streak: no texture",
    "skeleton atlas: ",
    "skeleton json: ",
    "skeleton: (unknown animation|a node needs skeleton data)",
    "tmx: .* not found",
    "failed to load",
    "texts: .* has no text",
    "no skeleton",
    "no animation",
};

// Map 1 and level 1 serve wherever a scene or panel needs a place in the game.
constexpr int kDemoMap = 1;
constexpr int kDemoLevel = 1;
// How long a scene or panel runs before it is removed or replaced. An asset that is first looked
// up later than this goes unnoticed.
constexpr float kSettleSeconds = 1.0f;
// Must be long enough for the logo scene to hand over to the main menu, which startAsANewPlayer()
// checks.
constexpr float kLogoSeconds = 4.0f;
// Must be long enough for the loading scene to reach the game scene; the level test checks that it
// did.
constexpr float kLoadingSeconds = 3.0f;
constexpr int kNoticeKinds[] = {1, 2, 3, 4};
constexpr int kCurrencies[] = {1, 2, 3, 4};
// Number of the text shown with the spell page. A number without a text would be caught through
// its log line.
constexpr int kSpellPageText = 82;
const char* const kSpellPage = "magicBook/u1012.png";
const char* const kDiaryPage = "magicBook/u1031.png";
const char* const kPuzzleName = "p1";

}  // namespace

// The tests work through the log: they build and run the scenes first, and expectNoMissingAsset()
// then searches what was logged on the way. It therefore has to be the last call of a test.
class ShippedAssetsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Drops what earlier tests in the same process left behind, before the shipped assets are
        // added to the search path.
        resetGame();
        engine::FileUtils::getInstance()->addSearchPath(LUMIVAR_BUILT_ASSET_ROOT);
    }

    void TearDown() override {
        EngineTest::TearDown();
        resetGame();
    }

    // These objects live as long as the process. A skeleton kept from an earlier test could hide
    // that its file is missing.
    static void resetGame() {
        SpineCache::destroyInstance();
        MySqlite::destroyInstance();
        UserInfo::destroyInstance();
    }

    // The logo's preloading and the first start's profile, as a new player's first run has them.
    void startAsANewPlayer() {
        // The logo scene moves on by itself; the test just lets the time pass and then expects the
        // main menu.
        runScene(LogoScene::create());
        stepSeconds(kLogoSeconds);
        ASSERT_NE(dynamic_cast<StartScene*>(Director::getInstance()->getRunningScene()), nullptr);
        MySqlite* db = MySqlite::getInstance();
        // The profile is read between opening and closing the database, and the later scenes take
        // it from UserInfo.
        db->openSqlite();
        UserInfo::getInstance()->readUserData("Mira");
        db->closeSqlite();
    }

    void runAndSettle(Scene* next) {
        ASSERT_NE(next, nullptr);
        runScene(next);
        stepSeconds(kSettleSeconds);
    }

    // Adds each panel to the running scene, lets it come in and removes it again.
    void showEach(const std::vector<std::function<Node*()>>& panels) {
        for (const auto& make : panels) {
            Node* panel = make();
            ASSERT_NE(panel, nullptr);
            // Asked for anew in each round, so the panel goes on whatever scene is running by
            // then.
            Scene* running = Director::getInstance()->getRunningScene();
            running->addChild(panel, 1000 - 1);
            stepSeconds(kSettleSeconds);
            panel->removeFromParent();
            stepFrames(1);
        }
    }

    // The loading scene's textures load on a thread of their own; each frame waits for them.
    void stepThroughLoading() {
        // With a frame of 1/60 s this is about 180 frames. The cast drops any fraction.
        const int frames = static_cast<int>(kLoadingSeconds / kFrame);
        for (int frame = 0; frame < frames; ++frame) {
            // Game time is simulated but the loading thread runs in real time. Without the wait,
            // the number of frames needed would depend on the speed of the disk.
            Director::getInstance()->getTextureCache()->waitForAsyncLoads();
            stepFrames(1);
        }
    }

    void expectNoMissingAsset() {
        for (const char* pattern : kMissingAssetLines) {
            // Compiled once for each pattern. The search matches anywhere in a line, so text
            // before or after the pattern does not matter, and ".*" spans the name of the asset.
            const std::regex line(pattern);
            for (const std::string& logged : logCapture().lines()) {
                // EXPECT lets the loop go on, so one run lists all the matching lines and not just
                // the first.
                EXPECT_FALSE(std::regex_search(logged, line)) << logged;
            }
        }
    }
};

TEST_F(ShippedAssetsTest, TheMenusFindEveryAsset) {
    startAsANewPlayer();
    // The card layer is opened with both 0 and 1, as the two may show different pictures.
    showEach({
        [] { return MusicLayer::create(); },
        [] { return ProducerLayer::create(); },
        [] { return RankingListLayer::createLayer("1"); },
        [] { return ShopLayer::create(); },
        [] { return CardLayer::create(0); },
        [] { return CardLayer::create(1); },
        [] { return WeiXinLayer::create(); },
        [] { return RunningOrRisk::create(); },
        [] { return WaitLayer::create(); },
    });
    for (int kind : kNoticeKinds) {
        // The notice is put on the running scene by the call itself and no node is returned, so it
        // cannot go through showEach(). It is removed by its tag, 1000, before the next kind is
        // shown.
        Global::getTip(kind);
        stepSeconds(kSettleSeconds);
        Director::getInstance()->getRunningScene()->removeChildByTag(1000);
    }
    expectNoMissingAsset();
}

TEST_F(ShippedAssetsTest, TheWorldMapAndTheLevelChoicesFindEveryAsset) {
    startAsANewPlayer();
    // The map and its level choice are built in both modes, and the strategy panel's two modes are
    // opened over each of them.
    for (int mode : {ChooseMapScene::kBrowseMode, ChooseMapScene::kPlayMode}) {
        runAndSettle(ChooseMapScene::create(mode));
        showEach({
            [mode] { return ChooseLevelLayer::create(mode, kDemoMap); },
            [] { return StrategyLayer::create(StrategyLayer::kOfferMode, kDemoMap, kDemoLevel); },
            [] { return StrategyLayer::create(StrategyLayer::kVideoMode, kDemoMap, kDemoLevel); },
        });
    }
    expectNoMissingAsset();
}

TEST_F(ShippedAssetsTest, ALevelAndItsPanelsFindEveryAsset) {
    startAsANewPlayer();
    UserInfo* user = UserInfo::getInstance();
    // LoadingScene::create() takes no arguments, so the map and level to play have to be in
    // UserInfo before it is called.
    user->setPlayMapId(kDemoMap);
    user->setPlayLevelId(kDemoLevel);
    runScene(LoadingScene::create());
    stepThroughLoading();
    // The panels below are added to the running scene, so they are to be shown over the level and
    // not over the loading scene.
    ASSERT_NE(dynamic_cast<GameScene*>(Director::getInstance()->getRunningScene()), nullptr);
    std::vector<std::function<Node*()>> panels = {
        [] { return PauseLayer::create(); },
        [] { return ResultLayer::create(kDemoMap, kDemoLevel, 60, 50, 3); },
        [] { return ReviveLayer::create(1); },
        [] { return LightTipLayer::create(); },
        [] { return ShowCardLayer::create(kDiaryPage, nullptr); },
        [] { return ShowCardLayer::create(kSpellPage, kSpellPageText, nullptr); },
        [] { return StrategyLayer::create(StrategyLayer::kOfferMode, kDemoMap, kDemoLevel); },
        [] { return PuzzleLayer::create(kPuzzleName, StonePuzzle::create(kPuzzleName)); },
        [] { return CardLayer::create(1); },
    };
    for (int kind : kCurrencies) {
        // The kind is captured by value because the function runs later, in showEach(), when the
        // loop variable is gone.
        panels.push_back([kind] { return NotEnough::create(kind); });
    }
    showEach(panels);
    // Leaves the level by the loading scene that leads back to the main menu, so its pictures are
    // checked too.
    runAndSettle(StartLoadingScene::create(0));
    expectNoMissingAsset();
}
