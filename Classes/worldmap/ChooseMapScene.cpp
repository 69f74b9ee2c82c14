#include "worldmap/ChooseMapScene.h"

#include <new>

ChooseMapScene* ChooseMapScene::create(int mode) {
    auto* scene = new (std::nothrow) ChooseMapScene();
    if (scene != nullptr && scene->init(mode)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool ChooseMapScene::init(int) { return Scene::init(); }
