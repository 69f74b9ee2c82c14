#pragma once

#include <vector>

#include "gesture/GestureTemplate.h"
#include "gesture/InputKind.h"
#include "gesture/Point2D.h"
#include "gesture/RecognitionResult.h"
#include "gesture/Rectangle.h"

namespace FingerRecognizer {

// A $1 unistroke matcher without rotation invariance: strokes and templates are resampled, each axis is
// stretched to a square on its own and the centroid moved to the origin, so orientation and drawing
// direction both count. The nearest template wins, however far away it lies.
class GeometricRecognizer {
public:
    GeometricRecognizer();
    ~GeometricRecognizer();

    bool getRotationInvariance() const;
    void setRotationInvariance(bool invariant);

    // Returns 0 once the template is registered, -1 for an empty path, which registers nothing.
    int addTemplate(E_INPUT_KIND kind, const Path2D& points);
    // The eight lines, kinds 4, 5, 2, 3, 6, 7, 8, 9 in that order.
    void loadNormalTemplates();
    // The eight lines, then every figure and mark: 62 templates whose order decides exact ties.
    void loadMagicTemplates();
    const std::vector<GestureTemplate>& getGestureTemplates() const;

    // INPUT_NONE with score 0.0 when no template is registered, or the stroke is empty or has a non-finite
    // coordinate.
    RecognitionResult recognize(const Path2D& points) const;

    Path2D normalizePath(const Path2D& points) const;
    Path2D resample(const Path2D& points) const;
    Path2D rotateToZero(const Path2D& points) const;
    Path2D rotateBy(const Path2D& points, double radians) const;
    Path2D scaleToSquare(const Path2D& points) const;
    Path2D translateToOrigin(const Path2D& points) const;
    Point2D centroid(const Path2D& points) const;
    Rectangle boundingBox(const Path2D& points) const;
    double pathLength(const Path2D& points) const;
    double getDistance(const Point2D& a, const Point2D& b) const;
    // Mean distance over the candidate's points, the template read at the candidate's indices.
    double pathDistance(const Path2D& candidate, const Path2D& templatePoints) const;
    double distanceAtAngle(const Path2D& points, const GestureTemplate& gestureTemplate, double radians) const;
    // Golden-section search over [-rotationSearchRange, +rotationSearchRange] degrees; at range 0 it is the one
    // distance at angle 0.
    double distanceAtBestAngle(const Path2D& points, const GestureTemplate& gestureTemplate) const;

private:
    double halfSquareDiagonal;
    // Degrees: the search's half width, and the interval width at which it stops.
    double rotationSearchRange;
    double rotationSearchPrecision;
    double sectionRatio;
    int resampleCount;
    int squareSide;
    bool rotationInvariant;
    std::vector<GestureTemplate> gestureTemplates;
};

}  // namespace FingerRecognizer
