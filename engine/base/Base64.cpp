/*
 * Converts between bytes and base64 text, six bits to a character. Decoding looks characters up in
 * a table built from the same alphabet that encoding indexes, so the two directions cannot
 * disagree.
 */
#include "base/Base64.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kInvalid = -1;
constexpr int kBitsPerChar = 6;

std::array<int, 256> makeDecodeTable() {
    std::array<int, 256> table{};
    table.fill(kInvalid);
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    return table;
}

const std::array<int, 256> kDecodeTable = makeDecodeTable();

}  // namespace

// Clears out first, so empty text succeeds with no bytes. When it returns false, out may still
// hold the bytes decoded up to that point.
bool Base64::decode(const std::string& text, std::vector<unsigned char>* out) {
    out->clear();
    out->reserve(text.size() / 4 * 3);
    unsigned int buffer = 0;
    int bufferedBits = 0;
    size_t symbols = 0;
    size_t padding = 0;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isspace(byte)) {
            continue;
        }
        if (c == '=') {
            ++padding;
            continue;
        }
        const int digit = kDecodeTable[byte];
        // Once a '=' has been seen, only whitespace and further '=' may follow.
        if (digit == kInvalid || padding > 0) {
            return false;
        }
        ++symbols;
        // Bits gather at the low end and a byte leaves from the top once eight are there. For
        // "TWE=", T and W give 12 bits, so 'M' goes out and 4 stay; E makes 10, so 'a' goes out
        // and 2 are dropped at the end.
        buffer = (buffer << kBitsPerChar) | static_cast<unsigned int>(digit);
        bufferedBits += kBitsPerChar;
        if (bufferedBits >= 8) {
            bufferedBits -= 8;
            out->push_back(static_cast<unsigned char>(buffer >> bufferedBits));
            buffer &= (1u << bufferedBits) - 1;
        }
    }
    // A single leftover character carries 6 bits, too few for a byte. Padding, if present, must
    // fill the last group to four: 3 symbols take one '=', 2 take two, and a full group takes
    // none.
    const size_t lastGroup = symbols % 4;
    const bool lengthPossible = lastGroup != 1;
    const bool paddingFits = padding == 0 || (lastGroup != 0 && lastGroup + padding == 4);
    return lengthPossible && paddingFits;
}

std::string Base64::encode(const unsigned char* data, size_t size) {
    std::string text;
    text.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        const size_t count = size - i < 3 ? size - i : 3;
        unsigned int group = static_cast<unsigned int>(data[i]) << 16;
        if (count > 1) {
            group |= static_cast<unsigned int>(data[i + 1]) << 8;
        }
        if (count > 2) {
            group |= data[i + 2];
        }
        for (size_t k = 0; k < 4; ++k) {
            // A group of count bytes needs count + 1 characters: one byte gives two characters and
            // "==", two bytes give three and "=".
            text.push_back(k <= count ? kAlphabet[(group >> (18 - 6 * k)) & 0x3F] : '=');
        }
    }
    return text;
}

}  // namespace engine
