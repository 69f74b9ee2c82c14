#pragma once

#include <cstddef>

#include "gesture/Point2D.h"

// A finger drawing a template's points, one point a frame, through the same touch entry as
// real input. Template points are in view coordinates (y down).
class ScriptedStroke {
public:
    explicit ScriptedStroke(const FingerRecognizer::Path2D& points) : _points(points) {}

    bool isDone() const { return _next > _points.size(); }
    // Sends the next touch event: the first point begins the touch, the last one ends it.
    void step();

private:
    static constexpr int kTouchId = 0;

    FingerRecognizer::Path2D _points;
    size_t _next = 0;
};
