#pragma once

#include "gesture/InputKind.h"
#include "gesture/Point2D.h"

namespace FingerRecognizer {

// A registered template; its points are already normalised.
struct GestureTemplate {
    E_INPUT_KIND kind;
    Path2D points;

    GestureTemplate(E_INPUT_KIND kind, const Path2D& points) : kind(kind), points(points) {}
};

}  // namespace FingerRecognizer
