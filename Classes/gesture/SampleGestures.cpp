/*
 * Supplies the point lists of straight strokes and derives further templates by running a base
 * list backwards. The drawn lines are literal lists, built point by point on each call. The
 * reversed builders hold no points of their own: they call their base builder and pass the result
 * through one helper, so an edit to a base also changes its reverse. Since y grows downward, a
 * stroke whose y values rise runs down the screen, and reversing it yields an upward one.
 */
#include "gesture/SampleGestures.h"

#include <cstddef>

namespace FingerRecognizer {

namespace {

// From the last point down to the second: the base's first point is left out.
Path2D reversedFromSecond(const Path2D& base) {
    // Reads base[size - 1] down to base[1], so n points give n - 1, and a base of one point or
    // none gives an empty path. The index counts from size down to 2 and is lowered by one on
    // reading, which keeps the unsigned value from wrapping below 0.
    Path2D path;
    for (std::size_t i = base.size(); i > 1; --i) {
        path.push_back(base[i - 1]);
    }
    return path;
}

}  // namespace

// The straight lines are kept exactly as they were drawn, detours and repeated points included.
Path2D SampleGestures::getGestureUpToDownLine() {
    // Fifteen points one unit apart, from y 0 to y 14. All x are 0, so the bounding box has no
    // width and code that scales by width must allow for that.
    Path2D path;
    path.push_back(Point2D(0, 0));
    path.push_back(Point2D(0, 1));
    path.push_back(Point2D(0, 2));
    path.push_back(Point2D(0, 3));
    path.push_back(Point2D(0, 4));
    path.push_back(Point2D(0, 5));
    path.push_back(Point2D(0, 6));
    path.push_back(Point2D(0, 7));
    path.push_back(Point2D(0, 8));
    path.push_back(Point2D(0, 9));
    path.push_back(Point2D(0, 10));
    path.push_back(Point2D(0, 11));
    path.push_back(Point2D(0, 12));
    path.push_back(Point2D(0, 13));
    path.push_back(Point2D(0, 14));
    return path;
}

// Runs from x 80 to x 202 at a constant y, so here the box has no height. The steps are uneven,
// from 1 unit near the start to 11 between 154 and 165, and x never turns back.
Path2D SampleGestures::getGestureLeftToRightLine() {
    Path2D path;
    path.push_back(Point2D(80, 0));
    path.push_back(Point2D(81, 0));
    path.push_back(Point2D(82, 0));
    path.push_back(Point2D(83, 0));
    path.push_back(Point2D(84, 0));
    path.push_back(Point2D(85, 0));
    path.push_back(Point2D(88, 0));
    path.push_back(Point2D(90, 0));
    path.push_back(Point2D(92, 0));
    path.push_back(Point2D(94, 0));
    path.push_back(Point2D(99, 0));
    path.push_back(Point2D(102, 0));
    path.push_back(Point2D(106, 0));
    path.push_back(Point2D(109, 0));
    path.push_back(Point2D(117, 0));
    path.push_back(Point2D(123, 0));
    path.push_back(Point2D(126, 0));
    path.push_back(Point2D(135, 0));
    path.push_back(Point2D(142, 0));
    path.push_back(Point2D(145, 0));
    path.push_back(Point2D(152, 0));
    path.push_back(Point2D(154, 0));
    path.push_back(Point2D(165, 0));
    path.push_back(Point2D(174, 0));
    path.push_back(Point2D(179, 0));
    path.push_back(Point2D(186, 0));
    path.push_back(Point2D(191, 0));
    path.push_back(Point2D(195, 0));
    path.push_back(Point2D(197, 0));
    path.push_back(Point2D(201, 0));
    path.push_back(Point2D(202, 0));
    return path;
}

// The x values turn back twice on the way: 150, 160, 140, 160, 155. The travelled length is
// therefore 190 units although the ends are only 130 apart, and anything that spaces points by
// path length sees the longer figure.
Path2D SampleGestures::getGestureRightToLeftLine() {
    Path2D path;
    path.push_back(Point2D(200, 160));
    path.push_back(Point2D(195, 160));
    path.push_back(Point2D(190, 160));
    path.push_back(Point2D(185, 160));
    path.push_back(Point2D(180, 160));
    path.push_back(Point2D(175, 160));
    path.push_back(Point2D(170, 160));
    path.push_back(Point2D(165, 160));
    path.push_back(Point2D(160, 160));
    path.push_back(Point2D(155, 160));
    path.push_back(Point2D(150, 160));
    path.push_back(Point2D(160, 160));
    path.push_back(Point2D(140, 160));
    path.push_back(Point2D(160, 160));
    path.push_back(Point2D(155, 160));
    path.push_back(Point2D(150, 160));
    path.push_back(Point2D(145, 160));
    path.push_back(Point2D(140, 160));
    path.push_back(Point2D(135, 160));
    path.push_back(Point2D(130, 160));
    path.push_back(Point2D(125, 160));
    path.push_back(Point2D(120, 160));
    path.push_back(Point2D(115, 160));
    path.push_back(Point2D(110, 160));
    path.push_back(Point2D(105, 160));
    path.push_back(Point2D(100, 160));
    path.push_back(Point2D(95, 160));
    path.push_back(Point2D(85, 160));
    path.push_back(Point2D(75, 160));
    path.push_back(Point2D(70, 160));
    return path;
}

// Runs 419 units right and 258 down. The first seven points are identical and the last four as
// well, so steps of length 0 occur and a division by step length has to skip them.
Path2D SampleGestures::getGestureLineDownDiagonal_LTR() {
    Path2D path;
    path.push_back(Point2D(45, 215));
    path.push_back(Point2D(45, 215));
    path.push_back(Point2D(45, 215));
    path.push_back(Point2D(45, 215));
    path.push_back(Point2D(45, 215));
    path.push_back(Point2D(45, 215));
    path.push_back(Point2D(45, 215));
    path.push_back(Point2D(47, 217));
    path.push_back(Point2D(49, 220));
    path.push_back(Point2D(82, 249));
    path.push_back(Point2D(159, 292));
    path.push_back(Point2D(207, 318));
    path.push_back(Point2D(298, 374));
    path.push_back(Point2D(346, 397));
    path.push_back(Point2D(385, 416));
    path.push_back(Point2D(427, 445));
    path.push_back(Point2D(443, 454));
    path.push_back(Point2D(446, 457));
    path.push_back(Point2D(447, 457));
    path.push_back(Point2D(447, 457));
    path.push_back(Point2D(447, 457));
    path.push_back(Point2D(450, 459));
    path.push_back(Point2D(456, 465));
    path.push_back(Point2D(461, 469));
    path.push_back(Point2D(464, 473));
    path.push_back(Point2D(464, 473));
    path.push_back(Point2D(464, 473));
    path.push_back(Point2D(464, 473));
    return path;
}

// Runs from (341, 460) to (613, 257), 272 units right and 203 up. Along the way x never falls and
// y never grows, and the slope flattens after about (399, 402).
Path2D SampleGestures::getGestureLineUpDiagonal_LTR() {
    Path2D path;
    path.push_back(Point2D(341, 460));
    path.push_back(Point2D(342, 459));
    path.push_back(Point2D(343, 459));
    path.push_back(Point2D(344, 458));
    path.push_back(Point2D(345, 457));
    path.push_back(Point2D(347, 456));
    path.push_back(Point2D(347, 455));
    path.push_back(Point2D(349, 453));
    path.push_back(Point2D(352, 449));
    path.push_back(Point2D(356, 445));
    path.push_back(Point2D(362, 438));
    path.push_back(Point2D(369, 431));
    path.push_back(Point2D(377, 422));
    path.push_back(Point2D(387, 413));
    path.push_back(Point2D(399, 402));
    path.push_back(Point2D(409, 393));
    path.push_back(Point2D(418, 385));
    path.push_back(Point2D(429, 376));
    path.push_back(Point2D(440, 366));
    path.push_back(Point2D(451, 357));
    path.push_back(Point2D(463, 348));
    path.push_back(Point2D(474, 340));
    path.push_back(Point2D(484, 333));
    path.push_back(Point2D(499, 324));
    path.push_back(Point2D(510, 317));
    path.push_back(Point2D(523, 310));
    path.push_back(Point2D(533, 304));
    path.push_back(Point2D(541, 300));
    path.push_back(Point2D(552, 293));
    path.push_back(Point2D(560, 289));
    path.push_back(Point2D(568, 285));
    path.push_back(Point2D(574, 280));
    path.push_back(Point2D(580, 276));
    path.push_back(Point2D(586, 272));
    path.push_back(Point2D(592, 268));
    path.push_back(Point2D(597, 264));
    path.push_back(Point2D(599, 264));
    path.push_back(Point2D(601, 262));
    path.push_back(Point2D(602, 261));
    path.push_back(Point2D(604, 261));
    path.push_back(Point2D(606, 260));
    path.push_back(Point2D(607, 259));
    path.push_back(Point2D(608, 259));
    path.push_back(Point2D(609, 259));
    path.push_back(Point2D(610, 259));
    path.push_back(Point2D(611, 258));
    path.push_back(Point2D(612, 257));
    path.push_back(Point2D(613, 257));
    return path;
}

// Starts at (0, 14) and ends at (0, 1), fourteen points, because the base's (0, 0) is the one left
// out.
Path2D SampleGestures::getGestureDownToUpLine() { return reversedFromSecond(getGestureUpToDownLine()); }

// Down to the left is the upward stroke to the right run backwards, so the base is the other
// diagonal: this one goes from (613, 257) to (342, 459).
Path2D SampleGestures::getGestureLineDownDiagonal_RTL() { return reversedFromSecond(getGestureLineUpDiagonal_LTR()); }

// Goes from (464, 473) to (45, 215). Leaving out the base's first point shortens nothing here,
// since six more copies of (45, 215) remain at the end.
Path2D SampleGestures::getGestureLineUpDiagonal_RTL() { return reversedFromSecond(getGestureLineDownDiagonal_LTR()); }

// From here to getGestureStoneR, an R at the end marks the reverse of the builder named without
// it. The reverse has the same shape but starts at the base's last point.
Path2D SampleGestures::getGestureDownR() { return reversedFromSecond(getGestureDown()); }

Path2D SampleGestures::getGestureUpR() { return reversedFromSecond(getGestureUp()); }

Path2D SampleGestures::getGestureLeftR() { return reversedFromSecond(getGestureLeft()); }

Path2D SampleGestures::getGestureRightR() { return reversedFromSecond(getGestureRight()); }

Path2D SampleGestures::getGestureStarR() { return reversedFromSecond(getGestureStar()); }

Path2D SampleGestures::getGestureStar_1R() { return reversedFromSecond(getGestureStar_1()); }

Path2D SampleGestures::getGestureStar_2R() { return reversedFromSecond(getGestureStar_2()); }

Path2D SampleGestures::getGestureStar_3R() { return reversedFromSecond(getGestureStar_3()); }

Path2D SampleGestures::getGestureStar_4R() { return reversedFromSecond(getGestureStar_4()); }

Path2D SampleGestures::getGestureSeedR() { return reversedFromSecond(getGestureSeed()); }

Path2D SampleGestures::getGestureSeed_1R() { return reversedFromSecond(getGestureSeed_1()); }

Path2D SampleGestures::getGestureCatR() { return reversedFromSecond(getGestureCat()); }

Path2D SampleGestures::getGestureCat_1R() { return reversedFromSecond(getGestureCat_1()); }

Path2D SampleGestures::getGestureCat_2R() { return reversedFromSecond(getGestureCat_2()); }

Path2D SampleGestures::getGestureCat_3R() { return reversedFromSecond(getGestureCat_3()); }

Path2D SampleGestures::getGestureDoorR() { return reversedFromSecond(getGestureDoor()); }

Path2D SampleGestures::getGestureStoneR() { return reversedFromSecond(getGestureStone()); }

// The lightning reverses carry no R suffix; their direction letters are swapped instead. Both
// parts change, so L_R_U backwards becomes R_L_D, and the base must be picked by that rule and not
// by the nearest name.
Path2D SampleGestures::getGestureLightningR_L_D() { return reversedFromSecond(getGestureLightningL_R_U()); }

Path2D SampleGestures::getGestureLightningU_D() { return reversedFromSecond(getGestureLightningD_U()); }

Path2D SampleGestures::getGestureLightningR_L() { return reversedFromSecond(getGestureLightningL_R()); }

// Pairs with L_R_D, not with L_R_U, since turning the stroke round swaps up and down together with
// left and right.
Path2D SampleGestures::getGestureLightningR_L_U() { return reversedFromSecond(getGestureLightningL_R_D()); }

// The moons go back to the R suffix: U_D_R is U_D run backwards, while D_U is a base with its own
// reverse below.
Path2D SampleGestures::getGestureMoonU_D_R() { return reversedFromSecond(getGestureMoonU_D()); }

Path2D SampleGestures::getGestureMoonD_U_R() { return reversedFromSecond(getGestureMoonD_U()); }

}  // namespace FingerRecognizer
