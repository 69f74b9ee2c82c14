#include "menus/LogoScene.h"

LogoScene* LogoScene::create() {
    auto* scene = new LogoScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool LogoScene::init() { return Scene::init(); }
