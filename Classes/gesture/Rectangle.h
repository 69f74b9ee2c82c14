#pragma once

namespace FingerRecognizer {

// (x, y) is the corner with the smallest coordinates.
struct Rectangle {
    double x;
    double y;
    double width;
    double height;

    Rectangle(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}
};

}  // namespace FingerRecognizer
