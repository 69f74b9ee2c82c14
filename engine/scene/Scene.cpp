/*
 * Builds root nodes that fill the window and, when asked, own a physics world that is destroyed
 * with them.
 */
#include "scene/Scene.h"

#include "physics/PhysicsWorld.h"
#include "scene/Director.h"

namespace engine {

Scene::Scene() {
    // Scale and rotation act about the middle, while the position still places the corner.
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorPointForPosition(true);
}

Scene* Scene::create() {
    auto* scene = new Scene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

Scene* Scene::createWithPhysics() {
    auto* scene = new Scene();
    if (scene->initWithPhysics()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

// Defined here, where PhysicsWorld is a complete type, as unique_ptr needs to delete it.
Scene::~Scene() = default;

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

// Calls this class's own init, so that a subclass's init may call initWithPhysics.
bool Scene::initWithPhysics() {
    if (!Scene::init()) {
        return false;
    }
    _physicsWorld = std::make_unique<PhysicsWorld>(this);
    return true;
}

}  // namespace engine
