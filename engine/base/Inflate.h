#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Decompresses deflate streams in their zlib or gzip wrapping (tile-map layer data).
class Inflate {
public:
    enum class Format { ZLIB, GZIP };
    enum class Status { OK, CORRUPT, TRUNCATED, TOO_LARGE };

    // Inflates one whole stream into out. Output beyond maxOutput bytes is refused, so a
    // hostile stream cannot exhaust memory; bytes after the end of the stream are ignored.
    static Status inflate(const unsigned char* data, size_t size, Format format, size_t maxOutput,
                          std::vector<unsigned char>* out);
    static const char* describe(Status status);
};

}  // namespace engine
