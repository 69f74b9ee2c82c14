/*
 * Checks the scrambling of stored texts and the drawing of player ids in MySqlite. encryData
 * undoes its own work, so the scrambling tests run it twice and expect the plain text back.
 * createUid depends on the clock of the fixture, which a test moves by hand, and on lrand48, so
 * the last test can draw the same id itself and compare.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include "DatabaseTest.h"
#include "core/Global.h"

class ScramblerTest : public DatabaseTest {};

namespace {

const std::string kUidAlphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";

bool hasNoZeroAndStaysAscii(const std::string& text) {
    for (char byte : text) {
        if (byte == '\0' || static_cast<unsigned char>(byte) >= 0x80) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST_F(ScramblerTest, UndoesItselfAndKeepsTheLength) {
    // Seventy digits run past the 32 key positions twice (32 + 32 + 6), so the key has to wrap
    // around correctly for this case to read back.
    const std::string seventyDigits(70, '7');
    const std::string cases[] = {
        "",
        "0",
        "1",
        "-1",
        "-2147483648",
        "2147483647",
        seventyDigits,
        "-" + seventyDigits,
        ",0000,00000,000000,0000,000000,00000,00000,000000,00000,00000000,",
    };
    for (const std::string& plain : cases) {
        const std::string stored = MySqlite::encryData(plain.c_str());
        EXPECT_EQ(stored.size(), plain.size()) << plain;
        // The scrambled text is handed on as a C string, so a zero byte inside it would cut it
        // short.
        EXPECT_TRUE(hasNoZeroAndStaysAscii(stored)) << plain;
        EXPECT_EQ(MySqlite::encryData(stored.c_str()), plain);
    }
    EXPECT_NE(MySqlite::encryData("12345"), "12345");
    EXPECT_EQ(MySqlite::encryData(nullptr), "");
}

TEST_F(ScramblerTest, ByteEqualToItsKeyByteIsKeptAndReadsBack) {
    // Each of the 32 key positions meets all 16 hex digits once, so exactly one byte per key
    // position equals its key byte, whatever the key.
    const std::string hexDigits = "0123456789abcdef";
    std::string plain;
    for (char digit : hexDigits) {
        plain += std::string(32, digit);
    }
    const std::string stored = MySqlite::encryData(plain.c_str());
    size_t kept = 0;
    for (size_t index = 0; index < plain.size(); ++index) {
        kept += stored[index] == plain[index] ? 1 : 0;
    }
    EXPECT_EQ(kept, 32u);
    // XOR of two equal bytes gives zero, which would end the text early; a strlen of all 16 * 32 =
    // 512 bytes shows that none was written.
    EXPECT_EQ(std::strlen(stored.c_str()), plain.size());
    EXPECT_EQ(MySqlite::encryData(stored.c_str()), plain);
}

TEST_F(ScramblerTest, PlayerIdHas32SymbolsOfTheAlphabetAndFollowsTheClock) {
    char first[MySqlite::kUidLength + 3];
    std::memset(first, 'x', sizeof(first));
    MySqlite::createUid(first, sizeof(first));
    ASSERT_EQ(std::strlen(first), MySqlite::kUidLength);
    // The terminator sits at index kUidLength, so the filler byte right after it must survive even
    // though the size passed would allow writing there.
    EXPECT_EQ(first[MySqlite::kUidLength + 1], 'x');
    EXPECT_EQ(std::string(first).find_first_not_of(kUidAlphabet), std::string::npos);

    char again[MySqlite::kUidLength + 1];
    MySqlite::createUid(again, sizeof(again));
    EXPECT_STREQ(again, first);

    clock().advance(1);
    char later[MySqlite::kUidLength + 1];
    MySqlite::createUid(later, sizeof(later));
    EXPECT_STRNE(later, first);

    char tooSmall[MySqlite::kUidLength] = {};
    MySqlite::createUid(tooSmall, sizeof(tooSmall));
    EXPECT_EQ(tooSmall[0], '\0');
}

// The id is the last of 100 000 passes of 32 draws each, and the generator is left where those
// draws leave it.
TEST_F(ScramblerTest, PlayerIdIsTheLastOfAllPassesAndLeavesTheGeneratorAfterThem) {
    constexpr int kPasses = 100000;
    char id[MySqlite::kUidLength + 1];
    MySqlite::createUid(id, sizeof(id));
    // This draw has to come before the reseeding below, which would otherwise hide where createUid
    // left the generator.
    const long afterId = lrand48();

    // The clock has not moved since createUid, so reseeding starts the same sequence again.
    Global::setSrand();
    std::string drawn(MySqlite::kUidLength, ' ');
    for (int pass = 0; pass < kPasses; ++pass) {
        for (char& symbol : drawn) {
            // The alphabet has 63 symbols, so a draw of 64 picks index 1, the symbol '1'.
            symbol = kUidAlphabet[static_cast<unsigned long>(lrand48()) % kUidAlphabet.size()];
        }
    }
    EXPECT_EQ(id, drawn);
    EXPECT_EQ(afterId, lrand48());
}
