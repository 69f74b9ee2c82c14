#pragma once

#include <cstdint>
#include <string>

#include "base/Rect.h"
#include "base/Size.h"
#include "base/Value.h"

namespace engine {

// A tile set of a map: the tiles from firstGid on, cut from one image.
struct TileSetInfo {
    std::string name;
    uint32_t firstGid = 1;
    Size tileSize;
    float spacing = 0;
    float margin = 0;
    // Zero when the file leaves it to the image width.
    int columns = 0;
    int tileCount = 0;
    // Resolved beside the file that names it; empty for a set without an image.
    std::string imagePath;
    Size imageSize;
    ValueMap properties;

    // The tile's rectangle in the image, measured from its top-left corner; a flagged GID is
    // read without its flags.
    Rect getRectForGID(uint32_t gid) const;
    int getColumnCount() const;
};

}  // namespace engine
