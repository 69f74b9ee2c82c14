#pragma once

#include <cstdint>

namespace engine {

// The top bits of a tile GID tell how the tile is mirrored; the rest is the tile.
constexpr uint32_t kTileFlippedHorizontally = 0x80000000u;
constexpr uint32_t kTileFlippedVertically = 0x40000000u;
// Mirrored about the top-left to bottom-right diagonal, before the other two flips.
constexpr uint32_t kTileFlippedDiagonally = 0x20000000u;
constexpr uint32_t kTileFlipMask = kTileFlippedHorizontally | kTileFlippedVertically | kTileFlippedDiagonally;

constexpr uint32_t tileGIDWithoutFlags(uint32_t gid) { return gid & ~kTileFlipMask; }
constexpr uint32_t tileFlagsOf(uint32_t gid) { return gid & kTileFlipMask; }

}  // namespace engine
