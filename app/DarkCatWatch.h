#pragma once

#include <cstddef>

#include "gesture/Point2D.h"

class HudPlayer;
class MagicCard;
class MapLayer;
class N00Cat;

// Follows the level's dark cat in the trace: each change of its state, the copy and the stones
// its fight begins with, its defeat, the card it drops and its leaving with its stones and its
// copy. It also plays the hero's side of the fight: the player stops within reach of the dark
// cat and draws line after line aimed at the middle of it, wherever it stands, until it is
// beaten; then the player walks on.
class DarkCatWatch {
public:
    explicit DarkCatWatch(MapLayer* level);
    ~DarkCatWatch();
    DarkCatWatch(const DarkCatWatch&) = delete;
    DarkCatWatch& operator=(const DarkCatWatch&) = delete;

    // After the frame's step.
    void step(int frame, HudPlayer& player);
    // A line from the hero toward the dark cat, in view coordinates; empty while there is
    // nothing to shoot at.
    FingerRecognizer::Path2D aimedLine() const;

private:
    bool isFighting() const;
    void traceStatus(int frame);
    void traceCard(int frame);

    MapLayer* level;
    N00Cat* cat = nullptr;
    int status = 0;
    bool listed = false;
    bool onMap = false;
    bool resting = false;
    const MagicCard* card = nullptr;
};
