/*
 * Checks the stages by which a stroke is compared with stored templates: it is resampled to equal
 * steps, scaled to a 250 square, moved so that its centre is the origin, and then measured point
 * by point against each template. normalizePath joins the first stages, and recognize turns the
 * smallest mean distance into a kind and a score. The fixture starts each test with a recognizer
 * without templates, so a test registers what it needs first, and the order of registration counts
 * when distances tie.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "gesture/GeometricRecognizer.h"
#include "testing/EngineTest.h"

using FingerRecognizer::GeometricRecognizer;
using FingerRecognizer::GestureTemplate;
using FingerRecognizer::Path2D;
using FingerRecognizer::Point2D;
using FingerRecognizer::RecognitionResult;

namespace {

Path2D horizontalLine(double fromX, double toX, double y, int points) {
    Path2D path;
    for (int i = 0; i < points; ++i) {
        // Dividing by points - 1 puts the last point at toX; points must be at least 2, since 1
        // would divide by zero.
        path.emplace_back(fromX + (toX - fromX) * i / (points - 1), y);
    }
    return path;
}

// The sides are 40, 90 and 42.43 long, 172.43 in all, in a box 40 wide and 120 high.
Path2D corner() { return {{0, 0}, {40, 0}, {40, 90}, {10, 120}}; }

void expectSamePath(const Path2D& actual, const Path2D& expected, double tolerance) {
    // A fatal assertion leaves only this helper; it keeps the loop from reading past the shorter
    // list, and the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << "point " << i;
    }
}

}  // namespace

class RecognizerTest : public engine::testing::EngineTest {
protected:
    GeometricRecognizer recognizer;
};

TEST_F(RecognizerTest, EmptyInputsGiveNoMatchAndRegisterNothing) {
    EXPECT_FALSE(recognizer.getRotationInvariance());
    const RecognitionResult none = recognizer.recognize(corner());
    EXPECT_EQ(none.kind, FingerRecognizer::INPUT_NONE);
    EXPECT_EQ(none.score, 0.0);

    EXPECT_EQ(recognizer.addTemplate(FingerRecognizer::INPUT_X, Path2D()), -1);
    EXPECT_TRUE(recognizer.getGestureTemplates().empty());
    EXPECT_TRUE(logCapture().contains("no points"));

    // Index 0 shows that the refused empty template took up no slot.
    EXPECT_EQ(recognizer.addTemplate(FingerRecognizer::INPUT_W, corner()), 0);
    const RecognitionResult empty = recognizer.recognize(Path2D());
    EXPECT_EQ(empty.kind, FingerRecognizer::INPUT_NONE);
    EXPECT_EQ(empty.score, 0.0);
}

TEST_F(RecognizerTest, StillStrokesNormaliseToFiniteCentrePoints) {
    const Path2D spot(5, Point2D(321.5, 88.0));
    const Path2D resampled = recognizer.resample(spot);
    expectSamePath(resampled, {spot[0], spot[0]}, 0.0);
    expectSamePath(recognizer.normalizePath(spot), {{0, 0}, {0, 0}}, 0.0);
    // Five equal points shrink to two, since a length of 0 allows no equal steps, while a single
    // point stays single. Both come out at the origin, with no trace of a division by the zero
    // size of their box.
    expectSamePath(recognizer.normalizePath({spot[0]}), {{0, 0}}, 0.0);

    // A still stroke is compared with the first two points of each template and so still has a nearest one.
    recognizer.addTemplate(FingerRecognizer::INPUT_X, corner());
    const RecognitionResult result = recognizer.recognize(spot);
    EXPECT_EQ(result.kind, FingerRecognizer::INPUT_X);
    EXPECT_TRUE(std::isfinite(result.score));
}

TEST_F(RecognizerTest, ResamplesAnyMovingStrokeTo128EquallySpacedPoints) {
    // A repeated point and gaps from 1 to 238 units make sure the spacing comes from the length,
    // 290 / 127 or about 2.28, and not from the input points.
    const Path2D uneven = {{10, 20}, {11, 20}, {11, 20}, {60, 20}, {62, 20}, {300, 20}};
    const Path2D resampled = recognizer.resample(uneven);
    ASSERT_EQ(resampled.size(), 128u);
    EXPECT_EQ(resampled.front().x, 10.0);
    EXPECT_NEAR(resampled.back().x, 300.0, 1e-9);
    for (size_t i = 1; i < resampled.size(); ++i) {
        EXPECT_NEAR(resampled[i].x - resampled[i - 1].x, 290.0 / 127, 1e-9);
        EXPECT_EQ(resampled[i].y, 20.0);
    }

    // Each new point starts the next measurement, so only the two steps that cut a corner come out shorter.
    const Path2D bent = recognizer.resample(corner());
    ASSERT_EQ(bent.size(), 128u);
    const double interval = recognizer.pathLength(corner()) / 127;
    int fullSteps = 0;
    for (size_t i = 1; i < bent.size(); ++i) {
        const double step = recognizer.getDistance(bent[i - 1], bent[i]);
        EXPECT_LE(step, interval + 1e-9);
        fullSteps += std::fabs(step - interval) < 1e-9 ? 1 : 0;
    }
    // 128 points make 127 steps; one step cuts the corner at (40, 0) and one that at (40, 90),
    // which leaves 125 of full length.
    EXPECT_GE(fullSteps, 125);
    EXPECT_NEAR(bent.back().x, 10.0, 1e-9);
    EXPECT_NEAR(bent.back().y, 120.0, 1e-9);
}

TEST_F(RecognizerTest, RepeatedPointsLeaveTheNormalisedFormUnchanged) {
    const Path2D plain = corner();
    // Repeats at the start, in the middle and at the end add no length, so the resampled points
    // stay put.
    const Path2D repeated = {{0, 0}, {0, 0}, {40, 0}, {40, 0}, {40, 0}, {40, 90}, {10, 120}, {10, 120}};
    expectSamePath(recognizer.normalizePath(repeated), recognizer.normalizePath(plain), 1e-9);
}

TEST_F(RecognizerTest, ScalesRawCoordinatesOfEachAxisOnItsOwn) {
    // The box is 100 by 200, so x is multiplied by 2.5 and y by 1.25: (100, 100) becomes (250,
    // 125). The corner of the box is not moved to the origin first; centring comes later.
    const Path2D scaled = recognizer.scaleToSquare({{100, 100}, {200, 300}});
    expectSamePath(scaled, {{250, 125}, {500, 375}}, 1e-12);

    // A side of length 0 puts that coordinate at 0 for every point.
    const Path2D vertical = recognizer.scaleToSquare({{7, 10}, {7, 30}});
    expectSamePath(vertical, {{0, 125}, {0, 375}}, 1e-12);

    const Path2D normalised = recognizer.normalizePath(horizontalLine(50, 90, 33, 5));
    // The x range 50 to 90 grows to 312.5 to 562.5, and taking off the centre 437.5 leaves -125 to
    // 125.
    EXPECT_NEAR(normalised.front().x, -125.0, 1e-9);
    EXPECT_NEAR(normalised.back().x, 125.0, 1e-9);
    for (const Point2D& p : normalised) {
        EXPECT_EQ(p.y, 0.0);
    }
}

TEST_F(RecognizerTest, PathDistanceAveragesOverTheCandidateAndStopsAtTheShorterList) {
    const Path2D candidate = {{0, 0}, {3, 4}, {10, 10}, {20, 20}};
    const Path2D shorter = {{0, 0}, {0, 0}};
    // The pairs are 0 and 5 apart. The sum 5 is divided by the size of the first argument, 4 here
    // and 2 below, even where only two pairs exist.
    EXPECT_DOUBLE_EQ(recognizer.pathDistance(candidate, shorter), 5.0 / 4);
    EXPECT_DOUBLE_EQ(recognizer.pathDistance(shorter, candidate), 5.0 / 2);
}

TEST_F(RecognizerTest, AngleSearchCollapsesToAngleZeroAtRangeZero) {
    recognizer.addTemplate(FingerRecognizer::INPUT_X, corner());
    const GestureTemplate& target = recognizer.getGestureTemplates().front();
    const Path2D strokes[] = {recognizer.normalizePath({{0, 0}, {50, 10}, {20, 80}}),
                              recognizer.normalizePath(horizontalLine(0, 100, 0, 10)),
                              recognizer.normalizePath(corner())};
    for (const Path2D& stroke : strokes) {
        const double atZero = recognizer.distanceAtAngle(stroke, target, 0.0);
        EXPECT_EQ(recognizer.distanceAtBestAngle(stroke, target), atZero);
        // Without a different distance at 0.3 radians the equality above would prove nothing about
        // the angle used.
        EXPECT_NE(recognizer.distanceAtAngle(stroke, target, 0.3), atZero);
    }

    // At range 0 a stroke is compared as it is: even a turn by 0 about a centroid far away would round its points.
    const Path2D far = {{0.001, 0.3}, {1e6 + 0.7, 3.1}, {2e6 + 0.3, 3e6 + 0.9}};
    const GestureTemplate itself(FingerRecognizer::INPUT_X, far);
    EXPECT_EQ(recognizer.distanceAtBestAngle(far, itself), 0.0);
    EXPECT_EQ(recognizer.distanceAtAngle(far, itself, 0.0), 0.0);

    recognizer.setRotationInvariance(true);
    EXPECT_TRUE(recognizer.getRotationInvariance());
    recognizer.setRotationInvariance(false);
    EXPECT_FALSE(recognizer.getRotationInvariance());
    EXPECT_EQ(recognizer.distanceAtBestAngle(strokes[0], target), recognizer.distanceAtAngle(strokes[0], target, 0.0));
}

TEST_F(RecognizerTest, EqualDistancesKeepTheTemplateRegisteredFirst) {
    const Path2D zigzag = {{0, 0}, {30, 40}, {60, 0}, {90, 40}};
    recognizer.addTemplate(FingerRecognizer::INPUT_W, zigzag);
    recognizer.addTemplate(FingerRecognizer::INPUT_X, zigzag);
    recognizer.addTemplate(FingerRecognizer::INPUT_DELETE, corner());
    for (const Path2D& stroke : {zigzag, corner(), Path2D{{1, 1}, {2, 5}}, Path2D{{4, 4}}}) {
        // W and X hold the same points, so they tie for each stroke; a comparison that let an
        // equal distance replace the best one would answer X.
        EXPECT_NE(recognizer.recognize(stroke).kind, FingerRecognizer::INPUT_X);
    }
    const RecognitionResult exact = recognizer.recognize(zigzag);
    EXPECT_EQ(exact.kind, FingerRecognizer::INPUT_W);
    EXPECT_DOUBLE_EQ(exact.score, 1.0);
}

TEST_F(RecognizerTest, ScoreFallsWithTheMeanDistanceAndTurnsNegativeFarAway) {
    recognizer.addTemplate(FingerRecognizer::INPUT_LINE_DOWN_DIAGONAL_LTR, {{0, 0}, {100, 100}});
    // Drawn the other way, each resampled point pairs with its mirror image through the centre.
    const RecognitionResult opposite = recognizer.recognize({{60, 60}, {10, 10}});
    double sum = 0.0;
    for (int i = 0; i < 128; ++i) {
        // Template point i lies at 250 * i / 127 - 125 on both axes and the stroke's point at its
        // negative, so they are 250 - 500 * i / 127 apart on each axis. The mean is about 178.17,
        // just above the divisor 176.78, which gives a score near -0.008.
        sum += std::sqrt(2.0) * std::fabs(250.0 - 2 * (250.0 * i / 127));
    }
    EXPECT_EQ(opposite.kind, FingerRecognizer::INPUT_LINE_DOWN_DIAGONAL_LTR);
    EXPECT_NEAR(opposite.score, 1.0 - (sum / 128) / 176.7766952966369, 1e-9);
    EXPECT_LT(opposite.score, 0.0);
}

TEST_F(RecognizerTest, RotationSearchFindsTheBestTurnWithinFortyFiveDegreesOnly) {
    recognizer.setRotationInvariance(true);
    const GestureTemplate target(FingerRecognizer::INPUT_X, recognizer.normalizePath(corner()));
    const double degree = std::acos(-1.0) / 180;
    for (const double turn : {20.0, -35.0, 120.0}) {
        SCOPED_TRACE(turn);
        const Path2D stroke = recognizer.rotateBy(target.points, turn * degree);
        double bestWithinRange = std::numeric_limits<double>::max();
        // A plain scan in steps of 0.1 degrees gives the reference. For the stroke turned by 120
        // the true turn lies outside the scan, and a search that reached it would find a distance
        // near 0 and fail the lower bound.
        for (double angle = -45.0; angle <= 45.0; angle += 0.1) {
            bestWithinRange = std::min(bestWithinRange, recognizer.distanceAtAngle(stroke, target, angle * degree));
        }
        // The search stops within 2 degrees of the best turn, a few units of mean distance on a 250 square.
        const double found = recognizer.distanceAtBestAngle(stroke, target);
        EXPECT_GE(found, bestWithinRange - 1e-9);
        EXPECT_LE(found, bestWithinRange + 5.0);
    }
}

TEST_F(RecognizerTest, StrokeWithANonFiniteCoordinateGivesNoMatch) {
    recognizer.addTemplate(FingerRecognizer::INPUT_X, corner());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN compares false with every number, so it cannot be sorted out as a merely large distance.
    // The strokes put NaN or infinity at the start, the end, the middle and in a lone point, on
    // either axis.
    const Path2D strokes[] = {{{nan, 0}, {10, nan}},
                              {{0, 0}, {10, 20}, {nan, 30}},
                              {{inf, 5}},
                              {{0, 0}, {-inf, 40}, {10, 90}},
                              {{0, 0}, {40, 0}, {40, inf}, {10, 120}}};
    for (const Path2D& stroke : strokes) {
        const RecognitionResult result = recognizer.recognize(stroke);
        EXPECT_EQ(result.kind, FingerRecognizer::INPUT_NONE);
        EXPECT_EQ(result.score, 0.0);
    }
}
