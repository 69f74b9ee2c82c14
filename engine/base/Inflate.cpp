/*
 * Runs zlib over a whole input buffer, growing the output chunk by chunk until the stream ends,
 * fails or passes the limit. The output is all or nothing: any status but OK leaves it empty.
 */
#include "base/Inflate.h"

#include <zlib.h>

#include <limits>

namespace engine {

namespace {

constexpr int kZlibWindowBits = 15;
// zlib reads a gzip header instead of its own when 16 is added to the window bits.
constexpr int kGzipWindowBits = 15 + 16;
constexpr size_t kChunk = 16 * 1024;

int windowBitsFor(Inflate::Format format) {
    return format == Inflate::Format::GZIP ? kGzipWindowBits : kZlibWindowBits;
}

}  // namespace

Inflate::Status Inflate::inflate(const unsigned char* data, size_t size, Format format, size_t maxOutput,
                                 std::vector<unsigned char>* out) {
    out->clear();
    // zlib counts its input in uInt, so a larger size would be cut short by the cast below.
    if (size > std::numeric_limits<uInt>::max()) {
        return Status::TOO_LARGE;
    }
    z_stream stream{};
    if (inflateInit2(&stream, windowBitsFor(format)) != Z_OK) {
        return Status::CORRUPT;
    }
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    Status status = Status::OK;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        const size_t used = out->size();
        // Also keeps the unsigned subtraction below from wrapping around.
        if (used > maxOutput) {
            status = Status::TOO_LARGE;
            break;
        }
        // One byte past the limit is room enough to notice a stream that is too long.
        const size_t room = maxOutput - used >= kChunk ? kChunk : maxOutput - used + 1;
        out->resize(used + room);
        stream.next_out = out->data() + used;
        stream.avail_out = static_cast<uInt>(room);
        result = ::inflate(&stream, Z_NO_FLUSH);
        // Trims the vector to the bytes really written, so its size is the true output length at
        // the top of each round.
        out->resize(used + (room - stream.avail_out));
        // Input used up with output room to spare means the stream wants more data. If the room is
        // full instead, output may still be waiting, so the loop goes on. Empty input ends here
        // too, through Z_BUF_ERROR.
        if (result == Z_BUF_ERROR || (result == Z_OK && stream.avail_in == 0 && stream.avail_out > 0)) {
            status = Status::TRUNCATED;
            break;
        }
        // Whatever else zlib reports counts as corrupt, including a stream that asks for a preset
        // dictionary.
        if (result != Z_OK && result != Z_STREAM_END) {
            status = Status::CORRUPT;
            break;
        }
    }
    // The stream can end on the very byte past the limit: with a limit of 10 the room is 11, and
    // an 11-byte stream finishes normally yet is too long.
    if (status == Status::OK && out->size() > maxOutput) {
        status = Status::TOO_LARGE;
    }
    // The loop leaves by break and not by return so that zlib's state is freed on every path.
    inflateEnd(&stream);
    if (status != Status::OK) {
        out->clear();
    }
    return status;
}

const char* Inflate::describe(Status status) {
    switch (status) {
        case Status::OK:
            return "ok";
        case Status::CORRUPT:
            return "corrupt compressed data";
        case Status::TRUNCATED:
            return "truncated compressed data";
        case Status::TOO_LARGE:
            return "compressed data larger than expected";
    }
    return "unknown inflate status";
}

}  // namespace engine
