#include "menus/StartScene.h"

#include <new>

#include "core/UserInfo.h"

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
