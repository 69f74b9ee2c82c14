/*
 * Checks the steps between a map file's text and usable data: Base64 text to bytes, zlib and gzip
 * streams to bytes under an output limit, and file references to resolved paths. Tests run through
 * tables of cases and name the failing one in the message. The packed input comes from
 * TmxBuilder::compress, and the limits are set from the size of the unpacked data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Base64.h"
#include "base/Inflate.h"
#include "testing/TmxBuilder.h"
#include "tilemap/TmxParser.h"

namespace {

using engine::Base64;
using engine::Inflate;
using engine::testing::TmxBuilder;

std::vector<unsigned char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Padding may be left out and blanks may stand anywhere, since map files often wrap and indent the
// text.
TEST(Base64Test, DecodesPaddedUnpaddedAndSpacedText) {
    const struct {
        const char* text;
        const char* decoded;
    } cases[] = {
        {"", ""},    {"TWFu", "Man"},           {"TWE=", "Ma"},        {"TQ==", "M"}, {"TWE", "Ma"},
        {"TQ", "M"}, {" T W\n\tFu\r\n", "Man"}, {"TWFuTWE=", "ManMa"},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> out;
        ASSERT_TRUE(Base64::decode(c.text, &out)) << c.text;
        EXPECT_EQ(std::string(out.begin(), out.end()), c.decoded) << c.text;
    }
}

TEST(Base64Test, RefusesTextNoEncoderWrites) {
    // A lone last character holds 6 bits, too few for a byte, which rules out "T" and "TWFuT". The
    // others have padding that is misplaced or too long, text after the padding, or characters
    // outside the standard alphabet, such as '-'.
    for (const char* text : {"T", "TWFuT", "TQ=A", "TQ===", "TWFu=", "TW@u", "TW-u", "=TWF", "TWE=TWE="}) {
        std::vector<unsigned char> out;
        EXPECT_FALSE(Base64::decode(text, &out)) << text;
    }
}

TEST(Base64Test, EncodeAndDecodeRoundTripEveryByteAndTailLength) {
    std::vector<unsigned char> all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<unsigned char>(i));
    }
    // Lengths 0 to 4 cover the three possible tails of a three-byte group, and 256 brings in each
    // byte value once.
    for (size_t length : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{4}, size_t{256}}) {
        const std::vector<unsigned char> data(all.begin(), all.begin() + static_cast<long>(length));
        const std::string text = Base64::encode(data);
        // The encoder pads its output: one byte gives 4 characters and four bytes give 8.
        EXPECT_EQ(text.size() % 4, 0u);
        std::vector<unsigned char> back;
        ASSERT_TRUE(Base64::decode(text, &back));
        EXPECT_EQ(back, data) << "length " << length;
    }
}

TEST(InflateTest, RoundTripsZlibAndGzipAcrossManyChunks) {
    std::vector<unsigned char> data;
    for (int i = 0; i < 100000; ++i) {
        // The largest product, 99999 * 7919 = 791892081, still fits an int; the cast keeps the low
        // eight bits.
        data.push_back(static_cast<unsigned char>((i * 7919) >> 3));
    }
    const struct {
        TmxBuilder::Encoding encoding;
        Inflate::Format format;
    } cases[] = {{TmxBuilder::Encoding::BASE64_ZLIB, Inflate::Format::ZLIB},
                 {TmxBuilder::Encoding::BASE64_GZIP, Inflate::Format::GZIP}};
    for (const auto& c : cases) {
        const auto packed = TmxBuilder::compress(data, c.encoding);
        std::vector<unsigned char> out;
        // The limit equals the unpacked size, so a stream that fills it exactly must still be
        // accepted.
        ASSERT_EQ(Inflate::inflate(packed.data(), packed.size(), c.format, data.size(), &out), Inflate::Status::OK);
        EXPECT_EQ(out, data);
    }
}

TEST(InflateTest, ReportsBrokenOrOversizedStreams) {
    const auto data = bytesOf("tile tile tile tile tile tile tile tile");
    const auto zlib = TmxBuilder::compress(data, TmxBuilder::Encoding::BASE64_ZLIB);
    const auto gzip = TmxBuilder::compress(data, TmxBuilder::Encoding::BASE64_GZIP);
    // Five bytes take away the four-byte checksum that ends a zlib stream and the last byte of
    // packed data before it.
    const std::vector<unsigned char> truncated(zlib.begin(), zlib.end() - 5);
    const auto garbage = bytesOf("this is not a compressed stream");
    // The text is 39 bytes long, so a limit of 39 passes and 38 is too large an output. Empty
    // input counts as truncated, and a header of the other format as corrupt.
    const struct {
        const char* name;
        std::vector<unsigned char> input;
        Inflate::Format format;
        size_t maxOutput;
        Inflate::Status status;
    } cases[] = {
        {"exact limit", zlib, Inflate::Format::ZLIB, data.size(), Inflate::Status::OK},
        {"over the limit", zlib, Inflate::Format::ZLIB, data.size() - 1, Inflate::Status::TOO_LARGE},
        {"truncated", truncated, Inflate::Format::ZLIB, data.size(), Inflate::Status::TRUNCATED},
        {"empty", {}, Inflate::Format::ZLIB, data.size(), Inflate::Status::TRUNCATED},
        {"garbage", garbage, Inflate::Format::ZLIB, data.size(), Inflate::Status::CORRUPT},
        {"gzip read as zlib", gzip, Inflate::Format::ZLIB, data.size(), Inflate::Status::CORRUPT},
        {"zlib read as gzip", zlib, Inflate::Format::GZIP, data.size(), Inflate::Status::CORRUPT},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> out;
        EXPECT_EQ(Inflate::inflate(c.input.data(), c.input.size(), c.format, c.maxOutput, &out), c.status) << c.name;
        if (c.status != Inflate::Status::OK) {
            // A failed call leaves no partial output behind, even where the stream was good up to
            // the limit.
            EXPECT_TRUE(out.empty()) << c.name;
        }
    }
}

TEST(TmxPathTest, ResolvesBesideTheReferringFile) {
    // The reference replaces the file name of the base, then "." and ".." are folded. From an
    // absolute base ".." stops at the root, from a relative one a surplus ".." is kept, and an
    // absolute reference ignores the base.
    const struct {
        const char* base;
        const char* relative;
        const char* resolved;
    } cases[] = {
        {"maps/level.tmx", "tiles.png", "maps/tiles.png"},
        {"maps/level.tmx", "../images/tiles.png", "images/tiles.png"},
        {"/assets/maps/level.tmx", "./sets/../tiles.png", "/assets/maps/tiles.png"},
        {"/assets/level.tmx", "../../../tiles.png", "/tiles.png"},
        {"level.tmx", "tiles.png", "tiles.png"},
        {"level.tmx", "../tiles.png", "../tiles.png"},
        {"maps/level.tmx", "/elsewhere/tiles.png", "/elsewhere/tiles.png"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::TmxParser::resolvePath(c.base, c.relative), c.resolved) << c.base << " + " << c.relative;
    }
}

}  // namespace
