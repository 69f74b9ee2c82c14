/*
 * Plays a whole session through the real scenes, finding each button in the node tree and tapping
 * it at its world position. Each helper takes the scene or layer the one before it returned, steps
 * the frames until the next should be there and returns that, or null if it did not come.
 * reachLevel chains them from the logo to the level; run then plays the level, returns to the menu
 * and makes the menu visit. The first null ends the chain and makes the exit status 1.
 */
#include "GameRun.h"

#include <cstdio>

#include "FrameClock.h"
#include "HostJobs.h"
#include "HostSession.h"
#include "LevelRun.h"
#include "LevelScript.h"
#include "LoopbackServer.h"
#include "MenuVisit.h"
#include "SceneFrames.h"
#include "WorldMapRun.h"
#include "engine.h"
#include "hud/ResultLayer.h"
#include "menus/RunningOrRisk.h"
#include "menus/StartScene.h"
#include "shop/ShopLayer.h"
#include "stage/GameScene.h"
#include "worldmap/ChooseMapScene.h"

namespace {

// Bounds on the waits for the logo to give way and for a tap to change the scene.
constexpr int kLogoFrames = 600;
constexpr int kTapFrames = 60;
// Frames for a popup to settle after it opens.
constexpr int kSettleFrames = 30;
// The result panel's buttons stand in the order replay, next, home.
constexpr size_t kHomeButton = 2;
// The menu's loading scene reads its sheets in the background before the menu comes.
constexpr int kHomeFrames = 600;
// Where the main menu and the shop put their start buttons, in their menus' coordinates.
constexpr float kMenuStartY = 230;
const engine::Vec2 kShopStartButton(999, 192.5f);

// The level is played as the demo job plays it.
const char* const kLevelJob = "demo";

// The running scene is tested before each step, so no frame is spent when the menu already runs.
// After the last allowed step it is tested once more, and null means the menu never came.
StartScene* reachMenu(SceneFrames& frames) {
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < kLogoFrames && !dynamic_cast<StartScene*>(director->getRunningScene()); ++i) {
        frames.step();
    }
    return dynamic_cast<StartScene*>(director->getRunningScene());
}

// Typed into the dialog's box through the keyboard's path, then its button is tapped.
bool acceptNickname(SceneFrames& frames, StartScene* menu) {
    engine::Node* dialog = menu->getChildByTag(StartScene::TAG_NICKNAME_DIALOG);
    engine::EditBox* box = dialog ? SceneFrames::childOf<engine::EditBox>(dialog) : nullptr;
    engine::Menu* buttons = dialog ? SceneFrames::childOf<engine::Menu>(dialog) : nullptr;
    // The box and the buttons are null when there is no dialog, so this one test covers a missing
    // dialog, a missing child and an empty menu, and front() below always has an element.
    if (!box || !buttons || buttons->getChildren().empty()) {
        std::fprintf(stderr, "the nickname dialog is not shown\n");
        return false;
    }
    frames.step(kSettleFrames);
    box->beginEditing();
    box->typeText(LevelRun::kNickname);
    box->endEditing();
    std::printf("%5d  nickname \"%s\" typed\n", frames.frame(), box->getText().c_str());
    // The dialog's button is taken to be the first child of its menu.
    frames.tap(SceneFrames::worldPosition(buttons->getChildren().front()));
    frames.step(kSettleFrames);
    // Both must hold: the dialog is gone from the menu scene and the main menu takes touches
    // again. A dialog that stays open after the tap counts as a refusal.
    const bool accepted = !menu->getChildByTag(StartScene::TAG_NICKNAME_DIALOG) && menu->isMenuEnabled();
    std::printf("%5d  nickname %s\n", frames.frame(), accepted ? "accepted, player logged in" : "refused");
    return accepted;
}

// Gives the shop found among the menu scene's children after the popup has had its frames to
// settle, or null if the tap did not open it.
ShopLayer* openShop(SceneFrames& frames, StartScene* menu) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    std::printf("%5d  tap the main menu's start button\n", frames.frame());
    frames.tap(engine::Vec2(window.width / 2, kMenuStartY));
    frames.step(kSettleFrames);
    ShopLayer* shop = SceneFrames::childOf<ShopLayer>(menu);
    if (shop) {
        std::printf("%5d  shop opened with cat %d chosen\n", frames.frame(), shop->getChosenCat());
    }
    return shop;
}

RunningOrRisk* openModeChooser(SceneFrames& frames, ShopLayer* shop) {
    engine::Node* catMenu = shop->getChildByTag(ShopLayer::kCatMenuTag);
    if (!catMenu) {
        return nullptr;
    }
    std::printf("%5d  tap the shop's start button\n", frames.frame());
    // The button's place is given in the cat menu's own coordinates, so it has to go through that
    // node to become a point for a touch.
    frames.tap(catMenu->convertToWorldSpace(kShopStartButton));
    frames.step(kSettleFrames);
    RunningOrRisk* chooser = SceneFrames::childOf<RunningOrRisk>(shop);
    if (chooser) {
        std::printf("%5d  play-mode chooser opened\n", frames.frame());
    }
    return chooser;
}

// Running mode replaces the scene, unlike the earlier taps, which add a layer to it. So this waits
// for the menu scene to be left, within a bound, and then looks at what runs; a scene of another
// type gives null.
ChooseMapScene* chooseRunningMode(SceneFrames& frames, StartScene* menu, RunningOrRisk* chooser) {
    engine::Node* running = chooser->getChildByTag(RunningOrRisk::TAG_RUNNING);
    if (!running) {
        return nullptr;
    }
    std::printf("%5d  tap running mode\n", frames.frame());
    frames.tap(SceneFrames::worldPosition(running));
    frames.stepUntilLeaving(menu, kTapFrames);
    return dynamic_cast<ChooseMapScene*>(engine::Director::getInstance()->getRunningScene());
}

GameScene* reachLevel(SceneFrames& frames, const LevelScript& script) {
    StartScene* menu = reachMenu(frames);
    if (!menu) {
        std::fprintf(stderr, "the main menu was not reached\n");
        return nullptr;
    }
    if (!acceptNickname(frames, menu)) {
        return nullptr;
    }
    // The uploads started by the log-in are waited for before the shop is opened.
    LevelRun::awaitUploads("log-in upload");
    ShopLayer* shop = openShop(frames, menu);
    RunningOrRisk* chooser = shop ? openModeChooser(frames, shop) : nullptr;
    // Each step runs only if the one before gave a layer, so a single test of the world map
    // reports a failure at any of the three.
    ChooseMapScene* worldMap = chooser ? chooseRunningMode(frames, menu, chooser) : nullptr;
    if (!worldMap) {
        std::fprintf(stderr, "the world map was not reached from the main menu\n");
        return nullptr;
    }
    return WorldMapRun::openLevel(frames, worldMap, script.mapId, script.levelId);
}

// The result panel's home button leads through the menu's loading scene back to the main
// menu; the menu once it runs again.
StartScene* returnHome(SceneFrames& frames, GameScene* level) {
    // The cast gives null both for a missing child and for one of another type, and the tests
    // below handle both alike.
    auto* panel = dynamic_cast<ResultLayer*>(level->getChildByTag(GameScene::TAG_RESULT));
    const engine::Menu* buttons = panel ? panel->getWinMenu() : nullptr;
    // The home button has index 2, so the menu needs at least three children before at() may be
    // called.
    if (!buttons || buttons->getChildrenCount() <= kHomeButton) {
        std::fprintf(stderr, "the result panel has no home button\n");
        return nullptr;
    }
    std::printf("%5d  tap the result panel's home button\n", frames.frame());
    frames.tap(SceneFrames::worldPosition(buttons->getChildren().at(kHomeButton)));
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < kHomeFrames && !dynamic_cast<StartScene*>(director->getRunningScene()); ++i) {
        frames.step();
    }
    auto* home = dynamic_cast<StartScene*>(director->getRunningScene());
    if (!home) {
        std::fprintf(stderr, "the main menu was not reached again\n");
    }
    return home;
}

}  // namespace

int GameRun::run(const JobStart& start) {
    LevelScript script;
    // The script is parsed before anything is started, so a bad call ends with its own status and
    // leaves nothing to undo.
    if (!start.arguments.empty() || !LevelScript::parse(HostJobs::scriptOf(kLevelJob), &script)) {
        return HostJobs::kBadArguments;
    }
    // Locals are destroyed in reverse order, so the server declared here outlasts the session that
    // is played against it.
    LoopbackServer server;
    if (!server.start()) {
        return 1;
    }
    // The session and the frames both get a pointer to this clock, so it must be declared before
    // them.
    FrameClock clock(start.clockStart);
    const HostSession session(&clock);
    if (!session.isStarted()) {
        return 1;
    }
    SceneFrames frames(&clock);
    GameScene* level = reachLevel(frames, script);
    bool visited = false;
    if (level) {
        // The status does not depend on what play gives back: it is 0 only when the main menu was
        // reached again and the visit there succeeded.
        LevelRun::play(script, level, clock);
        StartScene* home = returnHome(frames, level);
        visited = home && MenuVisit::run(frames, home);
    }
    return visited ? 0 : 1;
}
