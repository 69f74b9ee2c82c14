/*
 * Finds where a tile lies in its image by counting tiles row by row from the top-left corner.
 */
#include "tilemap/TileSetInfo.h"

#include "tilemap/TileFlags.h"

namespace engine {

Rect TileSetInfo::getRectForGID(uint32_t gid) const {
    const uint32_t tile = tileGIDWithoutFlags(gid);
    // With firstGid 65 and 8 columns, tile 75 has local number 10: column 2, row 1. A tile below
    // firstGid is read as the first.
    const int localId = tile >= firstGid ? static_cast<int>(tile - firstGid) : 0;
    const int perRow = getColumnCount();
    const int column = perRow > 0 ? localId % perRow : 0;
    const int row = perRow > 0 ? localId / perRow : 0;
    return Rect(margin + column * (tileSize.width + spacing), margin + row * (tileSize.height + spacing),
                tileSize.width, tileSize.height);
}

int TileSetInfo::getColumnCount() const {
    if (columns > 0) {
        return columns;
    }
    // A step of zero or less would make the division below meaningless.
    const float step = tileSize.width + spacing;
    if (step <= 0) {
        return 0;
    }
    // The last column needs no spacing after it, hence the spacing added back.
    return static_cast<int>((imageSize.width - 2 * margin + spacing) / step);
}

}  // namespace engine
