#pragma once

// The Data Encryption Standard on 8-byte blocks in electronic-codebook mode. Bits are held
// one per byte (0 or 1), most significant bit of each data byte first, so every step of the
// cipher is a plain table walk over arrays of bits.
class OrvDES2 {
public:
    static constexpr unsigned int kBlockBytes = 8;
    static constexpr unsigned int kBlockBits = 64;
    static constexpr unsigned int kKeySlots = 2;
    static constexpr unsigned int kRounds = 16;
    static constexpr unsigned int kRoundKeyBits = 48;
    static constexpr unsigned int kKeyScheduleBits = 56;
    static constexpr unsigned int kHalfBits = 32;
    // Room of each any-length buffer, its terminating zero included.
    static constexpr unsigned int kAnyLengthBytes = 8192;

    OrvDES2();

    // Eight key bytes; the parity bits are ignored. False for a null key or a slot other than 0 and 1.
    bool InitializeKey(const unsigned char* key, unsigned int keySlot);
    // Eight bytes each; false for a null block or a bad slot.
    bool EncryptData(const unsigned char* block, unsigned int keySlot);
    bool DecryptData(const unsigned char* block, unsigned int keySlot);

    // A trailing partial block is padded with zero bytes, and a message longer than one block
    // always ends with one such block, full or not. False, with nothing stored, when the result
    // and its terminating zero would not fit the any-length buffer.
    bool EncryptAnyLength(const unsigned char* data, unsigned int length, unsigned int keySlot);
    // Keeps the first `length` plaintext bytes; a trailing partial block of ciphertext is padded
    // with zero bytes before it is decrypted.
    bool DecryptAnyLength(const unsigned char* data, unsigned int length, unsigned int keySlot);

    const char* GetCiphertextInBinary();
    const char* GetCiphertextInHex();
    const unsigned char* GetCiphertextInBytes() const { return _ciphertextBytes; }
    const char* GetPlaintext();
    const unsigned char* GetCiphertextAnyLength() const { return _anyLengthCiphertext; }
    // Bytes of ciphertext the last EncryptAnyLength stored, the terminating zero not counted.
    unsigned int GetCiphertextAnyLengthSize() const { return _anyLengthCiphertextSize; }
    const unsigned char* GetPlaintextAnyLength() const { return _anyLengthPlaintext; }

    static void Bytes2Bits(const unsigned char* bytes, unsigned char* bits, unsigned int bitCount);
    static void Bits2Bytes(unsigned char* bytes, const unsigned char* bits, unsigned int bitCount);
    // The low four bits of the value.
    static void Int2Bits(unsigned int value, unsigned char* bits);
    // Upper-case digits, four bits each, and a terminating zero.
    static void Bits2Hex(char* text, const unsigned char* bits, unsigned int bitCount);
    // False at the first character that is not a hexadecimal digit.
    static bool Hex2Bits(const char* text, unsigned char* bits, unsigned int bitCount);

private:
    void CreateSubKey(const unsigned char* bits56, unsigned int keySlot);
    void FunctionF(unsigned char* left, unsigned char* right, unsigned int round, unsigned int keySlot);
    void cryptBlock(const unsigned char* block, unsigned int keySlot, bool decrypt, unsigned char* outBits);
    bool cryptAnyLength(const unsigned char* data, unsigned int length, unsigned int keySlot, bool decrypt,
                        unsigned char* out);

    static void InitialPermuteData(const unsigned char* in, unsigned char* out);
    static void FinalPermuteData(const unsigned char* in, unsigned char* out);
    static void ExpansionR(const unsigned char* right, unsigned char* out);
    static void XOR(unsigned char* into, const unsigned char* with, unsigned int bitCount);
    static void CompressFuncS(const unsigned char* in48, unsigned char* out32);
    static void PermutationP(const unsigned char* in, unsigned char* out);

    unsigned char _roundKeys[kKeySlots][kRounds][kRoundKeyBits];
    unsigned char _ciphertextBits[kBlockBits];
    unsigned char _plaintextBits[kBlockBits];
    unsigned char _ciphertextBytes[kBlockBytes];
    unsigned char _plaintextBytes[kBlockBytes];
    char _ciphertextBinary[kBlockBits + 1];
    char _ciphertextHex[kBlockBits / 4 + 1];
    char _plaintextText[kBlockBytes + 1];
    unsigned char _anyLengthCiphertext[kAnyLengthBytes];
    unsigned char _anyLengthPlaintext[kAnyLengthBytes];
    unsigned int _anyLengthCiphertextSize = 0;
};
