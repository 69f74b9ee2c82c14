#pragma once

#include <vector>

namespace FingerRecognizer {

// A stroke or template point in view pixels, y growing downward.
struct Point2D {
    double x;
    double y;

    Point2D() : x(0.0), y(0.0) {}
    Point2D(double x, double y) : x(x), y(y) {}
};

// Points in drawing order; the form of both a stroke and a template.
typedef std::vector<Point2D> Path2D;

}  // namespace FingerRecognizer
