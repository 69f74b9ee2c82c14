#include "menus/StartScene.h"

#include <new>

#include "core/Global.h"
#include "core/UserInfo.h"

namespace {

constexpr int kAdFailTextId = 87;

}  // namespace

StartScene* StartScene::create() {
    auto* scene = new (std::nothrow) StartScene();
    if (scene != nullptr && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool StartScene::init() {
    if (!Scene::init()) {
        return false;
    }
    if (UserInfo* user = UserInfo::getInstance()) {
        user->toastCount = 0;
    }
    return true;
}

void StartScene::setMenuEnable(bool enabled) { menuEnabled = enabled; }

void StartScene::showAdFailTip(float) { Global::showInfo(Global::readXml(kAdFailTextId)); }

void StartScene::watchAdsSuccess(float) { setMenuEnable(true); }
