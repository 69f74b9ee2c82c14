/*
 * Encrypts and decrypts data with the DES block cipher, holding each bit in a byte of its own
 * while it works. InitializeKey must come first: it turns an eight-byte key into the sixteen round
 * keys of one slot, which later calls select by slot number. EncryptData and DecryptData send one
 * block through cryptBlock and its FunctionF rounds; the any-length calls cut their input into
 * blocks and use these two for each. Results stay in buffers of the object, so the next call of
 * the same kind overwrites them, and the getters format the last block processed.
 */
#include "data/OrvDES2.h"

#include <cstring>

#include "base/Log.h"

namespace {

// The permutations and selections of the standard, as 1-based bit positions of their input.
const unsigned char kInitialPermutation[OrvDES2::kBlockBits] = {
    58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,  62, 54, 46, 38, 30, 22,
    14, 6,  64, 56, 48, 40, 32, 24, 16, 8,  57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
    27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7};

// Inverse of the initial permutation: there output 1 takes input 58, and here output 58 takes
// input 1. A change to one table needs the matching change in the other, or decryption no longer
// returns the plaintext.
const unsigned char kFinalPermutation[OrvDES2::kBlockBits] = {
    40, 8,  48, 16, 56, 24, 64, 32, 39, 7,  47, 15, 55, 23, 63, 31, 38, 6,  46, 14, 54, 22,
    62, 30, 37, 5,  45, 13, 53, 21, 61, 29, 36, 4,  44, 12, 52, 20, 60, 28, 35, 3,  43, 11,
    51, 19, 59, 27, 34, 2,  42, 10, 50, 18, 58, 26, 33, 1,  41, 9,  49, 17, 57, 25};

// Widens 32 bits to 48, six for each S-box. Neighbouring groups share their edge bits: the first
// takes 32, 1, 2, 3, 4, 5 and the second 4, 5, 6, 7, 8, 9, so an edge bit affects two boxes.
const unsigned char kExpansion[OrvDES2::kRoundKeyBits] = {
    32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11, 12, 13, 12, 13, 14, 15, 16, 17,
    16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

// Spreads the four output bits of each box over the half block. Those of the first box, bits 1 to
// 4, land at positions 9, 17, 23 and 31.
const unsigned char kPermutationP[OrvDES2::kHalfBits] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                                         2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// Takes 56 of the 64 key bits. Positions 8, 16 and so on to 64 do not occur, so the lowest bit of
// each key byte has no effect on the round keys.
const unsigned char kPermutedChoice1[OrvDES2::kKeyScheduleBits] = {
    57, 49, 41, 33, 25, 17, 9,  1, 58, 50, 42, 34, 26, 18, 10, 2, 59, 51, 43, 35, 27, 19, 11, 3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22, 14, 6, 61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12, 4};

// Takes 48 of the 56 bits. The first 24 entries stay within 1 to 28 and the last 24 within 29 to
// 56, so each rotated half feeds its own four S-boxes.
const unsigned char kPermutedChoice2[OrvDES2::kRoundKeyBits] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// Left rotation of both key halves before each round key is taken. The shifts add up to 28, the
// length of a half, so after the last round the halves are back where they began.
const unsigned char kRoundShifts[OrvDES2::kRounds] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr int kSBoxCount = 8;
constexpr int kSBoxRows = 4;
constexpr int kSBoxColumns = 16;
constexpr int kSBoxInputBits = 6;
constexpr int kSBoxOutputBits = 4;

// Indexed by box, row and column; each entry is below 16 and so fits the four bits that Int2Bits
// writes.
const unsigned char kSBoxes[kSBoxCount][kSBoxRows][kSBoxColumns] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

const char kHexDigits[] = "0123456789ABCDEF";
constexpr unsigned int kBitsPerByte = 8;
constexpr unsigned int kBitsPerHexDigit = 4;

// Output i takes the input bit that table entry i names, counted from 1: an entry of 58 reads
// in[57]. The input and output must be different arrays, since a bit overwritten early may still
// be needed later.
void permute(const unsigned char* in, unsigned char* out, const unsigned char* table, unsigned int count) {
    for (unsigned int i = 0; i < count; ++i) {
        out[i] = in[table[i] - 1];
    }
}

// The bits that leave at the front return at the end: with count 28 and shift 2, bits[2] moves to
// index 0 and bits[0] to index 26. The count must not exceed half the key schedule, the size of
// the temporary array.
void rotateLeft(unsigned char* bits, unsigned int count, unsigned int shift) {
    unsigned char rotated[OrvDES2::kKeyScheduleBits / 2];
    for (unsigned int i = 0; i < count; ++i) {
        rotated[i] = bits[(i + shift) % count];
    }
    std::memcpy(bits, rotated, count);
}

// Returns -1 for anything but a hex digit, including the terminating zero, which is how Hex2Bits
// notices a text that is too short.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

bool isKeySlot(unsigned int keySlot) { return keySlot < OrvDES2::kKeySlots; }

}  // namespace

// With everything zeroed, a getter called before any encryption or decryption returns a terminated
// text: zeros for the ciphertext, an empty string for the plaintext.
OrvDES2::OrvDES2() {
    std::memset(_roundKeys, 0, sizeof(_roundKeys));
    std::memset(_ciphertextBits, 0, sizeof(_ciphertextBits));
    std::memset(_plaintextBits, 0, sizeof(_plaintextBits));
    std::memset(_ciphertextBytes, 0, sizeof(_ciphertextBytes));
    std::memset(_plaintextBytes, 0, sizeof(_plaintextBytes));
    std::memset(_ciphertextBinary, 0, sizeof(_ciphertextBinary));
    std::memset(_ciphertextHex, 0, sizeof(_ciphertextHex));
    std::memset(_plaintextText, 0, sizeof(_plaintextText));
    std::memset(_anyLengthCiphertext, 0, sizeof(_anyLengthCiphertext));
    std::memset(_anyLengthPlaintext, 0, sizeof(_anyLengthPlaintext));
}

// Reads exactly eight key bytes, so a shorter key must be filled up by the caller. On failure the
// slot keeps the round keys it had.
bool OrvDES2::InitializeKey(const unsigned char* key, unsigned int keySlot) {
    if (key == nullptr || !isKeySlot(keySlot)) {
        engine::log("des: no key or no key slot %u", keySlot);
        return false;
    }
    unsigned char keyBits[kBlockBits];
    Bytes2Bits(key, keyBits, kBlockBits);
    unsigned char bits56[kKeyScheduleBits];
    permute(keyBits, bits56, kPermutedChoice1, kKeyScheduleBits);
    CreateSubKey(bits56, keySlot);
    return true;
}

void OrvDES2::CreateSubKey(const unsigned char* bits56, unsigned int keySlot) {
    constexpr unsigned int kHalf = kKeyScheduleBits / 2;
    unsigned char halves[kKeyScheduleBits];
    std::memcpy(halves, bits56, kKeyScheduleBits);
    // The rotations accumulate: each round turns the halves left by the previous one, so the
    // rounds must run in order from 0.
    for (unsigned int round = 0; round < kRounds; ++round) {
        rotateLeft(halves, kHalf, kRoundShifts[round]);
        rotateLeft(halves + kHalf, kHalf, kRoundShifts[round]);
        permute(halves, _roundKeys[keySlot][round], kPermutedChoice2, kRoundKeyBits);
    }
}

// Keeps the result twice: as bits for the binary and hex getters, and as bytes for cryptAnyLength.
// A refused call leaves the previous result in place.
bool OrvDES2::EncryptData(const unsigned char* block, unsigned int keySlot) {
    if (block == nullptr || !isKeySlot(keySlot)) {
        engine::log("des: no block or no key slot %u", keySlot);
        return false;
    }
    cryptBlock(block, keySlot, false, _ciphertextBits);
    Bits2Bytes(_ciphertextBytes, _ciphertextBits, kBlockBits);
    return true;
}

bool OrvDES2::DecryptData(const unsigned char* block, unsigned int keySlot) {
    if (block == nullptr || !isKeySlot(keySlot)) {
        engine::log("des: no block or no key slot %u", keySlot);
        return false;
    }
    cryptBlock(block, keySlot, true, _plaintextBits);
    Bits2Bytes(_plaintextBytes, _plaintextBits, kBlockBits);
    return true;
}

// One routine serves both directions. Each round only XORs one half with a value computed from the
// other, so running the same rounds with the keys in reverse order, 15 down to 0, undoes them.
void OrvDES2::cryptBlock(const unsigned char* block, unsigned int keySlot, bool decrypt, unsigned char* outBits) {
    unsigned char bits[kBlockBits];
    Bytes2Bits(block, bits, kBlockBits);
    unsigned char permuted[kBlockBits];
    InitialPermuteData(bits, permuted);
    unsigned char* left = permuted;
    unsigned char* right = permuted + kHalfBits;
    for (unsigned int i = 0; i < kRounds; ++i) {
        FunctionF(left, right, decrypt ? kRounds - 1 - i : i, keySlot);
    }
    // The last round does not exchange the halves, so the output puts the right half first.
    unsigned char preoutput[kBlockBits];
    std::memcpy(preoutput, right, kHalfBits);
    std::memcpy(preoutput + kHalfBits, left, kHalfBits);
    FinalPermuteData(preoutput, outBits);
}

// Exchanges the contents of the halves, not the pointers, so the caller's left and right stay
// valid for the next round. The function of the right half must be computed and XORed into the
// left before the exchange.
void OrvDES2::FunctionF(unsigned char* left, unsigned char* right, unsigned int round, unsigned int keySlot) {
    unsigned char expanded[kRoundKeyBits];
    ExpansionR(right, expanded);
    XOR(expanded, _roundKeys[keySlot][round], kRoundKeyBits);
    unsigned char substituted[kHalfBits];
    CompressFuncS(expanded, substituted);
    unsigned char mixed[kHalfBits];
    PermutationP(substituted, mixed);
    XOR(left, mixed, kHalfBits);
    unsigned char oldRight[kHalfBits];
    std::memcpy(oldRight, right, kHalfBits);
    std::memcpy(right, left, kHalfBits);
    std::memcpy(left, oldRight, kHalfBits);
}

bool OrvDES2::EncryptAnyLength(const unsigned char* data, unsigned int length, unsigned int keySlot) {
    return cryptAnyLength(data, length, keySlot, false, _anyLengthCiphertext);
}

bool OrvDES2::DecryptAnyLength(const unsigned char* data, unsigned int length, unsigned int keySlot) {
    return cryptAnyLength(data, length, keySlot, true, _anyLengthPlaintext);
}

// Encrypts or decrypts each block independently and fills unused bytes with zeros. The original
// length is not stored, so a decrypted result still contains the padding zeros, and a caller whose
// data may hold zero bytes has to keep the length itself.
bool OrvDES2::cryptAnyLength(const unsigned char* data, unsigned int length, unsigned int keySlot, bool decrypt,
                             unsigned char* out) {
    if ((data == nullptr && length > 0) || !isKeySlot(keySlot)) {
        engine::log("des: no data or no key slot %u", keySlot);
        return false;
    }
    const unsigned int fullBlocks = length / kBlockBytes;
    // Up to eight bytes, and also no bytes at all, make one block. Beyond that, encrypting 20
    // bytes gives 3 blocks, and 16 bytes also give 3, the last all zeros; decrypting 24 bytes
    // gives 3.
    unsigned int blocks = 1;
    if (length > kBlockBytes) {
        // Encryption always closes with a padded block; decryption pads only a partial one.
        blocks = decrypt ? (length + kBlockBytes - 1) / kBlockBytes : fullBlocks + 1;
    }
    // Computed in 64 bits because the byte count of a very long input, rounded up to whole blocks,
    // can exceed 32 bits and would wrap to a small number that passes the check below.
    const unsigned long long written = static_cast<unsigned long long>(blocks) * kBlockBytes;
    const unsigned long long terminator = decrypt ? length : written;
    // The terminator needs a byte of its own within the buffer. Checking before the loop means
    // that a refused call leaves the earlier result untouched.
    if (written > kAnyLengthBytes || terminator >= kAnyLengthBytes) {
        engine::log("des: %u bytes do not fit the %u-byte result buffer", length, kAnyLengthBytes);
        return false;
    }
    for (unsigned int i = 0; i < blocks; ++i) {
        unsigned char block[kBlockBytes] = {};
        const unsigned int offset = i * kBlockBytes;
        // False for the extra block after a whole number of blocks, and for empty input, where
        // data may be null; the block then stays all zeros.
        if (offset < length) {
            const unsigned int left = length - offset;
            std::memcpy(block, data + offset, left < kBlockBytes ? left : kBlockBytes);
        }
        if (decrypt) {
            DecryptData(block, keySlot);
            std::memcpy(out + offset, _plaintextBytes, kBlockBytes);
        } else {
            EncryptData(block, keySlot);
            std::memcpy(out + offset, _ciphertextBytes, kBlockBytes);
        }
    }
    // For decryption this falls at the input length: 20 bytes write 24 and then cut the text at
    // index 20.
    out[terminator] = 0;
    // Ciphertext may contain zero bytes, so its size cannot be found from the terminator and is
    // recorded here.
    if (!decrypt) {
        _anyLengthCiphertextSize = static_cast<unsigned int>(written);
    }
    return true;
}

const char* OrvDES2::GetCiphertextInBinary() {
    for (unsigned int i = 0; i < kBlockBits; ++i) {
        _ciphertextBinary[i] = _ciphertextBits[i] ? '1' : '0';
    }
    _ciphertextBinary[kBlockBits] = 0;
    return _ciphertextBinary;
}

const char* OrvDES2::GetCiphertextInHex() {
    Bits2Hex(_ciphertextHex, _ciphertextBits, kBlockBits);
    return _ciphertextHex;
}

// Copies the block because eight bytes of text leave no room for a terminator. A zero byte inside
// the block, such as padding, ends the string sooner.
const char* OrvDES2::GetPlaintext() {
    std::memcpy(_plaintextText, _plaintextBytes, kBlockBytes);
    _plaintextText[kBlockBytes] = 0;
    return _plaintextText;
}

void OrvDES2::InitialPermuteData(const unsigned char* in, unsigned char* out) {
    permute(in, out, kInitialPermutation, kBlockBits);
}

void OrvDES2::FinalPermuteData(const unsigned char* in, unsigned char* out) {
    permute(in, out, kFinalPermutation, kBlockBits);
}

void OrvDES2::ExpansionR(const unsigned char* right, unsigned char* out) {
    permute(right, out, kExpansion, kRoundKeyBits);
}

void OrvDES2::XOR(unsigned char* into, const unsigned char* with, unsigned int bitCount) {
    for (unsigned int i = 0; i < bitCount; ++i) {
        into[i] ^= with[i];
    }
}

// The outer two of six bits choose the row and the inner four the column. For the first box,
// 011011 gives row 1 and column 13, whose entry 5 is written as 0101.
void OrvDES2::CompressFuncS(const unsigned char* in48, unsigned char* out32) {
    for (int box = 0; box < kSBoxCount; ++box) {
        const unsigned char* six = in48 + box * kSBoxInputBits;
        const int row = six[0] * 2 + six[5];
        const int column = six[1] * 8 + six[2] * 4 + six[3] * 2 + six[4];
        Int2Bits(kSBoxes[box][row][column], out32 + box * kSBoxOutputBits);
    }
}

void OrvDES2::PermutationP(const unsigned char* in, unsigned char* out) { permute(in, out, kPermutationP, kHalfBits); }

// The highest bit of each byte comes first, as the permutation tables count them: 0x41 becomes 0,
// 1, 0, 0, 0, 0, 0, 1. Bits2Bytes uses the same order.
void OrvDES2::Bytes2Bits(const unsigned char* bytes, unsigned char* bits, unsigned int bitCount) {
    for (unsigned int i = 0; i < bitCount; ++i) {
        bits[i] = (bytes[i / kBitsPerByte] >> (kBitsPerByte - 1 - i % kBitsPerByte)) & 1;
    }
}

void OrvDES2::Bits2Bytes(unsigned char* bytes, const unsigned char* bits, unsigned int bitCount) {
    // The loop only sets bits with OR, so bytes left from an earlier result must be cleared first;
    // the size is rounded up to cover a partial last byte.
    std::memset(bytes, 0, (bitCount + kBitsPerByte - 1) / kBitsPerByte);
    for (unsigned int i = 0; i < bitCount; ++i) {
        bytes[i / kBitsPerByte] |= static_cast<unsigned char>((bits[i] & 1) << (kBitsPerByte - 1 - i % kBitsPerByte));
    }
}

void OrvDES2::Int2Bits(unsigned int value, unsigned char* bits) {
    for (unsigned int i = 0; i < kBitsPerHexDigit; ++i) {
        bits[i] = (value >> (kBitsPerHexDigit - 1 - i)) & 1;
    }
}

// The text buffer needs one byte more than the number of digits: 64 bits give 16 digits and a
// terminator.
void OrvDES2::Bits2Hex(char* text, const unsigned char* bits, unsigned int bitCount) {
    const unsigned int digits = bitCount / kBitsPerHexDigit;
    for (unsigned int d = 0; d < digits; ++d) {
        const unsigned char* four = bits + d * kBitsPerHexDigit;
        text[d] = kHexDigits[four[0] * 8 + four[1] * 4 + four[2] * 2 + four[3]];
    }
    text[digits] = 0;
}

// Reads one digit per four bits and ignores any text after them. On a bad digit it returns false,
// with the bits of the digits before it already written.
bool OrvDES2::Hex2Bits(const char* text, unsigned char* bits, unsigned int bitCount) {
    const unsigned int digits = bitCount / kBitsPerHexDigit;
    for (unsigned int d = 0; d < digits; ++d) {
        const int value = hexValue(text[d]);
        if (value < 0) {
            return false;
        }
        Int2Bits(static_cast<unsigned int>(value), bits + d * kBitsPerHexDigit);
    }
    return true;
}
