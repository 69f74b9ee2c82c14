/*
 * Owns the scheduler, action manager, event dispatcher and texture cache, and drives them from
 * stepFrame(). Scene changes pass through _nextScene: replaceScene() only stores the scene, and
 * applyPendingScene() makes the switch at the start of the next frame. Each frame is also timed,
 * and the dearest one without a scene change is kept. end() likewise only sets a flag, which
 * stepFrame() acts on once its frame is complete.
 */
#include "scene/Director.h"

#include <chrono>

#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "physics/PhysicsWorld.h"
#include "platform/app/View.h"
#include "resources/TextureCache.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"

namespace engine {

namespace {

Director* sDirector = nullptr;
const Size kDefaultDesignSize(2048, 1536);

}  // namespace

Director* Director::getInstance() {
    if (!sDirector) {
        sDirector = new Director();
    }
    return sDirector;
}

Director* Director::getInstanceIfExists() { return sDirector; }

void Director::destroyInstance() {
    if (sDirector) {
        // The pointer is cleared after the delete, so scene code that asks for the director while
        // exiting gets this one and does not create another.
        delete sDirector;
        sDirector = nullptr;
    }
}

Director::Director()
    : _designSize(kDefaultDesignSize),
      _scheduler(new Scheduler()),
      _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()),
      _textureCache(new TextureCache()) {}

// The scene exits first, while the scheduler, actions and dispatcher it may call still exist. The
// pool drains a second time for objects autoreleased while timers and actions were being dropped.
Director::~Director() {
    exitRunningScene();
    clearRetained(_nextScene);
    AutoreleasePool::getInstance()->clear();
    _scheduler->unscheduleAll();
    _actionManager->removeAllActions();
    AutoreleasePool::getInstance()->clear();
    // Before the scheduler: the texture loader hands its results to the scheduler's queue.
    _textureCache->release();
    _actionManager->release();
    _scheduler->release();
    // Last: every node freed above takes its listeners out of the dispatcher.
    _eventDispatcher->release();
    _eventDispatcher = nullptr;
    setView(nullptr);
}

void Director::setView(View* view) { setRetained(_view, view); }

void Director::setAnimationInterval(double seconds) {
    if (seconds <= 0) {
        log("director: animation interval must be positive, got %f", seconds);
        return;
    }
    _animationInterval = seconds;
}

// The flip is its own inverse: with a design height of 1536, y 100 becomes 1436 and 1436 becomes
// 100.
Vec2 Director::convertToGL(const Vec2& viewPoint) const { return Vec2(viewPoint.x, _designSize.height - viewPoint.y); }

Vec2 Director::convertToUI(const Vec2& glPoint) const { return Vec2(glPoint.x, _designSize.height - glPoint.y); }

void Director::runWithScene(Scene* scene) { replaceScene(scene, 0); }

void Director::replaceScene(Scene* scene) { replaceScene(scene, 0); }

void Director::replaceScene(Scene* scene, float fadeSeconds) {
    if (!scene) {
        log("director: replaceScene with a null scene");
        return;
    }
    setRetained(_nextScene, scene);
    _nextFade = fadeSeconds > 0 ? fadeSeconds : 0;
}

void Director::startAnimation() {
    // A call while already animating leaves the flag alone, so it does not cost a frame its dt.
    if (!_animating) {
        _firstFrameAfterStart = true;
    }
    _animating = true;
}

bool Director::consumeFirstFrameAfterStart() {
    const bool first = _firstFrameAfterStart;
    _firstFrameAfterStart = false;
    return first;
}

void Director::exitRunningScene() {
    if (!_runningScene) {
        return;
    }
    // Panels look their scene up while they exit, so the old scene stays the running one
    // until its exit and cleanup are over.
    Scene* old = _runningScene;
    if (old->isRunning()) {
        old->onExit();
    }
    old->cleanup();
    _runningScene = nullptr;
    // A later scene may be allocated at the old address, so visitScene() must not compare against
    // it.
    _visitedScene = nullptr;
    old->release();
}

void Director::applyPendingScene() {
    if (!_nextScene) {
        return;
    }
    Scene* next = _nextScene;
    // Cleared before any scene code runs, so a replaceScene() from onEnter() stays pending for the
    // next frame. The reference taken there passes to _runningScene without another retain.
    _nextScene = nullptr;
    exitRunningScene();
    _eventDispatcher->forgetTouchClaims();
    // The new scene is already the running scene inside its own onEnter.
    _runningScene = next;
    _fadeDuration = _nextFade;
    _fadeElapsed = 0;
    next->onEnter();
}

void Director::stepPhysics(float dt) {
    PhysicsWorld* world = _runningScene ? _runningScene->getPhysicsWorld() : nullptr;
    if (world && world->isAutoStep() && dt > 0) {
        world->step(dt);
    }
}

void Director::visitScene() {
    // Nothing is rasterised: the visit's only outcome is the draw indices, and while no visit
    // could give out other ones, those of the last walk stand.
    if (!_runningScene || (_runningScene == _visitedScene && Node::getDrawOrderStamp() == _visitedDrawOrder)) {
        return;
    }
    int drawCounter = 0;
    _runningScene->visit(drawCounter);
    _visitedScene = _runningScene;
    // Read after the walk, so a stamp the walk itself moved does not cause another one.
    _visitedDrawOrder = Node::getDrawOrderStamp();
}

void Director::noteFrameCost(double seconds, bool changedScene) {
    if (!changedScene && seconds > _dearestSteadyFrame.seconds) {
        _dearestSteadyFrame = FrameCost{seconds, _totalFrames};
    }
}

void Director::stepFrame(float dt) {
    if (_ended) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    // Touches delivered between frames count towards this one: 2 ms of them, 9 ms stepped and 4 ms
    // discounted give a cost of 7 ms.
    const double deliveredBefore = _eventDispatcher->getDeliverySeconds() - _deliverySecondsAtFrameEnd;
    // Read before applyPendingScene() clears _nextScene; the second test, at the end, catches a
    // change asked for during the frame.
    const bool changesScene = _nextScene != nullptr;
    _scheduler->beginFrame();
    applyPendingScene();
    _actionManager->update(dt);
    _scheduler->runUpdates(dt);
    _scheduler->runTimers(dt);
    _scheduler->runEngineThreadFunctions();
    stepPhysics(dt);
    visitScene();
    // The frame that switches scenes counts too: a 0.5 s fade at dt 0.25 is over after two frames.
    if (isFading()) {
        _fadeElapsed += dt;
    }
    ++_totalFrames;
    AutoreleasePool::getInstance()->clear();
    _deliverySecondsAtFrameEnd = _eventDispatcher->getDeliverySeconds();
    const double stepped = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    noteFrameCost(deliveredBefore + stepped - _discountedSeconds, changesScene || _nextScene != nullptr);
    _discountedSeconds = 0;
    if (_endRequested) {
        _endRequested = false;
        _ended = true;
        exitRunningScene();
        AutoreleasePool::getInstance()->clear();
    }
}

}  // namespace engine
