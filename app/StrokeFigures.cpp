#include "StrokeFigures.h"

#include <algorithm>

#include "engine.h"
#include "gesture/SampleGestures.h"
#include "mechanisms/CatHead.h"
#include "stage/MapLayer.h"

namespace {

// The cat-head figure has some 450 points, drawn every fourth one, and begins on the ring
// around the head, this far to its left on the screen.
constexpr size_t kCatHeadFigureStride = 4;
constexpr float kCatHeadRingOffset = 250;
// The seed figure drawn every fourth point, tall enough to count and centred to the hero's right
// on screen, so that the seed looks for the "left" ends ahead.
constexpr size_t kSeedFigureStride = 4;
constexpr float kSeedFigureHeight = 400;
constexpr float kSeedFigureCentreX = 1400;
constexpr float kSeedFigureCentreY = 700;
// The door figure has some 400 points; a finger drawing every fourth of them finishes in under
// two seconds, while the portal ahead is still in reach.
constexpr size_t kDoorFigureStride = 4;
// The line template is short and at the top of the view; the drawn line is stretched and
// lowered into the middle of the view.
constexpr double kShotStretch = 8;
constexpr double kShotLeft = 400;
constexpr double kShotY = 700;

FingerRecognizer::Path2D everyNth(const FingerRecognizer::Path2D& points, size_t stride) {
    FingerRecognizer::Path2D thinned;
    for (size_t i = 0; i < points.size(); i += stride) {
        thinned.push_back(points[i]);
    }
    return thinned;
}

}  // namespace

FingerRecognizer::Path2D StrokeFigures::lightning() {
    return FingerRecognizer::SampleGestures().getGestureLightningL_R();
}

FingerRecognizer::Path2D StrokeFigures::door() {
    return everyNth(FingerRecognizer::SampleGestures().getGestureDoor(), kDoorFigureStride);
}

FingerRecognizer::Path2D StrokeFigures::seed() {
    const FingerRecognizer::Path2D points = FingerRecognizer::SampleGestures().getGestureSeed();
    double minX = points.front().x, maxX = minX, minY = points.front().y, maxY = minY;
    for (const FingerRecognizer::Point2D& point : points) {
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    const double scale = kSeedFigureHeight / std::max(maxY - minY, 1.0);
    const auto placed = [&](const FingerRecognizer::Point2D& point) {
        return FingerRecognizer::Point2D(kSeedFigureCentreX + (point.x - (minX + maxX) / 2) * scale,
                                         kSeedFigureCentreY + (point.y - (minY + maxY) / 2) * scale);
    };
    FingerRecognizer::Path2D drawn;
    for (const FingerRecognizer::Point2D& point : everyNth(points, kSeedFigureStride)) {
        drawn.push_back(placed(point));
    }
    drawn.push_back(placed(points.back()));
    return drawn;
}

FingerRecognizer::Path2D StrokeFigures::shot() {
    FingerRecognizer::Path2D points = FingerRecognizer::SampleGestures().getGestureLeftToRightLine();
    const double first = points.empty() ? 0 : points.front().x;
    for (FingerRecognizer::Point2D& point : points) {
        point.x = kShotLeft + (point.x - first) * kShotStretch;
        point.y = kShotY + point.y;
    }
    return points;
}

FingerRecognizer::Path2D StrokeFigures::catHead(MapLayer* level) {
    FingerRecognizer::Path2D points =
        everyNth(FingerRecognizer::SampleGestures().getGestureCat(), kCatHeadFigureStride);
    if (level->catHeads.empty() || points.empty()) {
        return points;
    }
    CatHead* head = level->catHeads.at(0);
    const engine::Vec2 onScreen = level->getMap()->convertToWorldSpace(head->getHeadCenterPos());
    const engine::Vec2 start =
        engine::Director::getInstance()->convertToUI(onScreen - engine::Vec2(kCatHeadRingOffset, 0));
    const double dx = start.x - points[0].x;
    const double dy = start.y - points[0].y;
    for (FingerRecognizer::Point2D& point : points) {
        point.x += dx;
        point.y += dy;
    }
    return points;
}
