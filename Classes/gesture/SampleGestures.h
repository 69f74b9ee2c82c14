#pragma once

#include "gesture/Point2D.h"

namespace FingerRecognizer {

// Builders of the template point lists, in view pixels in drawing order. A reversed builder returns its base
// from the last point down to the second, so it lacks the base's short first step. Every call builds a new list.
class SampleGestures {
public:
    // Straight lines.
    Path2D getGestureUpToDownLine();
    Path2D getGestureDownToUpLine();
    Path2D getGestureLeftToRightLine();
    Path2D getGestureRightToLeftLine();
    Path2D getGestureLineDownDiagonal_LTR();
    Path2D getGestureLineDownDiagonal_RTL();
    Path2D getGestureLineUpDiagonal_LTR();
    Path2D getGestureLineUpDiagonal_RTL();
    // Chevrons and their reverses, X, W, question mark, delete mark, arrow.
    Path2D getGestureDown();
    Path2D getGestureDownR();
    Path2D getGestureUp();
    Path2D getGestureUpR();
    Path2D getGestureLeft();
    Path2D getGestureLeftR();
    Path2D getGestureRight();
    Path2D getGestureRightR();
    Path2D getGestureX();
    Path2D getGestureW();
    Path2D getGestureQuestionMark();
    Path2D getGestureDelete();
    Path2D getGestureArrow();
    // Five-pointed stars, one per start corner, each with its reverse.
    Path2D getGestureStar();
    Path2D getGestureStarR();
    Path2D getGestureStar_1();
    Path2D getGestureStar_1R();
    Path2D getGestureStar_2();
    Path2D getGestureStar_2R();
    Path2D getGestureStar_3();
    Path2D getGestureStar_3R();
    Path2D getGestureStar_4();
    Path2D getGestureStar_4R();
    // Sprouts with two leaves and with one loop.
    Path2D getGestureSeed();
    Path2D getGestureSeedR();
    Path2D getGestureSeed_1();
    Path2D getGestureSeed_1R();
    // Cat heads.
    Path2D getGestureCat();
    Path2D getGestureCatR();
    Path2D getGestureCat_1();
    Path2D getGestureCat_1R();
    Path2D getGestureCat_2();
    Path2D getGestureCat_2R();
    Path2D getGestureCat_3();
    Path2D getGestureCat_3R();
    // Door, hourglasses and stone.
    Path2D getGestureDoor();
    Path2D getGestureDoorR();
    Path2D getGestureHourGlassLeft();
    Path2D getGestureHourGlassRight();
    Path2D getGestureStone();
    Path2D getGestureStoneR();
    // Lightning.
    Path2D getGestureLightningL_R_U();
    Path2D getGestureLightningR_L_D();
    Path2D getGestureLightningD_U();
    Path2D getGestureLightningU_D();
    Path2D getGestureLightningL_R();
    Path2D getGestureLightningR_L();
    Path2D getGestureLightningL_R_D();
    Path2D getGestureLightningR_L_U();
    // Crescent moons and the money figure.
    Path2D getGestureMoonU_D();
    Path2D getGestureMoonU_D_R();
    Path2D getGestureMoonD_U();
    Path2D getGestureMoonD_U_R();
    Path2D getGestureMoney();
};

}  // namespace FingerRecognizer
