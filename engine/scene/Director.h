#pragma once

#include <cstdint>

#include "base/Size.h"
#include "base/Vec2.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class TextureCache;
class View;

// Runs the scene tree one frame at a time. stepFrame(dt) is the whole frame:
//  1. a pending scene change takes effect;
//  2. running actions;
//  3. per-frame updates, in the order scheduled;
//  4. timers, in the order scheduled (those armed during this frame wait for the next);
//  5. functions queued for the engine thread;
//  6. the running scene's physics step;
//  7. the visit in drawing order, when the drawing order may have changed since the last one;
//  8. the autorelease pool drains; a pending end() takes effect.
class Director {
public:
    static Director* getInstance();
    // The director if one exists; never creates one.
    static Director* getInstanceIfExists();
    // Ends the running scene and frees everything the director owns.
    static void destroyInstance();

    static constexpr float kDefaultFadeSeconds = 0.3f;

    View* getView() const { return _view; }
    // Retains the view until another is set or the director is destroyed.
    void setView(View* view);
    void setDisplayStats(bool show) { _displayStats = show; }
    bool isDisplayStats() const { return _displayStats; }
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }

    void setDesignSize(const Size& size) { _designSize = size; }
    Size getWinSize() const { return _designSize; }
    Size getVisibleSize() const { return _designSize; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // Between view coordinates (y down) and design coordinates (y up).
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    // Scene changes take effect at the start of the next frame; of two in one frame, the
    // last wins. With a fade, touches wait until the fade is over.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void replaceScene(Scene* scene, float fadeSeconds);
    Scene* getRunningScene() const { return _runningScene; }
    bool isFading() const { return _fadeElapsed < _fadeDuration; }
    float fadeDuration() const { return _fadeDuration; }

    void stopAnimation() { _animating = false; }
    void startAnimation();
    bool isAnimating() const { return _animating; }
    // The host loop's first frame after startAnimation() is passed dt 0.
    bool consumeFirstFrameAfterStart();
    void end() { _endRequested = true; }
    bool isEnded() const { return _ended; }

    void stepFrame(float dt);
    uint64_t getTotalFrames() const { return _totalFrames; }

    // What a frame cost on the machine's steady clock, whatever the game's clock says.
    struct FrameCost {
        double seconds = 0;
        uint64_t frame = 0;
    };
    // The dearest frame so far, with the touches delivered since the frame before, that neither
    // asked for a scene change nor made one, where the new scene is built and the old one torn
    // down.
    const FrameCost& getDearestSteadyFrame() const { return _dearestSteadyFrame; }
    // Time the engine thread spent waiting on a host's stand-in, such as a reply a host waits
    // for to keep its trace the same, is not the game's: it comes off the cost of the frame
    // under way, or of the next one when it fell between frames.
    void discountWait(double seconds) { _discountedSeconds += seconds; }

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    TextureCache* getTextureCache() const { return _textureCache; }

private:
    Director();
    ~Director();

    void applyPendingScene();
    void stepPhysics(float dt);
    void visitScene();
    void noteFrameCost(double seconds, bool changedScene);
    void exitRunningScene();

    View* _view = nullptr;
    bool _displayStats = false;
    double _animationInterval = 1.0 / 60;
    Size _designSize;

    Scene* _runningScene = nullptr;
    // The scene the last visit walked, and the drawing order it saw; null when none holds.
    Scene* _visitedScene = nullptr;
    uint64_t _visitedDrawOrder = 0;
    Scene* _nextScene = nullptr;
    float _nextFade = 0;
    float _fadeDuration = 0;
    float _fadeElapsed = 0;

    bool _animating = true;
    bool _firstFrameAfterStart = false;
    bool _endRequested = false;
    bool _ended = false;
    uint64_t _totalFrames = 0;
    FrameCost _dearestSteadyFrame;
    double _deliverySecondsAtFrameEnd = 0;
    double _discountedSeconds = 0;

    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    TextureCache* _textureCache = nullptr;
};

}  // namespace engine
