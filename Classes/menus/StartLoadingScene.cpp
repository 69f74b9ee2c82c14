/*
 * Reloads the menu's picture sheets behind a progress bar and a walking cat, then swaps itself for
 * a new main menu. init requests the sheets and then schedules update. Each finished request
 * raises loadedCount, and update turns loadedCount over totalCount into the bar's fill and the
 * cat's place. Once the two counts meet, update stops itself and start opens the menu, with the
 * shop on top in mode 1.
 */
#include "menus/StartLoadingScene.h"

#include <new>

#include "base/Log.h"
#include "core/RingBackdrop.h"
#include "core/UserInfo.h"
#include "menus/StartScene.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Sprite.h"
#include "resources/SpriteFrameCache.h"
#include "resources/Texture.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "shop/ShopLayer.h"
#include "skeleton/SkeletonNode.h"

using namespace engine;

namespace {

const char* const kBarFrame = "missionpg.png";
constexpr float kBarY = 50;
const char* const kCatJson = "player/cat01/cat01.json";
const char* const kCatAtlas = "player/cat01/cat01.atlas";
constexpr float kCatScale = 1.0f;
constexpr float kCatStartX = 70;
const char* const kCatWalk = "walk";
const char* const kSignFrame = "send.png";

// The menu's sheets, reloaded in this order.
const char* const kMenuSheets[] = {"start01", "start02", "start03", "start04"};
const char* const kPictureSuffix = ".png";
const char* const kPlistSuffix = ".plist";

// The same number as the tag StartScene gives the shop its own buttons open, so the shop is found
// the same way whichever opened it.
constexpr int kShopTag = 2;
constexpr int kShopZOrder = 0;

}  // namespace

StartLoadingScene* StartLoadingScene::create(int mode) {
    auto* scene = new (std::nothrow) StartLoadingScene();
    if (scene != nullptr && scene->init(mode)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool StartLoadingScene::init(int loadingMode) {
    if (!Scene::init()) {
        return false;
    }
    mode = loadingMode;
    addBackGround();
    addProgress();
    const Size window = Director::getInstance()->getWinSize();
    if (Sprite* sign = Sprite::createWithSpriteFrameName(kSignFrame)) {
        sign->setPosition(window.width / 2, window.height / 2);
        addChild(sign);
    }
    // The requests come before scheduleUpdate, so totalCount is already 4 at the first update;
    // with nothing requested, 0 == 0 would open the menu at once.
    loadPlistRes();
    scheduleUpdate();
    return true;
}

StartLoadingScene::~StartLoadingScene() { RingBackdrop::removeTextures(); }

void StartLoadingScene::addBackGround() { RingBackdrop::addTo(this); }

void StartLoadingScene::addProgress() {
    const Size window = Director::getInstance()->getWinSize();
    progressBar = ProgressTimer::create(Sprite::createWithSpriteFrameName(kBarFrame));
    if (!progressBar) {
        return;
    }
    progressBar->setPosition(window.width / 2, kBarY);
    progressBar->setType(ProgressTimer::Type::BAR);
    // A midpoint at x 0 and a change rate of 1 across and 0 up make the bar grow from its left end
    // to the right at full height.
    progressBar->setMidpoint(Vec2(0, 0.5f));
    progressBar->setBarChangeRate(Vec2(1, 0));
    progressBar->setPercentage(0);
    addChild(progressBar);

    walkingCat = SkeletonNode::createWithFiles(kCatJson, kCatAtlas, kCatScale);
    if (walkingCat) {
        walkingCat->setPosition(kCatStartX, progressBar->getPositionY() - progressBar->getContentSize().height / 2);
        walkingCat->setAnimation(0, kCatWalk, true);
        addChild(walkingCat);
    }
}

void StartLoadingScene::loadPlistRes() {
    TextureCache* textures = Director::getInstance()->getTextureCache();
    const std::weak_ptr<int> sceneAlive = alive;
    for (const char* key : kMenuSheets) {
        const std::string sheet = key;
        // The callback holds a raw this, so it asks the weak pointer first: the shared pointer
        // dies with the scene, and a texture that arrives later is then ignored.
        textures->addImageAsync(sheet + kPictureSuffix, [this, sceneAlive, sheet](Texture* texture) {
            if (!sceneAlive.expired()) {
                loadPlistResCallback(texture, sheet);
            }
        });
        ++totalCount;
    }
}

// A sheet that failed to load still counts, or the scene would wait for ever; its frames need
// their texture, so it registers none.
void StartLoadingScene::loadPlistResCallback(Texture* texture, const std::string& key) {
    if (texture) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(key + kPlistSuffix, texture);
    } else {
        log("StartLoadingScene: \"%s%s\" failed to load, its sheet's frames are skipped", key.c_str(), kPictureSuffix);
    }
    ++loadedCount;
}

void StartLoadingScene::update(float) {
    // Cast before dividing, as whole numbers would give 0 until the last sheet. One sheet of four
    // gives 0.25: the bar stands at 25 percent and, with a bar 400 wide, the cat at 70 + 100 =
    // 170.
    const float ratio = static_cast<float>(loadedCount) / static_cast<float>(totalCount);
    if (progressBar) {
        progressBar->setPercentage(ratio * 100);
        if (walkingCat) {
            walkingCat->setPositionX(kCatStartX + progressBar->getContentSize().width * ratio);
        }
    }
    if (loadedCount == totalCount) {
        // Stopped before start, or the next update would find the counts still equal and build
        // another menu.
        unscheduleUpdate();
        start();
    }
}

void StartLoadingScene::start() {
    StartScene* menu = StartScene::create();
    if (!menu) {
        log("StartLoadingScene: the main menu could not be built");
        return;
    }
    Director::getInstance()->replaceScene(menu);
    if (mode != kShopMode) {
        return;
    }
    UserInfo::getInstance()->setGameMode(UserInfo::MODE_NONE);
    if (ShopLayer* shop = ShopLayer::create()) {
        menu->addChild(shop, kShopZOrder, kShopTag);
    }
    menu->setMenuEnable(false);
}
