/*
 * Checks that a buffer starts like a PNG and takes the width and height from fixed offsets. The
 * vector and disk versions both end in the pointer version, which does all the validation.
 */
#include "resources/PngHeader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
const char kHeaderChunkType[4] = {'I', 'H', 'D', 'R'};
constexpr size_t kChunkTypeOffset = 12;
constexpr size_t kWidthOffset = 16;
constexpr size_t kHeightOffset = 20;

// The most significant byte comes first: 0, 0, 1, 0 reads as 256. Widening before the shift keeps
// a top byte of 128 or more from overflowing int.
uint32_t readBigEndian(const unsigned char* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

}  // namespace

bool PngHeader::readSize(const unsigned char* data, size_t size, Size& pixelSize) {
    // The last read covers bytes 20 to 23, so 24 bytes are enough.
    if (!data || size < kBytesNeeded) {
        return false;
    }
    if (std::memcmp(data, kSignature, sizeof(kSignature)) != 0 ||
        std::memcmp(data + kChunkTypeOffset, kHeaderChunkType, sizeof(kHeaderChunkType)) != 0) {
        return false;
    }
    pixelSize = Size(static_cast<float>(readBigEndian(data + kWidthOffset)),
                     static_cast<float>(readBigEndian(data + kHeightOffset)));
    return true;
}

bool PngHeader::readSize(const std::vector<unsigned char>& data, Size& pixelSize) {
    return readSize(data.data(), data.size(), pixelSize);
}

bool PngHeader::readSizeFromDisk(const std::string& fullPath, Size& pixelSize) {
    FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) {
        return false;
    }
    unsigned char header[kBytesNeeded];
    const size_t read = std::fread(header, 1, sizeof(header), file);
    std::fclose(file);
    // A short file passes its smaller count on and is refused by the length check.
    return readSize(header, read, pixelSize);
}

}  // namespace engine
