/*
 * Checks a gesture recognizer against its built-in strokes: which templates each of two sets holds
 * and in what order, the shape of the raw line samples, and the kind and score that recognition
 * gives. One table of line cases drives both the geometry test and the self-recognition test, so a
 * changed sample has to be updated there. The fixture loads one recognizer per set before each
 * test; the remaining tests feed hand-made strokes through them. Order matters because an earlier
 * template wins a tie.
 */
#include <cmath>
#include <vector>

#include "gesture/GeometricRecognizer.h"
#include "gesture/SampleGestures.h"
#include "testing/EngineTest.h"

using namespace FingerRecognizer;

namespace {

// Keeps registration order and duplicates, so comparing the result with a plain list checks both
// content and order.
std::vector<int> kindsOf(const GeometricRecognizer& recognizer) {
    std::vector<int> kinds;
    for (const GestureTemplate& entry : recognizer.getGestureTemplates()) {
        kinds.push_back(entry.kind);
    }
    return kinds;
}

// Spaces the points evenly with both ends included, so there are points - 1 steps: 0 to 297 with
// 100 points advances by 297 / 99 = 3. Needs at least two points, because one point would divide
// by zero.
Path2D straight(Point2D from, Point2D to, int points) {
    Path2D path;
    for (int i = 0; i < points; ++i) {
        path.emplace_back(from.x + (to.x - from.x) * i / (points - 1), from.y + (to.y - from.y) * i / (points - 1));
    }
    return path;
}

struct LineCase {
    const char* name;
    // Pointer to member, so one loop can call every builder on a SampleGestures object.
    Path2D (SampleGestures::*build)();
    E_INPUT_KIND kind;
    size_t points;
    double minX, maxX, minY, maxY;
    Point2D first, last;
    // Travelled length, summed along the path rather than end to end. RightToLeft spans 200 - 70 =
    // 130 but travels 190, because it doubles back on the way.
    double length;
};

const LineCase kLines[] = {
    {"UpToDown", &SampleGestures::getGestureUpToDownLine, INPUT_UP_TO_DOWN_LINE, 15, 0, 0, 0, 14, {0, 0}, {0, 14}, 14},
    {"DownToUp", &SampleGestures::getGestureDownToUpLine, INPUT_DOWN_TO_UP_LINE, 14, 0, 0, 1, 14, {0, 14}, {0, 1}, 13},
    {"LeftToRight",
     &SampleGestures::getGestureLeftToRightLine,
     INPUT_LEFT_TO_RIGHT_LINE,
     31,
     80,
     202,
     0,
     0,
     {80, 0},
     {202, 0},
     122},
    {"RightToLeft",
     &SampleGestures::getGestureRightToLeftLine,
     INPUT_RIGHT_TO_LEFT_LINE,
     30,
     70,
     200,
     160,
     160,
     {200, 160},
     {70, 160},
     190},
    {"DownDiagonalLtr",
     &SampleGestures::getGestureLineDownDiagonal_LTR,
     INPUT_LINE_DOWN_DIAGONAL_LTR,
     28,
     45,
     464,
     215,
     473,
     {45, 215},
     {464, 473},
     494.7},
    {"DownDiagonalRtl",
     &SampleGestures::getGestureLineDownDiagonal_RTL,
     INPUT_LINE_DOWN_DIAGONAL_RTL,
     47,
     342,
     613,
     257,
     459,
     {613, 257},
     {342, 459},
     342.4},
    {"UpDiagonalLtr",
     &SampleGestures::getGestureLineUpDiagonal_LTR,
     INPUT_LINE_UP_DIAGONAL_LTR,
     48,
     341,
     613,
     257,
     460,
     {341, 460},
     {613, 257},
     343.8},
    {"UpDiagonalRtl",
     &SampleGestures::getGestureLineUpDiagonal_RTL,
     INPUT_LINE_UP_DIAGONAL_RTL,
     27,
     45,
     464,
     215,
     473,
     {464, 473},
     {45, 215},
     494.7},
};

}  // namespace

class TemplatesSetsTest : public engine::testing::EngineTest {
protected:
    GeometricRecognizer normal;
    GeometricRecognizer magic;

    // Loading appends to a recognizer, so each set is loaded exactly once per test into the
    // fixture's fresh members.
    void SetUp() override {
        EngineTest::SetUp();
        normal.loadNormalTemplates();
        magic.loadMagicTemplates();
    }
};

TEST_F(TemplatesSetsTest, LoadersRegisterTheirSetsInTieOrder) {
    // Deliberately not ascending: this is the order in which the templates compete, and sorting it
    // would change which one wins a tie.
    const std::vector<int> lines = {4, 5, 2, 3, 6, 7, 8, 9};
    EXPECT_EQ(kindsOf(normal), lines);

    std::vector<int> magicKinds = lines;
    for (int kind = 18; kind <= 54; ++kind) {
        magicKinds.push_back(kind);
    }
    // The tail is also out of numeric order, for example 56 before 55, so it can't be folded into
    // the loop above.
    for (int kind : {56, 55, 57, 58, 62, 61, 64, 63, 65, 60, 59, 66, 67, 68, 69, 70, 71}) {
        magicKinds.push_back(kind);
    }
    // Guards the expected list itself: 8 lines + 37 from the range + 17 here = 62.
    ASSERT_EQ(magicKinds.size(), 62u);
    EXPECT_EQ(kindsOf(magic), magicKinds);
    for (const GestureTemplate& entry : magic.getGestureTemplates()) {
        EXPECT_EQ(entry.points.size(), 128u) << "kind " << entry.kind;
    }

    // A second load appends the set again; the first copies keep winning every tie.
    GeometricRecognizer twice;
    twice.loadMagicTemplates();
    twice.loadMagicTemplates();
    EXPECT_EQ(twice.getGestureTemplates().size(), 124u);
    SampleGestures samples;
    for (const Path2D& stroke : {samples.getGestureStar_2R(), samples.getGestureMoney(), Path2D{{3, 3}}}) {
        const RecognitionResult once = magic.recognize(stroke);
        const RecognitionResult again = twice.recognize(stroke);
        EXPECT_EQ(again.kind, once.kind);
        // Exact equality is intended, since the duplicate templates repeat the same arithmetic and
        // can't improve the best score.
        EXPECT_EQ(again.score, once.score);
    }
}

TEST_F(TemplatesSetsTest, LineListsHaveTheirDrawnShape) {
    SampleGestures samples;
    GeometricRecognizer measure;
    for (const LineCase& line : kLines) {
        SCOPED_TRACE(line.name);
        // The parentheses are required, because a call binds tighter than the member pointer
        // operator.
        const Path2D points = (samples.*line.build)();
        // A wrong size ends the whole test, so the fixed indexes used after the loop are reached
        // only when the lists have their tabled sizes.
        ASSERT_EQ(points.size(), line.points);
        const Rectangle box = measure.boundingBox(points);
        EXPECT_EQ(box.x, line.minX);
        EXPECT_EQ(box.x + box.width, line.maxX);
        EXPECT_EQ(box.y, line.minY);
        EXPECT_EQ(box.y + box.height, line.maxY);
        EXPECT_EQ(points.front().x, line.first.x);
        EXPECT_EQ(points.front().y, line.first.y);
        EXPECT_EQ(points.back().x, line.last.x);
        EXPECT_EQ(points.back().y, line.last.y);
        // The tolerance matches table lengths rounded to one decimal.
        EXPECT_NEAR(measure.pathLength(points), line.length, 0.05);
    }
    // The reversed diagonal keeps the repeats of the end it starts from and of the one it runs to.
    const Path2D upRtl = samples.getGestureLineUpDiagonal_RTL();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(upRtl[i].x, 464.0);
    }
    for (size_t i = 21; i < 27; ++i) {
        EXPECT_EQ(upRtl[i].x, 45.0);
        EXPECT_EQ(upRtl[i].y, 215.0);
    }
    const Path2D upToDown = samples.getGestureUpToDownLine();
    const Path2D downToUp = samples.getGestureDownToUpLine();
    // The upward line is the downward one reversed without its starting point: k = 0 reads index
    // 14 and k = 13 reads index 1, so y = 0 is never reached.
    for (size_t k = 0; k < downToUp.size(); ++k) {
        EXPECT_EQ(downToUp[k].y, upToDown[upToDown.size() - 1 - k].y);
    }
}

TEST_F(TemplatesSetsTest, EachLineIsItsOwnKindInBothSets) {
    SampleGestures samples;
    for (const LineCase& line : kLines) {
        SCOPED_TRACE(line.name);
        const Path2D points = (samples.*line.build)();
        // The magic set adds 54 templates to the same lines, and none of them may beat a line on
        // its own sample.
        for (const GeometricRecognizer* recognizer : {&normal, &magic}) {
            const RecognitionResult result = recognizer->recognize(points);
            EXPECT_EQ(result.kind, line.kind);
            // A sample compared with the template built from it should differ only by rounding.
            EXPECT_NEAR(result.score, 1.0, 1e-9);
        }
    }
    // Normalisation zeroes the flat axis of the vertical and horizontal lines.
    for (const GestureTemplate& entry : normal.getGestureTemplates()) {
        for (const Point2D& p : entry.points) {
            if (entry.kind == INPUT_UP_TO_DOWN_LINE || entry.kind == INPUT_DOWN_TO_UP_LINE) {
                ASSERT_EQ(p.x, 0.0);
            }
            if (entry.kind == INPUT_LEFT_TO_RIGHT_LINE || entry.kind == INPUT_RIGHT_TO_LEFT_LINE) {
                ASSERT_EQ(p.y, 0.0);
            }
        }
    }
}

TEST_F(TemplatesSetsTest, NormalSetScoresOfTypicalStrokes) {
    // Values of an independent double-precision evaluation of the same algorithm.
    struct Case {
        const char* name;
        Path2D stroke;
        E_INPUT_KIND kind;
        double score;
    };
    // Strokes without any extent still get a nearest kind and a low score instead of an error. The
    // last two rows share a score although they differ in length and point count, 297 units in 100
    // points against 300 in two, so neither may influence the result.
    const Case cases[] = {
        {"one point", {{100, 100}}, INPUT_RIGHT_TO_LEFT_LINE, 0.3497353315424657},
        {"still points", Path2D(3, Point2D(100, 100)), INPUT_RIGHT_TO_LEFT_LINE, 0.35787284144103904},
        {"rightward", straight({0, 50}, {297, 50}, 100), INPUT_LEFT_TO_RIGHT_LINE, 1.0},
        {"leftward", straight({300, 50}, {3, 50}, 100), INPUT_RIGHT_TO_LEFT_LINE, 0.8850421973605801},
        {"leftward, two points", {{300, 50}, {0, 50}}, INPUT_RIGHT_TO_LEFT_LINE, 0.8850421973605801},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecognitionResult result = normal.recognize(c.stroke);
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_NEAR(result.score, c.score, 1e-9);
    }
}

// Each stroke is paired with one in the opposite direction, which must yield a different kind. Y
// grows downward, so 10 to 400 counts as up to down. Only the kind is compared, as these slopes
// needn't match the samples exactly.
TEST_F(TemplatesSetsTest, DirectionCountsForStraightStrokes) {
    struct Case {
        Point2D from, to;
        E_INPUT_KIND kind;
    };
    const Case cases[] = {
        {{50, 10}, {50, 400}, INPUT_UP_TO_DOWN_LINE},          {{50, 400}, {50, 10}, INPUT_DOWN_TO_UP_LINE},
        {{10, 300}, {310, 490}, INPUT_LINE_DOWN_DIAGONAL_LTR}, {{310, 100}, {10, 300}, INPUT_LINE_DOWN_DIAGONAL_RTL},
        {{10, 300}, {310, 100}, INPUT_LINE_UP_DIAGONAL_LTR},   {{310, 490}, {10, 300}, INPUT_LINE_UP_DIAGONAL_RTL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normal.recognize(straight(c.from, c.to, 40)).kind, c.kind);
        EXPECT_EQ(magic.recognize(straight(c.from, c.to, 40)).kind, c.kind);
    }
}
