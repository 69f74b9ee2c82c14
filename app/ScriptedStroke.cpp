/*
 * Replays a path as touch events, one for each call, turning view coordinates into the
 * dispatcher's.
 */
#include "ScriptedStroke.h"

#include "input/EventDispatcher.h"
#include "scene/Director.h"

void ScriptedStroke::step() {
    if (isDone() || _points.empty()) {
        _next = _points.size() + 1;
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    // With 3 points, _next 0 begins the touch at point 0, 1 and 2 move it, and 3 ends it at point
    // 2 again.
    const size_t index = _next < _points.size() ? _next : _points.size() - 1;
    const engine::Vec2 point =
        director->convertToGL(engine::Vec2(static_cast<float>(_points[index].x), static_cast<float>(_points[index].y)));
    if (_next == 0) {
        dispatcher->dispatchTouchBegan(kTouchId, point);
    } else if (_next < _points.size()) {
        dispatcher->dispatchTouchMoved(kTouchId, point);
    } else {
        dispatcher->dispatchTouchEnded(kTouchId, point);
    }
    ++_next;
}
