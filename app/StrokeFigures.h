#pragma once

#include "gesture/Point2D.h"

class MapLayer;

// The figures the level job's finger draws, in view coordinates, one point a frame: the
// templates of the game's recognizer, thinned, moved and stretched as a player's hand would draw
// them where they count.
class StrokeFigures {
public:
    static FingerRecognizer::Path2D lightning();
    // Quick enough to finish while the portal ahead is still in reach.
    static FingerRecognizer::Path2D door();
    // Tall enough to count, to the hero's right, so that the seed looks for the ends ahead.
    static FingerRecognizer::Path2D seed();
    // A line to the right across the middle of the view: a bullet.
    static FingerRecognizer::Path2D shot();
    // Begun on the ring left of the level's first cat head, as a player who circles the head
    // from its left would draw it.
    static FingerRecognizer::Path2D catHead(MapLayer* level);
};
