#pragma once

#include <vector>

#include "base/Size.h"
#include "base/Value.h"
#include "tilemap/ObjectGroupInfo.h"
#include "tilemap/TileLayerInfo.h"
#include "tilemap/TileSetInfo.h"

namespace engine {

// Everything a map file describes, in file order.
struct TmxMapInfo {
    // In tiles.
    Size mapSize;
    Size tileSize;
    ValueMap properties;
    std::vector<TileSetInfo> tileSets;
    std::vector<TileLayerInfo> layers;
    std::vector<ObjectGroupInfo> objectGroups;
};

}  // namespace engine
