/*
 * Holds a table of sample figures with their measured properties and checks the sample builders
 * and the loaded templates against it. The first tests compare the raw point lists with the table:
 * size, box, end points, and the run of the list along a coarse outline. The later tests hand
 * lists, moved copies, outlines and freshly computed stars to a recognizer loaded with the magic
 * templates and look at the kind it returns. A change to a sample list therefore needs the
 * matching change in its table row, or both groups can fail.
 */
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gesture/GeometricRecognizer.h"
#include "gesture/SampleGestures.h"
#include "testing/EngineTest.h"

using namespace FingerRecognizer;

namespace {

// A pointer to a member function is called on an object, as in (samples.*f.build)(), and can be
// compared with nullptr, which the table uses for figures without a reversed list.
typedef Path2D (SampleGestures::*Builder)();

// Extremes on both axes, not a corner with a size; boxOf converts from the recognizer's rectangle.
struct Box {
    double minX, maxX, minY, maxY;
};

// A figure's base list, its reversed member if it has one, and the outline both must follow: every point lies
// within the tolerance of the outline segment between the two outline points that enclose it in drawing order.
struct Figure {
    // Printed by SCOPED_TRACE when a check fails, and the key by which figure() finds a row.
    const char* name;
    Builder build;
    E_INPUT_KIND kind;
    // When this is nullptr the row has INPUT_NONE as reversedKind and a default second point, so
    // the tests check it before they call it or read second.
    Builder buildReversed;
    E_INPUT_KIND reversedKind;
    // Counts the base list; the reversed list is one shorter, so Down has 47 points and its
    // reversal 46.
    size_t points;
    Box box;
    // Can be smaller than box, because the reversed list lacks the base's first point: without
    // (89, 164) the least x of Down rises from 89 to 90.
    Box reversedBox;
    Point2D first;
    Point2D second;
    Point2D last;
    // Largest distance allowed between a list point and its outline segment, in the units of the
    // lists. Curved figures replaced by few straight segments need more: Seed has 20, Down 3.
    double tolerance;
    // Both coordinates of each list point are multiples of this, so 2 admits even numbers only.
    int grid;
    // Its points are members of the base list in the same order, found by exact equality, so a
    // corner that is not itself a list point is reported as missing.
    Path2D outline;
};

const std::vector<Figure>& figures() {
    // Built on the first call and kept until the program ends, so references to rows stay valid
    // from test to test. In the first row 47 points run from (89, 164) to (166, 146) through four
    // inner outline points, and each list point may lie up to 3 units off.
    static const std::vector<Figure> table = {
        {"Down",
         &SampleGestures::getGestureDown,
         INPUT_DOWN,
         &SampleGestures::getGestureDownR,
         INPUT_DOWN_R,
         47,
         {89, 166, 146, 244},
         {90, 166, 146, 244},
         {89, 164},
         {90, 162},
         {166, 146},
         3.0,
         1,
         {{89, 164}, {94, 164}, {119, 214}, {140, 244}, {155, 172}, {166, 146}}},
        {"Up",
         &SampleGestures::getGestureUp,
         INPUT_UP,
         &SampleGestures::getGestureUpR,
         INPUT_UP_R,
         68,
         {381, 586, 75, 269},
         {382, 586, 75, 267},
         {381, 269},
         {382, 267},
         {586, 267},
         7.0,
         1,
         {{381, 269}, {434, 157}, {487, 75}, {549, 212}, {586, 267}}},
        {"Left",
         &SampleGestures::getGestureLeft,
         INPUT_LEFT,
         &SampleGestures::getGestureLeftR,
         INPUT_LEFT_R,
         68,
         {222, 458, 194, 468},
         {222, 458, 194, 468},
         {436, 194},
         {434, 194},
         {458, 468},
         9.0,
         1,
         {{436, 194}, {294, 264}, {231, 303}, {222, 322}, {458, 468}}},
        {"Right",
         &SampleGestures::getGestureRight,
         INPUT_RIGHT,
         &SampleGestures::getGestureRightR,
         INPUT_RIGHT_R,
         68,
         {596, 815, 177, 471},
         {598, 815, 179, 471},
         {596, 177},
         {598, 179},
         {601, 471},
         9.0,
         1,
         {{596, 177}, {815, 331}, {601, 471}}},
        {"X",
         &SampleGestures::getGestureX,
         INPUT_X,
         nullptr,
         INPUT_NONE,
         51,
         {87, 158, 135, 226},
         {87, 158, 135, 226},
         {87, 142},
         {},
         {87, 224},
         3.0,
         1,
         {{87, 142}, {137, 206}, {158, 223}, {148, 179}, {147, 136}, {144, 135}, {87, 224}}},
        {"W",
         &SampleGestures::getGestureW,
         INPUT_W,
         nullptr,
         INPUT_NONE,
         85,
         {268, 771, 304, 554},
         {268, 771, 304, 554},
         {268, 309},
         {},
         {771, 304},
         16.0,
         1,
         {{268, 309}, {329, 462}, {384, 530}, {456, 392}, {515, 338}, {570, 508}, {608, 554}, {677, 397}, {771, 304}}},
        {"QuestionMark",
         &SampleGestures::getGestureQuestionMark,
         INPUT_QUESTION_MARK,
         nullptr,
         INPUT_NONE,
         63,
         {103, 160, 114, 225},
         {103, 160, 114, 225},
         {104, 145},
         {},
         {124, 225},
         4.0,
         1,
         {{104, 145},
          {108, 123},
          {115, 116},
          {128, 114},
          {142, 121},
          {160, 141},
          {159, 153},
          {151, 163},
          {119, 180},
          {124, 225}}},
        {"Delete",
         &SampleGestures::getGestureDelete,
         INPUT_DELETE,
         nullptr,
         INPUT_NONE,
         53,
         {109, 188, 125, 222},
         {109, 188, 125, 222},
         {123, 129},
         {},
         {180, 125},
         3.0,
         1,
         {{123, 129}, {137, 154}, {188, 215}, {162, 205}, {109, 222}, {180, 125}}},
        {"Arrow",
         &SampleGestures::getGestureArrow,
         INPUT_ARROW,
         nullptr,
         INPUT_NONE,
         66,
         {68, 201, 144, 222},
         {68, 201, 144, 222},
         {68, 222},
         {},
         {164, 196},
         4.0,
         1,
         {{68, 222}, {183, 156}, {135, 158}, {200, 144}, {164, 196}}},
        {"Star",
         &SampleGestures::getGestureStar,
         INPUT_STAR,
         &SampleGestures::getGestureStarR,
         INPUT_STAR_R,
         817,
         {302, 652, 44, 382},
         {302, 652, 44, 382},
         {304, 166},
         {306, 166},
         {302, 184},
         10.5,
         2,
         {{304, 166}, {652, 162}, {592, 220}, {332, 382}, {356, 288}, {482, 44}, {606, 372}, {302, 184}}},
        {"Star_1",
         &SampleGestures::getGestureStar_1,
         INPUT_STAR_1,
         &SampleGestures::getGestureStar_1R,
         INPUT_STAR_1R,
         298,
         {292, 676, 100, 534},
         {292, 676, 100, 534},
         {484, 106},
         {488, 116},
         {486, 100},
         13.0,
         2,
         {{484, 106},
          {674, 534},
          {520, 410},
          {332, 324},
          {292, 274},
          {572, 284},
          {676, 266},
          {464, 398},
          {344, 508},
          {402, 368},
          {426, 230},
          {486, 100}}},
        {"Star_2",
         &SampleGestures::getGestureStar_2,
         INPUT_STAR_2,
         &SampleGestures::getGestureStar_2R,
         INPUT_STAR_2R,
         321,
         {258, 704, 98, 524},
         {258, 704, 98, 524},
         {702, 258},
         {692, 266},
         {704, 240},
         13.4,
         2,
         {{702, 258}, {258, 524}, {356, 382}, {498, 98}, {682, 518}, {266, 244}, {704, 240}}},
        {"Star_3",
         &SampleGestures::getGestureStar_3,
         INPUT_STAR_3,
         &SampleGestures::getGestureStar_3R,
         INPUT_STAR_3R,
         381,
         {266, 708, 50, 514},
         {266, 708, 50, 514},
         {652, 504},
         {646, 496},
         {646, 514},
         13.9,
         2,
         {{652, 504}, {266, 266}, {708, 246}, {290, 504}, {326, 360}, {464, 162}, {496, 50}, {526, 196}, {646, 514}}},
        {"Star_4",
         &SampleGestures::getGestureStar_4,
         INPUT_STAR_4,
         &SampleGestures::getGestureStar_4R,
         INPUT_STAR_4R,
         340,
         {258, 700, 84, 532},
         {258, 700, 84, 532},
         {290, 514},
         {292, 506},
         {296, 528},
         13.4,
         2,
         {{290, 514},
          {484, 84},
          {572, 248},
          {646, 532},
          {354, 356},
          {258, 258},
          {700, 248},
          {410, 450},
          {372, 502},
          {296, 528}}},
        {"Seed",
         &SampleGestures::getGestureSeed,
         INPUT_SEED,
         &SampleGestures::getGestureSeedR,
         INPUT_SEED_R,
         401,
         {264, 724, 84, 728},
         {264, 724, 84, 728},
         {508, 222},
         {508, 220},
         {510, 692},
         20.0,
         2,
         {{508, 222},
          {528, 160},
          {590, 106},
          {712, 96},
          {724, 186},
          {692, 236},
          {530, 276},
          {432, 262},
          {398, 140},
          {354, 94},
          {314, 92},
          {268, 140},
          {298, 276},
          {412, 316},
          {490, 292},
          {508, 728},
          {510, 692}}},
        {"Seed_1",
         &SampleGestures::getGestureSeed_1,
         INPUT_SEED_1,
         &SampleGestures::getGestureSeed_1R,
         INPUT_SEED_1R,
         263,
         {276, 682, 92, 562},
         {276, 682, 92, 562},
         {464, 214},
         {464, 212},
         {458, 552},
         15.0,
         2,
         {{464, 214},
          {464, 164},
          {436, 138},
          {298, 132},
          {276, 156},
          {282, 244},
          {312, 292},
          {418, 352},
          {586, 366},
          {656, 322},
          {682, 260},
          {668, 182},
          {600, 106},
          {532, 92},
          {478, 132},
          {442, 254},
          {458, 552}}},
        {"Cat",
         &SampleGestures::getGestureCat,
         INPUT_CAT,
         &SampleGestures::getGestureCatR,
         INPUT_CAT_R,
         455,
         {320, 636, 186, 464},
         {320, 636, 186, 464},
         {422, 230},
         {424, 230},
         {430, 222},
         9.5,
         2,
         {{422, 230},
          {544, 234},
          {614, 188},
          {636, 274},
          {636, 396},
          {622, 414},
          {494, 464},
          {426, 464},
          {376, 436},
          {326, 382},
          {322, 288},
          {350, 186},
          {402, 196},
          {430, 222}}},
        {"Cat_1",
         &SampleGestures::getGestureCat_1,
         INPUT_CAT_1,
         &SampleGestures::getGestureCat_1R,
         INPUT_CAT_1R,
         469,
         {170, 798, 34, 602},
         {170, 798, 34, 602},
         {220, 40},
         {228, 48},
         {234, 56},
         18.8,
         2,
         {{220, 40},
          {380, 156},
          {620, 140},
          {726, 34},
          {798, 310},
          {790, 466},
          {752, 534},
          {592, 600},
          {422, 602},
          {238, 524},
          {170, 404},
          {174, 258},
          {228, 164},
          {234, 56}}},
        {"Cat_2",
         &SampleGestures::getGestureCat_2,
         INPUT_CAT_2,
         &SampleGestures::getGestureCat_2R,
         INPUT_CAT_2R,
         418,
         {166, 762, 50, 610},
         {166, 762, 50, 610},
         {606, 130},
         {612, 130},
         {608, 150},
         17.9,
         2,
         {{606, 130},
          {716, 50},
          {762, 342},
          {760, 466},
          {718, 548},
          {614, 610},
          {346, 606},
          {250, 562},
          {166, 344},
          {172, 186},
          {224, 60},
          {332, 134},
          {608, 150}}},
        {"Cat_3",
         &SampleGestures::getGestureCat_3,
         INPUT_CAT_3,
         &SampleGestures::getGestureCat_3R,
         INPUT_CAT_3R,
         452,
         {166, 776, 8, 606},
         {166, 776, 8, 606},
         {730, 44},
         {730, 56},
         {748, 8},
         18.3,
         2,
         {{730, 44},
          {776, 438},
          {718, 532},
          {542, 606},
          {396, 606},
          {226, 522},
          {166, 340},
          {246, 32},
          {344, 140},
          {628, 128},
          {748, 8}}},
        {"Door",
         &SampleGestures::getGestureDoor,
         INPUT_DOOR,
         &SampleGestures::getGestureDoorR,
         INPUT_DOOR_R,
         402,
         {366, 602, 206, 442},
         {366, 602, 206, 442},
         {444, 212},
         {442, 212},
         {518, 442},
         7.0,
         1,
         {{444, 212},
          {382, 236},
          {366, 286},
          {368, 372},
          {396, 422},
          {490, 442},
          {492, 206},
          {530, 216},
          {556, 236},
          {596, 298},
          {602, 364},
          {586, 396},
          {518, 442}}},
        {"HourGlassRight",
         &SampleGestures::getGestureHourGlassRight,
         INPUT_HOURGLASS_RIGHT,
         nullptr,
         INPUT_NONE,
         338,
         {378, 584, 196, 444},
         {378, 584, 196, 444},
         {390, 202},
         {},
         {384, 200},
         7.0,
         1,
         {{390, 202},
          {584, 196},
          {546, 264},
          {448, 344},
          {378, 444},
          {578, 442},
          {582, 418},
          {564, 382},
          {406, 238},
          {384, 200}}},
        {"HourGlassLeft",
         &SampleGestures::getGestureHourGlassLeft,
         INPUT_HOURGLASS_LEFT,
         nullptr,
         INPUT_NONE,
         344,
         {390, 582, 204, 442},
         {390, 582, 204, 442},
         {562, 208},
         {},
         {562, 208},
         7.0,
         1,
         {{562, 208},
          {390, 208},
          {470, 330},
          {580, 412},
          {582, 438},
          {390, 442},
          {390, 430},
          {432, 406},
          {462, 358},
          {520, 302},
          {562, 208}}},
        {"Stone",
         &SampleGestures::getGestureStone,
         INPUT_STONE,
         &SampleGestures::getGestureStoneR,
         INPUT_STONE_R,
         334,
         {352, 600, 190, 444},
         {352, 600, 190, 444},
         {362, 210},
         {362, 216},
         {564, 378},
         7.0,
         1,
         {{362, 210}, {352, 434}, {600, 440}, {600, 196}, {396, 190}, {396, 226}, {454, 294}, {564, 378}}},
        {"LightningL_R_U",
         &SampleGestures::getGestureLightningL_R_U,
         INPUT_LIGHTNING_L_R_U,
         &SampleGestures::getGestureLightningR_L_D,
         INPUT_LIGHTNING_R_L_D,
         180,
         {314, 666, 156, 484},
         {316, 666, 156, 484},
         {314, 484},
         {316, 484},
         {666, 156},
         10.6,
         1,
         {{314, 484}, {394, 402}, {478, 240}, {482, 446}, {598, 236}, {666, 156}}},
        {"LightningD_U",
         &SampleGestures::getGestureLightningD_U,
         INPUT_LIGHTNING_D_U,
         &SampleGestures::getGestureLightningU_D,
         INPUT_LIGHTNING_U_D,
         81,
         {398, 562, 64, 524},
         {402, 562, 64, 518},
         {398, 524},
         {402, 518},
         {562, 64},
         6.9,
         1,
         {{398, 524}, {412, 442}, {418, 204}, {556, 384}, {562, 64}}},
        {"LightningL_R",
         &SampleGestures::getGestureLightningL_R,
         INPUT_LIGHTNING_L_R,
         &SampleGestures::getGestureLightningR_L,
         INPUT_LIGHTNING_R_L,
         40,
         {274, 814, 214, 388},
         {286, 814, 214, 388},
         {274, 214},
         {286, 214},
         {814, 370},
         10.8,
         1,
         {{274, 214}, {668, 214}, {356, 388}, {434, 370}, {814, 370}}},
        {"LightningL_R_D",
         &SampleGestures::getGestureLightningL_R_D,
         INPUT_LIGHTNING_L_R_D,
         &SampleGestures::getGestureLightningR_L_U,
         INPUT_LIGHTNING_R_L_U,
         88,
         {336, 758, 104, 574},
         {336, 758, 108, 574},
         {364, 104},
         {370, 108},
         {758, 574},
         14.1,
         1,
         {{364, 104}, {606, 308}, {336, 294}, {386, 360}, {626, 494}, {706, 562}, {758, 574}}},
        {"MoonU_D",
         &SampleGestures::getGestureMoonU_D,
         INPUT_MOON_U_D,
         &SampleGestures::getGestureMoonU_D_R,
         INPUT_MOON_U_D_R,
         223,
         {328, 610, 148, 470},
         {328, 610, 148, 470},
         {346, 184},
         {348, 184},
         {328, 174},
         9.7,
         1,
         {{346, 184},
          {456, 258},
          {462, 360},
          {436, 398},
          {340, 460},
          {502, 470},
          {568, 434},
          {610, 360},
          {598, 272},
          {568, 236},
          {524, 196},
          {428, 154},
          {374, 148},
          {328, 174}}},
        {"MoonD_U",
         &SampleGestures::getGestureMoonD_U,
         INPUT_MOON_D_U,
         &SampleGestures::getGestureMoonD_U_R,
         INPUT_MOON_D_U_R,
         214,
         {320, 584, 66, 478},
         {320, 584, 66, 478},
         {370, 472},
         {374, 470},
         {358, 474},
         8.2,
         1,
         {{370, 472},
          {408, 458},
          {470, 394},
          {476, 254},
          {420, 138},
          {394, 108},
          {320, 66},
          {438, 80},
          {552, 188},
          {580, 276},
          {584, 394},
          {562, 432},
          {480, 476},
          {358, 474}}},
        {"Money",
         &SampleGestures::getGestureMoney,
         INPUT_MONEY,
         nullptr,
         INPUT_NONE,
         522,
         {286, 656, 56, 500},
         {286, 656, 56, 500},
         {286, 486},
         {},
         {302, 500},
         13.3,
         1,
         {{286, 486},
          {294, 58},
          {656, 64},
          {654, 492},
          {588, 466},
          {368, 222},
          {494, 216},
          {584, 216},
          {378, 446},
          {302, 500}}},
    };
    return table;
}

// Exact comparison fits here because the builders give whole numbers and nothing is computed
// before comparing.
bool same(const Point2D& a, const Point2D& b) { return a.x == b.x && a.y == b.y; }

// Projects p on the line through a and b and measures to the nearest point of the segment. For p =
// (13, 4), a = (0, 0) and b = (10, 0) the projection gives t = 1.3, which is cut to 1, and the
// distance to b is hypot(3, 4) = 5.
double segmentDistance(const Point2D& p, const Point2D& a, const Point2D& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // Two equal ends leave no direction to project on; t = 0 then measures to a and avoids a
    // division by zero.
    double t = length2 == 0.0 ? 0.0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The recognizer gives a corner and a size; adding them back is exact for whole numbers, so the
// boxes can be compared with EXPECT_EQ. No templates are needed for measuring.
Box boxOf(const Path2D& points) {
    GeometricRecognizer measure;
    const Rectangle r = measure.boundingBox(points);
    return {r.x, r.x + r.width, r.y, r.y + r.height};
}

void expectBox(const Box& actual, const Box& expected) {
    EXPECT_EQ(actual.minX, expected.minX);
    EXPECT_EQ(actual.maxX, expected.maxX);
    EXPECT_EQ(actual.minY, expected.minY);
    EXPECT_EQ(actual.maxY, expected.maxY);
}

double distance(const Point2D& a, const Point2D& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Keeps every point, unlike the reversed builders, which leave out the base's first.
Path2D backwards(const Path2D& points) { return Path2D(points.rbegin(), points.rend()); }

// An unknown name is recorded as a failure and answered with the first row, since a function that
// returns a reference can neither return nothing nor use a fatal assertion.
const Figure& figure(const std::string& name) {
    for (const Figure& f : figures()) {
        if (name == f.name) {
            return f;
        }
    }
    ADD_FAILURE() << "no figure " << name;
    return figures().front();
}

}  // namespace

class TemplatesFiguresTest : public engine::testing::EngineTest {
protected:
    SampleGestures samples;
    // Rotation invariance is not switched on here, so the turn of a stroke counts as well as its
    // shape.
    GeometricRecognizer magic;

    void SetUp() override {
        EngineTest::SetUp();
        magic.loadMagicTemplates();
    }

    Path2D list(const Figure& f) { return (samples.*f.build)(); }
};

TEST_F(TemplatesFiguresTest, BaseListsRunThroughTheirOutlinesWithinTolerance) {
    for (const Figure& f : figures()) {
        SCOPED_TRACE(f.name);
        const Path2D points = list(f);
        // Fatal, because front, back and points[1] are read next and an empty list has none of
        // them.
        ASSERT_EQ(points.size(), f.points);
        expectBox(boxOf(points), f.box);
        EXPECT_TRUE(same(points.front(), f.first));
        EXPECT_TRUE(same(points.back(), f.last));
        if (f.buildReversed != nullptr) {
            EXPECT_TRUE(same(points[1], f.second));
            // The reversed list drops this first step, so it has to be short for both to keep the
            // same shape; Star_2 with 12.8 comes close to the limit.
            EXPECT_LE(distance(points[0], points[1]), 13.0);
        }
        for (const Point2D& p : points) {
            ASSERT_EQ(std::fmod(p.x, f.grid), 0.0) << p.x;
            ASSERT_EQ(std::fmod(p.y, f.grid), 0.0) << p.y;
        }
        // The list index of the outline point at which the current segment begins. Each round
        // looks for the next outline point, checks the points between, and starts the next round
        // there, so the list is walked once from front to back.
        size_t from = 0;
        for (size_t segment = 0; segment + 1 < f.outline.size(); ++segment) {
            // The search starts behind the current point. HourGlassLeft begins and ends at (562,
            // 208); its closing corner is thus found at the end of the list and not at index 0.
            size_t to = from + 1;
            while (to < points.size() && !same(points[to], f.outline[segment + 1])) {
                ++to;
            }
            ASSERT_LT(to, points.size()) << "outline point " << segment + 1 << " missing or out of order";
            for (size_t i = from; i <= to; ++i) {
                ASSERT_LE(segmentDistance(points[i], f.outline[segment], f.outline[segment + 1]), f.tolerance)
                    << "point " << i;
            }
            from = to;
        }
        // The last corner must be the last list point, or a tail after it would go unchecked.
        EXPECT_EQ(from, points.size() - 1);
    }
}

TEST_F(TemplatesFiguresTest, ReversedListsAreTheirBaseBackwardsWithoutItsFirstPoint) {
    for (const Figure& f : figures()) {
        if (f.buildReversed == nullptr) {
            continue;
        }
        SCOPED_TRACE(f.name);
        const Path2D base = list(f);
        const Path2D reversed = (samples.*f.buildReversed)();
        // For Down k = 0 pairs with base index 46 and k = 45 with index 1, so index 0 is the point
        // left out. The size is checked first because it keeps the base index below from running
        // under 1.
        ASSERT_EQ(reversed.size(), base.size() - 1);
        for (size_t k = 0; k < reversed.size(); ++k) {
            ASSERT_TRUE(same(reversed[k], base[base.size() - 1 - k])) << "point " << k;
            // Also rules out a figure that comes back to its starting point, as HourGlassLeft
            // does; that one has no reversed list.
            ASSERT_FALSE(same(reversed[k], base.front())) << "point " << k;
        }
        EXPECT_TRUE(same(reversed.back(), f.second));
        expectBox(boxOf(reversed), f.reversedBox);
    }
}

TEST_F(TemplatesFiguresTest, FiguresKeepTheirParticularFeatures) {
    // Gives the index of the second point of each equal pair; n equal points in a row give n - 1
    // indices.
    auto repeatsOf = [](const Path2D& points) {
        std::vector<size_t> repeats;
        for (size_t i = 1; i < points.size(); ++i) {
            if (same(points[i], points[i - 1])) {
                repeats.push_back(i);
            }
        }
        return repeats;
    };
    const Path2D stone = samples.getGestureStone();
    const std::vector<size_t> stoneRepeats = repeatsOf(stone);
    ASSERT_EQ(stoneRepeats.size(), 1u);
    EXPECT_TRUE(same(stone[stoneRepeats[0]], Point2D(546, 196)));
    EXPECT_EQ(repeatsOf(samples.getGestureStoneR()).size(), 1u);
    GeometricRecognizer measure;
    Path2D withoutRepeat = stone;
    // Iterators take signed offsets, hence the cast. Of the two equal points the later one goes,
    // and the path length must not change, since the step between them is 0.
    withoutRepeat.erase(withoutRepeat.begin() + static_cast<long>(stoneRepeats[0]));
    EXPECT_DOUBLE_EQ(measure.pathLength(withoutRepeat), measure.pathLength(stone));

    const Path2D hourglassLeft = samples.getGestureHourGlassLeft();
    EXPECT_TRUE(same(hourglassLeft.front(), hourglassLeft.back()));
    // From (390, 202) to (384, 200) is the root of 36 + 4, about 6.32, so this figure stays open
    // where the left one closes.
    EXPECT_NEAR(distance(samples.getGestureHourGlassRight().front(), samples.getGestureHourGlassRight().back()), 6.3,
                0.05);

    // Cat heads end away from their start and never revisit a point.
    const std::pair<const char*, double> cats[] = {{"Cat", 11}, {"Cat_1", 21}, {"Cat_2", 20}, {"Cat_3", 40}};
    for (const auto& cat : cats) {
        SCOPED_TRACE(cat.first);
        const Path2D points = list(figure(cat.first));
        // The expected values are rounded: Cat runs from (422, 230) to (430, 222), which is 11.31,
        // and Cat_3 from (730, 44) to (748, 8), which is 40.25.
        EXPECT_NEAR(distance(points.front(), points.back()), cat.second, 0.5);
        std::set<std::pair<double, double>> seen;
        for (size_t i = 0; i < points.size(); ++i) {
            // insert returns false in second when the pair is already in the set, so a point
            // visited twice is named by its index.
            EXPECT_TRUE(seen.insert({points[i].x, points[i].y}).second) << "point " << i;
            if (i > 0) {
                // These lists lie on a grid of 2, so two different neighbours are at least 2
                // apart; the upper bound keeps gaps out.
                EXPECT_GE(distance(points[i - 1], points[i]), 2.0);
                EXPECT_LE(distance(points[i - 1], points[i]), 28.0);
            }
        }
    }

    // Sprouts and marks are dense without standing still, and begin with a short step.
    const std::pair<const char*, double> dense[] = {
        {"Seed", 22}, {"Seed_1", 22}, {"Down", 30},         {"Up", 30},     {"Left", 30},  {"Right", 30},
        {"X", 30},    {"W", 30},      {"QuestionMark", 30}, {"Delete", 30}, {"Arrow", 30},
    };
    for (const auto& entry : dense) {
        SCOPED_TRACE(entry.first);
        const Path2D points = list(figure(entry.first));
        EXPECT_TRUE(repeatsOf(points).empty());
        EXPECT_LE(distance(points[0], points[1]), 4.0);
        for (size_t i = 1; i < points.size(); ++i) {
            EXPECT_LE(distance(points[i - 1], points[i]), entry.second);
        }
    }
    // Exact equality holds because the step runs along one axis, (508, 222) to (508, 220) for
    // Seed, and hypot(0, 2) is 2.
    EXPECT_EQ(distance(samples.getGestureSeed()[0], samples.getGestureSeed()[1]), 2.0);
    EXPECT_EQ(distance(samples.getGestureSeed_1()[0], samples.getGestureSeed_1()[1]), 2.0);
}

TEST_F(TemplatesFiguresTest, EveryListAndOutlineIsRecognisedAsItsKind) {
    for (const Figure& f : figures()) {
        SCOPED_TRACE(f.name);
        std::vector<std::pair<Path2D, E_INPUT_KIND>> lists = {{list(f), f.kind}};
        if (f.buildReversed != nullptr) {
            lists.emplace_back((samples.*f.buildReversed)(), f.reversedKind);
        }
        for (const auto& entry : lists) {
            const RecognitionResult exact = magic.recognize(entry.first);
            EXPECT_EQ(exact.kind, entry.second);
            // The stroke has the same points as its own template, so the distance is 0 and the
            // score 1 up to rounding.
            EXPECT_NEAR(exact.score, 1.0, 1e-9);
            // Neither place nor size counts.
            Path2D moved;
            for (const Point2D& p : entry.first) {
                // One factor for both axes and a shift: (89, 164) becomes (-433, 537). Scaling to
                // the square and centring take both out again, negative coordinates included.
                moved.emplace_back(3 * p.x - 700, 3 * p.y + 45);
            }
            EXPECT_EQ(magic.recognize(moved).kind, entry.second);
        }
        // The outline of Down has 6 points and its list 47; resampling both to 128 equally spaced
        // points is what makes them comparable. The kind must be right, the score is left open.
        EXPECT_EQ(magic.recognize(f.outline).kind, f.kind);
        if (f.buildReversed != nullptr) {
            EXPECT_EQ(magic.recognize(backwards(f.outline)).kind, f.reversedKind);
            // This list has one point more than the reversed builder's, which must not change the
            // answer.
            EXPECT_EQ(magic.recognize(backwards(list(f))).kind, f.reversedKind);
        }
    }
}

TEST_F(TemplatesFiguresTest, RegularStarGivesTheKindOfItsStartCornerAndSense) {
    // Corners clockwise on the screen from the top; a drawn star skips one corner at each stroke.
    enum Corner { TOP, RIGHT, LOWER_RIGHT, LOWER_LEFT, LEFT };
    Point2D corners[5];
    for (int i = 0; i < 5; ++i) {
        const double angle = 2.0 * std::acos(-1.0) * i / 5;
        // y grows downwards, so the minus puts corner 0 at the top, (500, 100); corner 1 follows
        // at about (690, 238) on the right, which gives the order of the enum.
        corners[i] = Point2D(500 + 200 * std::sin(angle), 300 - 200 * std::cos(angle));
    }
    struct Case {
        Corner start;
        // 1 goes round clockwise, -1 the other way; it multiplies the step of two corners.
        int sense;
        E_INPUT_KIND kind;
    };
    // Five corners times two senses give ten kinds, each used once, so neither start nor sense may
    // be lost in normalising.
    const Case cases[] = {
        {LEFT, 1, INPUT_STAR},           {LEFT, -1, INPUT_STAR_R},         {TOP, 1, INPUT_STAR_1},
        {TOP, -1, INPUT_STAR_1R},        {RIGHT, 1, INPUT_STAR_2},         {RIGHT, -1, INPUT_STAR_2R},
        {LOWER_RIGHT, 1, INPUT_STAR_3},  {LOWER_RIGHT, -1, INPUT_STAR_3R}, {LOWER_LEFT, 1, INPUT_STAR_4},
        {LOWER_LEFT, -1, INPUT_STAR_4R},
    };
    for (const Case& c : cases) {
        Path2D stroke;
        // Six points for five strokes: j = 5 is ten corners on, back at the start corner, and
        // closes the star.
        for (int j = 0; j <= 5; ++j) {
            // In C++ the remainder of a negative number is not positive, so 5 is added and the
            // remainder taken again. RIGHT with sense -1 gives 1 - 2 = -1 at j = 1, which becomes
            // 4, the left corner; LEFT with sense 1 gives 4 + 2 = 6 and so 1.
            stroke.push_back(corners[((c.start + 2 * c.sense * j) % 5 + 5) % 5]);
        }
        EXPECT_EQ(magic.recognize(stroke).kind, c.kind) << "corner " << c.start << " sense " << c.sense;
    }
}

TEST_F(TemplatesFiguresTest, TurnedMarksAndStillStrokesFindTheirNearestFigure) {
    const Path2D v = samples.getGestureDown();
    Path2D upsideDown;
    Path2D mirrored;
    for (const Point2D& p : v) {
        // Down turned over top to bottom has its point above and is still drawn from left to
        // right, as Up is. The negative y values vanish when the stroke is centred.
        upsideDown.emplace_back(p.x, -p.y);
        // Mirrored left to right, the mark is drawn from right to left, like Down backwards, and
        // so gets the reversed kind.
        mirrored.emplace_back(-p.x, p.y);
    }
    EXPECT_EQ(magic.recognize(upsideDown).kind, INPUT_UP);
    EXPECT_EQ(magic.recognize(mirrored).kind, INPUT_DOWN_R);

    // A still stroke meets each template's first points, and the sprouts begin nearest their centres.
    EXPECT_EQ(magic.recognize(Path2D(4, Point2D(5, 5))).kind, INPUT_SEED);
    // A lone point stays one point and meets only the first of each template, while the four equal
    // ones become two; both lengths must lead to the same figure.
    EXPECT_EQ(magic.recognize({{5, 5}}).kind, INPUT_SEED);
}
