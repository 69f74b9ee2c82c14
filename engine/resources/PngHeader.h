#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/Size.h"

namespace engine {

// Reads a PNG image's pixel size from its signature and IHDR chunk, without decoding it.
class PngHeader {
public:
    // The bytes needed: signature, chunk length and type, width and height.
    static constexpr size_t kBytesNeeded = 24;

    // False when the bytes do not start a PNG image.
    static bool readSize(const unsigned char* data, size_t size, Size& pixelSize);
    static bool readSize(const std::vector<unsigned char>& data, Size& pixelSize);
    // Reads only the header bytes of a file on disk; safe on any thread.
    static bool readSizeFromDisk(const std::string& fullPath, Size& pixelSize);
};

}  // namespace engine
