/*
 * Checks the DES cipher class against known answers, then its any-length calls, key slots and bit
 * helpers. A key goes into a slot first, and each encryption or decryption names that slot.
 * Results stay inside the cipher object and are fetched by getters, so tests copy a result they
 * need after a further call. The any-length tests pin down padding, result sizes and the limit of
 * the internal buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/OrvDES2.h"

namespace {

// Reads two digits per byte. A single digit left at the end is dropped, and a pair that does not
// start as a number makes std::stoi throw.
std::vector<unsigned char> fromHex(const std::string& hex) {
    std::vector<unsigned char> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Writes the high half of each byte first, in upper case, so the text can be compared directly
// with the table below.
std::string toHex(const unsigned char* bytes, size_t n) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (size_t i = 0; i < n; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

// Each text is 16 upper-case hex digits, one block of 8 bytes. The case matters because results
// are compared as text.
struct KnownAnswer {
    const char* key;
    const char* plaintext;
    const char* ciphertext;
};

// Published validation examples of the standard.
const KnownAnswer kKnownAnswers[] = {
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
    {"0000000000000000", "0000000000000000", "8CA64DE9C1B123A7"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "7359B2163E4EDC58"},
};

class OrvDES2Test : public ::testing::Test {
protected:
    // Too large for the stack of a sanitizer build's test.
    std::unique_ptr<OrvDES2> des = std::make_unique<OrvDES2>();

    // The bytes from fromHex() live until the call returns. A failed assertion ends only this
    // helper, not the test that called it.
    void key(const char* hex, unsigned int slot = 0) { ASSERT_TRUE(des->InitializeKey(fromHex(hex).data(), slot)); }

    // Returns a copy of the text, so a later encryption cannot change it. EXPECT is used because
    // ASSERT needs a function returning void.
    std::string encryptHex(const char* plaintextHex, unsigned int slot = 0) {
        EXPECT_TRUE(des->EncryptData(fromHex(plaintextHex).data(), slot));
        return des->GetCiphertextInHex();
    }
};

}  // namespace

TEST_F(OrvDES2Test, KnownAnswersEncryptAndDecryptBack) {
    for (const KnownAnswer& answer : kKnownAnswers) {
        SCOPED_TRACE(answer.key);
        key(answer.key);
        EXPECT_EQ(encryptHex(answer.plaintext), answer.ciphertext);
        EXPECT_EQ(toHex(des->GetCiphertextInBytes(), OrvDES2::kBlockBytes), answer.ciphertext);

        ASSERT_TRUE(des->DecryptData(fromHex(answer.ciphertext).data(), 0));
        // Compared as hex because a decrypted block may contain zero bytes, which would end a C
        // string early.
        EXPECT_EQ(toHex(reinterpret_cast<const unsigned char*>(des->GetPlaintext()), OrvDES2::kBlockBytes),
                  answer.plaintext);
    }
}

TEST_F(OrvDES2Test, BinaryTextSpellsTheCiphertextBits) {
    key("133457799BBCDFF1");
    encryptHex("0123456789ABCDEF");
    // 85E8... in binary.
    EXPECT_EQ(std::string(des->GetCiphertextInBinary()).substr(0, 16), "1000010111101000");
    EXPECT_EQ(std::strlen(des->GetCiphertextInBinary()), 64u);
}

TEST_F(OrvDES2Test, KeySlotsAreIndependent) {
    // Both keys are loaded before either is used; if the slots shared storage, the first result
    // would come from the second key.
    key("133457799BBCDFF1", 0);
    key("0E329232EA6D0D73", 1);
    EXPECT_EQ(encryptHex("0123456789ABCDEF", 0), "85E813540F0AB405");
    EXPECT_EQ(encryptHex("8787878787878787", 1), "0000000000000000");
}

TEST_F(OrvDES2Test, RefusesMissingInputAndUnknownSlots) {
    const std::vector<unsigned char> block = fromHex("0123456789ABCDEF");
    EXPECT_FALSE(des->InitializeKey(nullptr, 0));
    // Only slots 0 and 1 exist, so 2 is the first number refused.
    EXPECT_FALSE(des->InitializeKey(block.data(), 2));
    EXPECT_FALSE(des->EncryptData(nullptr, 0));
    EXPECT_FALSE(des->DecryptData(block.data(), 5));
    EXPECT_FALSE(des->EncryptAnyLength(nullptr, 3, 0));
}

TEST_F(OrvDES2Test, AnyLengthBlockCounts) {
    key("133457799BBCDFF1");
    const std::vector<unsigned char> message(40, 0x5A);
    const struct {
        // Up to 8 bytes take one block, even for length 0. Longer messages take length / 8 + 1
        // blocks: 9 bytes give 16, and 16 bytes give 24, because a whole number of blocks gets one
        // more.
        unsigned int length;
        unsigned int cipherBytes;
    } kCases[] = {{0, 8}, {3, 8}, {8, 8}, {9, 16}, {16, 24}, {17, 24}, {40, 48}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.length);
        ASSERT_TRUE(des->EncryptAnyLength(message.data(), c.length, 0));
        EXPECT_EQ(des->GetCiphertextAnyLengthSize(), c.cipherBytes);
        // A zero byte follows the ciphertext and is not part of the reported size.
        EXPECT_EQ(des->GetCiphertextAnyLength()[c.cipherBytes], 0);
    }
}

TEST_F(OrvDES2Test, ShortAndTrailingBytesArePaddedWithZeros) {
    key("133457799BBCDFF1");
    const std::vector<unsigned char> nine = fromHex("0123456789ABCDEFAA");
    ASSERT_TRUE(des->EncryptAnyLength(nine.data(), 9, 0));
    const std::vector<unsigned char> cipher(des->GetCiphertextAnyLength(), des->GetCiphertextAnyLength() + 16);

    EXPECT_EQ(toHex(cipher.data(), 8), "85E813540F0AB405");
    // The second block equals the encryption of AA and seven zeros on its own, so blocks do not
    // depend on each other.
    EXPECT_EQ(toHex(cipher.data() + 8, 8), encryptHex("AA00000000000000"));

    // Three bytes alone are read as the start of a zeroed block, never past their end.
    const std::unique_ptr<unsigned char[]> three(new unsigned char[3]{0x01, 0x23, 0x45});
    // The array holds exactly three bytes on the heap, so an address sanitizer would report a read
    // of a fourth.
    ASSERT_TRUE(des->EncryptAnyLength(three.get(), 3, 0));
    EXPECT_EQ(toHex(des->GetCiphertextAnyLength(), 8), encryptHex("0123450000000000"));
}

TEST_F(OrvDES2Test, AnyLengthRoundTripGivesTheMessageBack) {
    key("0123456789ABCDEF");
    const std::string message = "Lumivar keeps its secrets";
    // The message has 25 bytes, so it becomes 4 blocks, 32 bytes, the last 7 of them padding.
    ASSERT_TRUE(des->EncryptAnyLength(reinterpret_cast<const unsigned char*>(message.data()),
                                      static_cast<unsigned int>(message.size()), 0));
    const std::vector<unsigned char> cipher(des->GetCiphertextAnyLength(),
                                            des->GetCiphertextAnyLength() + des->GetCiphertextAnyLengthSize());

    ASSERT_TRUE(des->DecryptAnyLength(cipher.data(), static_cast<unsigned int>(cipher.size()), 0));
    // The zero padding ends the text.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(des->GetPlaintextAnyLength())), message);

    // A ciphertext cut inside a block is padded instead of read beyond its end.
    const std::unique_ptr<unsigned char[]> cut(new unsigned char[5]);
    std::memcpy(cut.get(), cipher.data(), 5);
    EXPECT_TRUE(des->DecryptAnyLength(cut.get(), 5, 0));
    // The cut block decrypts to unrelated bytes. What counts is the terminating zero at index 5,
    // the length passed in.
    EXPECT_EQ(des->GetPlaintextAnyLength()[5], 0);
}

TEST_F(OrvDES2Test, RefusesResultsLargerThanTheBuffer) {
    key("133457799BBCDFF1");
    const std::vector<unsigned char> big(OrvDES2::kAnyLengthBytes + 8, 1);
    // Two blocks are held back: one for the extra block that a whole number of blocks gets, one so
    // that the terminating zero fits.
    const unsigned int largestEncryptable = OrvDES2::kAnyLengthBytes - 2 * OrvDES2::kBlockBytes;

    ASSERT_TRUE(des->EncryptAnyLength(big.data(), largestEncryptable, 0));
    EXPECT_EQ(des->GetCiphertextAnyLengthSize(), OrvDES2::kAnyLengthBytes - OrvDES2::kBlockBytes);

    // One more full block would leave no room for the terminating zero; the earlier result stays.
    EXPECT_FALSE(des->EncryptAnyLength(big.data(), largestEncryptable + OrvDES2::kBlockBytes, 0));
    EXPECT_EQ(des->GetCiphertextAnyLengthSize(), OrvDES2::kAnyLengthBytes - OrvDES2::kBlockBytes);

    // Decryption adds no extra block, so its limit is one byte below the buffer size, which leaves
    // room for the terminating zero.
    EXPECT_TRUE(des->DecryptAnyLength(big.data(), OrvDES2::kAnyLengthBytes - 1, 0));
    EXPECT_FALSE(des->DecryptAnyLength(big.data(), OrvDES2::kAnyLengthBytes, 0));
}

TEST(OrvDES2BitsTest, HexTextRoundTripAndRejectsNonDigits) {
    unsigned char bits[64];
    // Each bit takes one byte of the array, so 16 digits fill 64 entries. Lower-case input is
    // accepted, but the output is upper case.
    ASSERT_TRUE(OrvDES2::Hex2Bits("85e813540F0AB405", bits, 64));
    char text[17];
    OrvDES2::Bits2Hex(text, bits, 64);
    EXPECT_STREQ(text, "85E813540F0AB405");

    EXPECT_FALSE(OrvDES2::Hex2Bits("85G8", bits, 16));
    // A text shorter than the bits asked for ends at its terminator.
    EXPECT_FALSE(OrvDES2::Hex2Bits("85", bits, 16));
}
