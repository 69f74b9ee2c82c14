#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Size.h"
#include "base/Value.h"
#include "base/Vec2.h"

namespace engine {

// A tile layer as read from a map file.
struct TileLayerInfo {
    std::string name;
    // Columns × rows.
    Size layerSize;
    // Row by row from the top, flags kept; layerSize.width × layerSize.height entries.
    std::vector<uint32_t> gids;
    bool visible = true;
    uint8_t opacity = 255;
    // In node coordinates, y up.
    Vec2 offset;
    ValueMap properties;
};

}  // namespace engine
