#include "testing/EngineTest.h"

#include <cmath>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "scene/Director.h"

namespace engine::testing {

void resetEngineSingletons() {
    Director::destroyInstance();
    AutoreleasePool::destroyInstance();
}

void EngineTest::SetUp() {
    resetEngineSingletons();
    setLogEcho(false);
    Clock::install(&_clock);
    _scene = Scene::create();
    runScene(_scene);
}

void EngineTest::TearDown() {
    _scene = nullptr;
    resetEngineSingletons();
    Clock::install(nullptr);
    setLogEcho(true);
}

void EngineTest::stepFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        Director::getInstance()->stepFrame(dt);
    }
}

void EngineTest::stepSeconds(float s, float dt) {
    const int frames = static_cast<int>(std::ceil(s / dt - 1e-4f));
    stepFrames(frames, dt);
}

void EngineTest::runScene(Scene* scene) {
    Director::getInstance()->replaceScene(scene);
    Director::getInstance()->stepFrame(0);
}

void EngineTest::drainPool() { AutoreleasePool::getInstance()->clear(); }

}  // namespace engine::testing
