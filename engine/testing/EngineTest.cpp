/*
 * Surrounds each test with fresh engine singletons, a temporary writable folder, the fixture's own
 * clock and HTTP transport, and a scene already running. The singletons are reset both before and
 * after a test, so neither earlier leftovers nor its own state carry over. Tests then move the
 * engine on by stepping the director's frames.
 */
#include "testing/EngineTest.h"

#include <cmath>

#include "audio/AudioEngine.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "network/HttpClient.h"
#include "platform/AndroidLog.h"
#include "platform/analytics/Analytics.h"
#include "platform/app/View.h"
#include "platform/jni/JavaBridge.h"
#include "resources/AnimationCache.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"

namespace engine::testing {

namespace {

const Size kTestDesignSize(2048, 1536);

}  // namespace

void resetEngineSingletons() {
    // Before the director: its replies are queued on the director's scheduler.
    HttpClient::destroyInstance();
    // Must come before FileUtils goes: the store's writer finishes a waiting text on destruction
    // and writes it through FileUtils.
    KeyValueStore::destroyInstance();
    AudioEngine::destroyInstance();
    JavaBridge::destroyInstance();
    Analytics::destroyInstance();
    platform::clearAndroidLogRecords();
    View::setContextAttributes(ContextAttributes());
    Director::destroyInstance();
    SpriteFrameCache::destroyInstance();
    AnimationCache::destroyInstance();
    FileUtils::destroyInstance();
    AutoreleasePool::destroyInstance();
}

void EngineTest::SetUp() {
    resetEngineSingletons();
    _writableDir = std::make_unique<TempWritableDir>();
    setLogEcho(false);
    Clock::install(&_clock);
    View* view = View::create("Lumivar");
    view->setDesignResolutionSize(kTestDesignSize.width, kTestDesignSize.height, ResolutionPolicy::SHOW_ALL);
    Director::getInstance()->setView(view);
    HttpClient::getInstance()->setTransport(&_http);
    _scene = Scene::create();
    runScene(_scene);
}

void EngineTest::TearDown() {
    _scene = nullptr;
    resetEngineSingletons();
    // Kept until after the reset, since destroying the store may still write a flushed text.
    _writableDir.reset();
    Clock::install(nullptr);
    setLogEcho(true);
}

void EngineTest::stepFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        Director::getInstance()->stepFrame(dt);
    }
}

void EngineTest::stepSeconds(float s, float dt) {
    // Rounds up to whole frames, so a quotient of 2.5 gives 3. The small subtraction absorbs float
    // error: 60.00001 gives 60 frames, not 61.
    const int frames = static_cast<int>(std::ceil(s / dt - 1e-4f));
    stepFrames(frames, dt);
}

void EngineTest::runScene(Scene* scene) {
    Director::getInstance()->replaceScene(scene);
    // A frame of zero length follows the switch, so it adds nothing to the time a test steps
    // through.
    Director::getInstance()->stepFrame(0);
}

void EngineTest::drainPool() { AutoreleasePool::getInstance()->clear(); }

}  // namespace engine::testing
