#pragma once

#include "base/Vec2.h"

// One vine-bridge site of a level: the two ends a bridge spans, in tile-map coordinates.
struct CaneInfo {
    bool grown = false;
    // The site's place among the level's sites.
    int index = 0;
    engine::Vec2 left;
    engine::Vec2 right;
};
