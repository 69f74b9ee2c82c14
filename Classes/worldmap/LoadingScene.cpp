#include "worldmap/LoadingScene.h"

#include <new>

LoadingScene* LoadingScene::create() {
    auto* scene = new (std::nothrow) LoadingScene();
    if (scene != nullptr && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool LoadingScene::init() { return Scene::init(); }
