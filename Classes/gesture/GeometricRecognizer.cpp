/*
 * Finds the registered template nearest to a drawn stroke and scores the match. addTemplate and
 * recognize send their points through the same normalizePath, so the two paths can be compared
 * index by index as mean point distance. The templates are therefore prepared once, and each
 * recognition normalises only the stroke before a linear scan over them. With rotation invariance
 * on, that scan also searches for the angle at which the stroke fits each template best.
 */
#include "gesture/GeometricRecognizer.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "base/Log.h"
#include "gesture/SampleGestures.h"

namespace FingerRecognizer {

namespace {

// Half the diagonal of a square of side 250: 250 * sqrt(2) / 2 = 176.78. It has to change together
// with kSquareSide, or the scores lose their scale.
const double kHalfSquareDiagonal = 176.7766952966369;
// The angle search is set up in degrees and turns paths in radians.
const double kRotationSearchRangeInvariant = 45.0;
// Exactly 0 is what distanceAtBestAngle tests for to skip the angle search.
const double kRotationSearchRangeFixed = 0.0;
const double kRotationSearchPrecision = 2.0;
const double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
// This ratio r satisfies r * r = 1 - r, which is what lets the search reuse one of its two probes
// after every cut.
const double kSectionRatio = 0.6180339887498949;
// 128 points along a path leave 127 equal intervals between them.
const int kResampleCount = 128;
const int kSquareSide = 250;

// Holding the builder as a member pointer keeps the tables constant and lets one loop call every
// entry on a single SampleGestures object.
struct KindBuilder {
    E_INPUT_KIND kind;
    Path2D (SampleGestures::*build)();
};

// Both template sets register these first, so a line beats a figure at an exactly equal distance.
const KindBuilder kLineTemplates[] = {
    {INPUT_LEFT_TO_RIGHT_LINE, &SampleGestures::getGestureLeftToRightLine},
    {INPUT_RIGHT_TO_LEFT_LINE, &SampleGestures::getGestureRightToLeftLine},
    {INPUT_UP_TO_DOWN_LINE, &SampleGestures::getGestureUpToDownLine},
    {INPUT_DOWN_TO_UP_LINE, &SampleGestures::getGestureDownToUpLine},
    {INPUT_LINE_DOWN_DIAGONAL_LTR, &SampleGestures::getGestureLineDownDiagonal_LTR},
    {INPUT_LINE_DOWN_DIAGONAL_RTL, &SampleGestures::getGestureLineDownDiagonal_RTL},
    {INPUT_LINE_UP_DIAGONAL_LTR, &SampleGestures::getGestureLineUpDiagonal_LTR},
    {INPUT_LINE_UP_DIAGONAL_RTL, &SampleGestures::getGestureLineUpDiagonal_RTL},
};

// Registration order decides exact ties; the hourglasses and the lightning deliberately leave kind order.
const KindBuilder kFigureTemplates[] = {
    {INPUT_DOWN, &SampleGestures::getGestureDown},
    {INPUT_DOWN_R, &SampleGestures::getGestureDownR},
    {INPUT_UP, &SampleGestures::getGestureUp},
    {INPUT_UP_R, &SampleGestures::getGestureUpR},
    {INPUT_LEFT, &SampleGestures::getGestureLeft},
    {INPUT_LEFT_R, &SampleGestures::getGestureLeftR},
    {INPUT_RIGHT, &SampleGestures::getGestureRight},
    {INPUT_RIGHT_R, &SampleGestures::getGestureRightR},
    {INPUT_X, &SampleGestures::getGestureX},
    {INPUT_W, &SampleGestures::getGestureW},
    {INPUT_QUESTION_MARK, &SampleGestures::getGestureQuestionMark},
    {INPUT_DELETE, &SampleGestures::getGestureDelete},
    {INPUT_ARROW, &SampleGestures::getGestureArrow},
    {INPUT_STAR, &SampleGestures::getGestureStar},
    {INPUT_STAR_R, &SampleGestures::getGestureStarR},
    {INPUT_STAR_1, &SampleGestures::getGestureStar_1},
    {INPUT_STAR_1R, &SampleGestures::getGestureStar_1R},
    {INPUT_STAR_2, &SampleGestures::getGestureStar_2},
    {INPUT_STAR_2R, &SampleGestures::getGestureStar_2R},
    {INPUT_STAR_3, &SampleGestures::getGestureStar_3},
    {INPUT_STAR_3R, &SampleGestures::getGestureStar_3R},
    {INPUT_STAR_4, &SampleGestures::getGestureStar_4},
    {INPUT_STAR_4R, &SampleGestures::getGestureStar_4R},
    {INPUT_SEED, &SampleGestures::getGestureSeed},
    {INPUT_SEED_R, &SampleGestures::getGestureSeedR},
    {INPUT_SEED_1, &SampleGestures::getGestureSeed_1},
    {INPUT_SEED_1R, &SampleGestures::getGestureSeed_1R},
    {INPUT_CAT, &SampleGestures::getGestureCat},
    {INPUT_CAT_R, &SampleGestures::getGestureCatR},
    {INPUT_CAT_1, &SampleGestures::getGestureCat_1},
    {INPUT_CAT_1R, &SampleGestures::getGestureCat_1R},
    {INPUT_CAT_2, &SampleGestures::getGestureCat_2},
    {INPUT_CAT_2R, &SampleGestures::getGestureCat_2R},
    {INPUT_CAT_3, &SampleGestures::getGestureCat_3},
    {INPUT_CAT_3R, &SampleGestures::getGestureCat_3R},
    {INPUT_DOOR, &SampleGestures::getGestureDoor},
    {INPUT_DOOR_R, &SampleGestures::getGestureDoorR},
    {INPUT_HOURGLASS_RIGHT, &SampleGestures::getGestureHourGlassRight},
    {INPUT_HOURGLASS_LEFT, &SampleGestures::getGestureHourGlassLeft},
    {INPUT_STONE, &SampleGestures::getGestureStone},
    {INPUT_STONE_R, &SampleGestures::getGestureStoneR},
    {INPUT_LIGHTNING_U_D, &SampleGestures::getGestureLightningU_D},
    {INPUT_LIGHTNING_D_U, &SampleGestures::getGestureLightningD_U},
    {INPUT_LIGHTNING_R_L, &SampleGestures::getGestureLightningR_L},
    {INPUT_LIGHTNING_L_R, &SampleGestures::getGestureLightningL_R},
    {INPUT_LIGHTNING_L_R_D, &SampleGestures::getGestureLightningL_R_D},
    {INPUT_LIGHTNING_R_L_D, &SampleGestures::getGestureLightningR_L_D},
    {INPUT_LIGHTNING_L_R_U, &SampleGestures::getGestureLightningL_R_U},
    {INPUT_LIGHTNING_R_L_U, &SampleGestures::getGestureLightningR_L_U},
    {INPUT_MOON_U_D, &SampleGestures::getGestureMoonU_D},
    {INPUT_MOON_U_D_R, &SampleGestures::getGestureMoonU_D_R},
    {INPUT_MOON_D_U, &SampleGestures::getGestureMoonD_U},
    {INPUT_MOON_D_U_R, &SampleGestures::getGestureMoonD_U_R},
    {INPUT_MONEY, &SampleGestures::getGestureMoney},
};

// N is deduced from the table, so a new row is registered without any count to update. A row whose
// builder returns no points is logged and left out by addTemplate.
template <std::size_t N>
void registerAll(GeometricRecognizer& recognizer, const KindBuilder (&entries)[N]) {
    SampleGestures samples;
    for (const KindBuilder& entry : entries) {
        recognizer.addTemplate(entry.kind, (samples.*entry.build)());
    }
}

// True for an empty path as well, which is why recognize tests for emptiness separately.
bool allFinite(const Path2D& points) {
    for (const Point2D& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return false;
        }
    }
    return true;
}

}  // namespace

GeometricRecognizer::GeometricRecognizer()
    : halfSquareDiagonal(kHalfSquareDiagonal),
      rotationSearchRange(kRotationSearchRangeFixed),
      rotationSearchPrecision(kRotationSearchPrecision),
      sectionRatio(kSectionRatio),
      resampleCount(kResampleCount),
      squareSide(kSquareSide),
      rotationInvariant(false) {
    setRotationInvariance(false);
}

GeometricRecognizer::~GeometricRecognizer() { gestureTemplates.clear(); }

bool GeometricRecognizer::getRotationInvariance() const { return rotationInvariant; }

// Call this before adding templates. Stored templates keep the form they were normalised in, so a
// later switch would compare rotated strokes with unrotated templates, or the reverse.
void GeometricRecognizer::setRotationInvariance(bool invariant) {
    rotationInvariant = invariant;
    rotationSearchRange = invariant ? kRotationSearchRangeInvariant : kRotationSearchRangeFixed;
}

int GeometricRecognizer::addTemplate(E_INPUT_KIND kind, const Path2D& points) {
    if (points.empty()) {
        engine::log("gesture template of kind %d has no points", static_cast<int>(kind));
        return -1;
    }
    // Nothing checks for an existing entry of this kind, so one kind may own several templates and
    // the nearest of them counts.
    gestureTemplates.emplace_back(kind, normalizePath(points));
    return 0;
}

// Both loaders append to what is already registered; calling one after the other holds the lines
// twice.
void GeometricRecognizer::loadNormalTemplates() { registerAll(*this, kLineTemplates); }

void GeometricRecognizer::loadMagicTemplates() {
    registerAll(*this, kLineTemplates);
    registerAll(*this, kFigureTemplates);
}

const std::vector<GestureTemplate>& GeometricRecognizer::getGestureTemplates() const { return gestureTemplates; }

RecognitionResult GeometricRecognizer::recognize(const Path2D& points) const {
    // A non-finite coordinate spreads through the sums of the normalisation, so no template would be nearest by any
    // measure that means something.
    if (gestureTemplates.empty() || points.empty() || !allFinite(points)) {
        return RecognitionResult(INPUT_NONE, 0.0);
    }
    const Path2D candidate = normalizePath(points);
    double best = std::numeric_limits<double>::max();
    int index = -1;
    for (std::size_t i = 0; i < gestureTemplates.size(); ++i) {
        const double distance = distanceAtBestAngle(candidate, gestureTemplates[i]);
        // The strict comparison keeps the earlier template on a tie, and a distance that is not a
        // number is never chosen because the comparison is false.
        if (distance < best) {
            best = distance;
            index = static_cast<int>(i);
        }
    }
    // Only a stroke whose every distance is not a number stays without a nearest template.
    if (index == -1) {
        return RecognitionResult(INPUT_NONE, 1.0);
    }
    // A perfect match scores 1.0 and a mean distance of 88.39 scores about 0.5. Nothing clamps the
    // result, so a distance above the half diagonal gives a negative score.
    return RecognitionResult(gestureTemplates[index].kind, 1.0 - best / halfSquareDiagonal);
}

// The order matters: points are spaced evenly while the stroke still has its drawn proportions,
// and the turn comes before each axis is stretched. Centring comes last because scaling multiplies
// the coordinates and so moves the centroid.
Path2D GeometricRecognizer::normalizePath(const Path2D& points) const {
    Path2D path = resample(points);
    if (rotationInvariant) {
        path = rotateToZero(path);
    }
    return translateToOrigin(scaleToSquare(path));
}

Path2D GeometricRecognizer::resample(const Path2D& points) const {
    Path2D out;
    if (points.empty()) {
        return out;
    }
    out.push_back(points.front());
    // A stroke 254 units long gets an interval of 254 / 127 = 2 units.
    const double interval = pathLength(points) / (resampleCount - 1);
    // A single point fails the size test, skips the loop below and comes back as a path of one
    // point.
    if (points.size() > 1 && interval == 0.0) {
        // A stroke that never moved: two copies of its one spot, which scaling then puts at (0, 0), instead of
        // the not-a-number point that dividing by the zero interval would make.
        out.push_back(points.front());
        return out;
    }
    const std::size_t limit = static_cast<std::size_t>(resampleCount);
    double accumulated = 0.0;
    Point2D previous = points.front();
    std::size_t i = 1;
    // The limit only bounds the loop for spans too small for the coordinates' precision to advance along.
    while (i < points.size() && out.size() < limit) {
        const Point2D& current = points[i];
        const double d = getDistance(previous, current);
        if (accumulated + d >= interval) {
            // With interval 2, accumulated 1.5 and d 2, t is 0.25, so q lies a quarter of the way
            // along the segment. accumulated stays below interval, so d is above 0 here; repeated
            // points take the other branch and are never divided by.
            const double t = (interval - accumulated) / d;
            const Point2D q(previous.x + t * (current.x - previous.x), previous.y + t * (current.y - previous.y));
            out.push_back(q);
            // q splits the segment, so the next step measures from q to the same point again.
            previous = q;
            accumulated = 0.0;
        } else {
            accumulated += d;
            previous = current;
            ++i;
        }
    }
    // Rounding can leave the last span just short of a full interval, which ends the loop with 127
    // points; the stroke's own end point then completes the set.
    if (out.size() == limit - 1) {
        out.push_back(points.back());
    }
    return out;
}

Path2D GeometricRecognizer::rotateToZero(const Path2D& points) const {
    if (points.empty()) {
        return points;
    }
    const Point2D c = centroid(points);
    // theta is the direction from the first point to the centroid, and turning by -theta makes it
    // 0. With the first point at (0, 0) and the centroid at (3, 3), theta is 45 degrees and the
    // first point ends 4.24 to the left of the centroid at the same height.
    const double theta = std::atan2(c.y - points.front().y, c.x - points.front().x);
    return rotateBy(points, -theta);
}

// Turning about the centroid leaves it in place, so a centred path stays centred while the angle
// search turns it.
Path2D GeometricRecognizer::rotateBy(const Path2D& points, double radians) const {
    const Point2D c = centroid(points);
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    Path2D out;
    out.reserve(points.size());
    for (const Point2D& p : points) {
        const double dx = p.x - c.x;
        const double dy = p.y - c.y;
        out.emplace_back(dx * cosine - dy * sine + c.x, dx * sine + dy * cosine + c.y);
    }
    return out;
}

Path2D GeometricRecognizer::scaleToSquare(const Path2D& points) const {
    const Rectangle box = boundingBox(points);
    const double side = squareSide;
    Path2D out;
    out.reserve(points.size());
    for (const Point2D& p : points) {
        // Each axis has its own factor: a box of 500 by 5 has x halved and y multiplied by 50. An
        // axis with no extent, such as y in an exactly horizontal line, becomes 0 instead of being
        // divided by zero.
        const double x = box.width == 0.0 ? 0.0 : p.x * (side / box.width);
        const double y = box.height == 0.0 ? 0.0 : p.y * (side / box.height);
        out.emplace_back(x, y);
    }
    return out;
}

Path2D GeometricRecognizer::translateToOrigin(const Path2D& points) const {
    const Point2D c = centroid(points);
    Path2D out;
    out.reserve(points.size());
    for (const Point2D& p : points) {
        out.emplace_back(p.x - c.x, p.y - c.y);
    }
    return out;
}

// This is the mean of the points, not the middle of the bounding box, so a denser part of the path
// pulls it closer.
Point2D GeometricRecognizer::centroid(const Path2D& points) const {
    if (points.empty()) {
        return Point2D();
    }
    double sumX = 0.0;
    double sumY = 0.0;
    for (const Point2D& p : points) {
        sumX += p.x;
        sumY += p.y;
    }
    const double n = static_cast<double>(points.size());
    return Point2D(sumX / n, sumY / n);
}

Rectangle GeometricRecognizer::boundingBox(const Path2D& points) const {
    if (points.empty()) {
        return Rectangle(0.0, 0.0, 0.0, 0.0);
    }
    // The extremes start at opposite ends of the range so that the first point replaces all four.
    // The lower end is -max() because min() for a double is its smallest positive normal value.
    double minX = std::numeric_limits<double>::max();
    double minY = std::numeric_limits<double>::max();
    double maxX = -std::numeric_limits<double>::max();
    double maxY = -std::numeric_limits<double>::max();
    for (const Point2D& p : points) {
        if (p.x < minX) {
            minX = p.x;
        }
        if (p.x > maxX) {
            maxX = p.x;
        }
        if (p.y < minY) {
            minY = p.y;
        }
        if (p.y > maxY) {
            maxY = p.y;
        }
    }
    return Rectangle(minX, minY, maxX - minX, maxY - minY);
}

double GeometricRecognizer::pathLength(const Path2D& points) const {
    double length = 0.0;
    // Starting at 1 gives length 0 for an empty path or a single point, without computing size() -
    // 1 on an unsigned zero.
    for (std::size_t i = 1; i < points.size(); ++i) {
        length += getDistance(points[i - 1], points[i]);
    }
    return length;
}

double GeometricRecognizer::getDistance(const Point2D& a, const Point2D& b) const {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

double GeometricRecognizer::pathDistance(const Path2D& candidate, const Path2D& templatePoints) const {
    if (candidate.empty()) {
        return 0.0;
    }
    // Paths can differ in length: a motionless stroke has 2 points against a full template's 128,
    // so only the first 2 pairs are compared and nothing is read past the shorter path.
    const std::size_t paired = candidate.size() < templatePoints.size() ? candidate.size() : templatePoints.size();
    double sum = 0.0;
    for (std::size_t i = 0; i < paired; ++i) {
        sum += getDistance(candidate[i], templatePoints[i]);
    }
    return sum / static_cast<double>(candidate.size());
}

double GeometricRecognizer::distanceAtAngle(const Path2D& points, const GestureTemplate& gestureTemplate,
                                            double radians) const {
    // A turn by 0 about the centroid is no turn, but would still round every coordinate.
    if (radians == 0.0) {
        return pathDistance(points, gestureTemplate.points);
    }
    // Only the stroke is turned; the template's stored points stay as they are.
    return pathDistance(rotateBy(points, radians), gestureTemplate.points);
}

double GeometricRecognizer::distanceAtBestAngle(const Path2D& points, const GestureTemplate& gestureTemplate) const {
    if (rotationSearchRange == 0.0) {
        return distanceAtAngle(points, gestureTemplate, 0.0);
    }
    const double phi = sectionRatio;
    const double precision = rotationSearchPrecision * kRadiansPerDegree;
    double lo = -rotationSearchRange * kRadiansPerDegree;
    double hi = rotationSearchRange * kRadiansPerDegree;
    // For a range of 45 degrees the first probes fall at about -10.6 and +10.6 degrees.
    double x1 = phi * lo + (1.0 - phi) * hi;
    double f1 = distanceAtAngle(points, gestureTemplate, x1);
    double x2 = (1.0 - phi) * lo + phi * hi;
    double f2 = distanceAtAngle(points, gestureTemplate, x2);
    // Each pass keeps about 0.618 of the interval, so 90 degrees shrinks below the 2 degree
    // precision after 8 passes, each costing one new distance.
    while (std::fabs(hi - lo) > precision) {
        // The better fit is taken to lie below x2, so the top part is cut off. The old x1 already
        // sits where the new x2 belongs: with hi cut from 45 to 10.6, that is -10.6, and only x1,
        // now about -23.7, has to be measured.
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = phi * lo + (1.0 - phi) * hi;
            f1 = distanceAtAngle(points, gestureTemplate, x1);
        } else {
            // The mirror case: the part below x1 is cut off and the old x2 serves as the new x1.
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = (1.0 - phi) * lo + phi * hi;
            f2 = distanceAtAngle(points, gestureTemplate, x2);
        }
    }
    return f1 >= f2 ? f2 : f1;
}

}  // namespace FingerRecognizer
