/*
 * Sends scripted touches straight to the director's event dispatcher, which is looked up afresh on
 * each call. The gestures tap and drag are built from the single events, so they reach listeners
 * by the same path.
 */
#include "testing/TouchInjector.h"

#include "input/EventDispatcher.h"
#include "scene/Director.h"

namespace engine::testing {

namespace {

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

}  // namespace

void TouchInjector::began(int id, const Vec2& point) { dispatcher()->dispatchTouchBegan(id, point); }

void TouchInjector::moved(int id, const Vec2& point) { dispatcher()->dispatchTouchMoved(id, point); }

void TouchInjector::ended(int id, const Vec2& point) { dispatcher()->dispatchTouchEnded(id, point); }

void TouchInjector::cancelled(int id) { dispatcher()->dispatchTouchCancelled(id); }

void TouchInjector::tap(const Vec2& point, int id) {
    began(id, point);
    ended(id, point);
}

void TouchInjector::drag(const Vec2& from, const Vec2& to, int steps, int id) {
    began(id, from);
    for (int i = 1; i <= steps; ++i) {
        // With steps 4 the moves land at 0.25, 0.5, 0.75 and 1 of the way. With steps 0 or less
        // the loop is skipped, so nothing is divided by zero.
        moved(id, from.lerp(to, static_cast<float>(i) / static_cast<float>(steps)));
    }
    ended(id, to);
}

}  // namespace engine::testing
