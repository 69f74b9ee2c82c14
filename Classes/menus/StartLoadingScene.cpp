#include "menus/StartLoadingScene.h"

#include <new>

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
    return true;
}
