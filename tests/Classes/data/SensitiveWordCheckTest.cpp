/*
 * Checks the nickname filter, which reads a comma-separated word list, tells whether a text holds
 * a listed word and writes the text with such words starred out. The lists are GBK, so Chinese
 * ones written here pass through toGbk first, while nicknames go in and masked texts come out as
 * UTF-8. A list must be loaded before the lookups, and each later load replaces it.
 */
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/SensitiveWordCheck.h"
#include "resources/FileUtils.h"
#include "testing/EngineTest.h"
#include "testing/MemoryFiles.h"

namespace {

const char* const kShippedList = "sensitiveWords_gbk.txt";

std::string toGbk(const std::string& utf8) {
    // A Chinese character takes three bytes in UTF-8 and two in GBK, and ASCII takes one in both,
    // so twice the size is ample. The zeroed extra byte ends the text for the return below.
    std::vector<char> gbk(utf8.size() * 2 + 1);
    EXPECT_EQ(SensitiveWordCheck::UTF8_To_GBK(utf8.data(), static_cast<unsigned int>(utf8.size()), gbk.data(),
                                              static_cast<unsigned int>(gbk.size())),
              0);
    return gbk.data();
}

std::string repeat(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

}  // namespace

class SensitiveWordCheckTest : public engine::testing::EngineTest {
protected:
    // The filter holds buffers of its own; keep it off the stack.
    std::unique_ptr<SensitiveWordCheck> filter = std::make_unique<SensitiveWordCheck>();

    void loadGbk(const std::string& gbkText) {
        engine::testing::MemoryFiles::add("words.txt", gbkText);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(filter->LoadWordsFromGBKFile("words.txt"), 0);
    }

    std::string masked(const std::string& nickname) {
        char out[SensitiveWordCheck::kCheckBufferSize] = {};
        filter->CheckSensitiveWord(out, nickname.c_str());
        return out;
    }
};

TEST_F(SensitiveWordCheckTest, AsciiListMatchesTheFirstFittingWordWithCase) {
    // A word counts once its comma is read: ab, abc, Bad and the empty one make 4, while tail has
    // no comma after it and is left out. The empty word is counted but matches nothing.
    loadGbk("ab,abc,Bad,,tail");
    EXPECT_EQ(filter->getWordCount(), 4);
    EXPECT_TRUE(logCapture().contains("words_count=4"));

    const struct {
        const char* nickname;
        bool refused;
        const char* masked;
    } kCases[] = {
        {"abcd", true, "**cd"}, {"xBadx", true, "x***x"}, {"bad", false, "bad"},  {"tail", false, "tail"},
        {"", false, ""},        {"a", false, "a"},        {"abab", true, "****"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nickname);
        EXPECT_EQ(filter->isSensitiveWord(c.nickname), c.refused);
        EXPECT_EQ(masked(c.nickname), c.masked);
    }
}

TEST_F(SensitiveWordCheckTest, ShippedGbkListRefusesChineseWordsAnywhere) {
    engine::FileUtils::getInstance()->addSearchPath(LUMIVAR_BUILT_ASSET_ROOT);
    ASSERT_EQ(filter->LoadWordsFromGBKFile(kShippedList), 0);
    EXPECT_GT(filter->getWordCount(), 0);

    EXPECT_TRUE(filter->isSensitiveWord("坏蛋"));
    // The stars follow the GBK bytes, not the characters: two Chinese characters give four stars,
    // and admin gives five.
    EXPECT_EQ(masked("坏蛋"), "****");
    EXPECT_EQ(masked("小猫外挂王"), "小猫****王");
    EXPECT_EQ(masked("我是admin啊"), "我是*****啊");
    EXPECT_FALSE(filter->isSensitiveWord("好猫咪"));
    EXPECT_FALSE(filter->isSensitiveWord("ADMIN"));
}

TEST_F(SensitiveWordCheckTest, LineFeedsGoButCarriageReturnsStayInTheWords) {
    // With the line feeds gone the second word is a carriage return followed by 狗, so a plain 小狗
    // does not match it. The third follows a bare line feed and matches as written.
    loadGbk(toGbk("猫,\r\n狗,\n鱼,"));
    EXPECT_EQ(filter->getWordCount(), 3);
    EXPECT_TRUE(filter->isSensitiveWord("小猫"));
    EXPECT_FALSE(filter->isSensitiveWord("小狗"));
    EXPECT_TRUE(filter->isSensitiveWord("小鱼"));
}

TEST_F(SensitiveWordCheckTest, AnUnconvertibleCharacterCannotHideTheWordAfterIt) {
    loadGbk(toGbk("坏蛋,"));
    // What has no GBK form is dropped before matching, so the parts on either side of the emoji
    // join into the listed word. The masked text lacks the dropped bytes too.
    const struct {
        const char* name;
        std::string nickname;
        const char* masked;
    } kCases[] = {
        {"an emoji before the word", "😀坏蛋", "****"},
        {"an emoji inside the word", "坏😀蛋", "****"},
        {"a broken UTF-8 byte", "x\xff坏蛋", "x****"},
        {"a cut-off sequence", "坏蛋\xe5\x9d", "****"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(filter->isSensitiveWord(c.nickname.c_str()));
        EXPECT_EQ(masked(c.nickname), c.masked);
    }
}

TEST_F(SensitiveWordCheckTest, ANulCannotHideTheWordAfterIt) {
    loadGbk("admin,");
    using namespace std::string_literals;
    // The s suffix keeps the bytes after the NUL in the string, which a plain C string would lose.
    // A NUL separates the parts rather than vanishing: adm and in do not join into admin.
    EXPECT_TRUE(filter->isSensitiveWord("Mira\0admin"s));
    EXPECT_TRUE(filter->isSensitiveWord("\0\0admin\0"s));
    EXPECT_TRUE(filter->isSensitiveWord("admin"s));
    EXPECT_FALSE(filter->isSensitiveWord("adm\0in"s));
    EXPECT_FALSE(filter->isSensitiveWord("Mira\0"s));
    EXPECT_FALSE(filter->isSensitiveWord(""s));
}

TEST_F(SensitiveWordCheckTest, AWordTooLongForItsSlotKeepsItsWholeLeadingCharacters) {
    // Forty characters are 80 GBK bytes. A stored word keeps at most 63, and since the 63rd would
    // be half a character, the cut falls at 62, after 31 whole ones.
    const std::string longChinese = repeat("猫", 40);
    loadGbk(toGbk(longChinese + "," + "a" + longChinese + "," + repeat("z", 70) + ","));
    ASSERT_EQ(filter->getWordCount(), 3);
    EXPECT_TRUE(logCapture().contains("cut from 80 to 62 bytes"));

    const std::string gbkCats = toGbk(longChinese);
    // The lookup takes the value of the first character together with the text starting there, and
    // returns the stored word, here the shortened one.
    const char* cut =
        filter->FindSensitiveWord(SensitiveWordCheck::GetFirstCharFromGBK(gbkCats.c_str()), gbkCats.c_str());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(std::strlen(cut), 62u);
    // The shortened word is what gets matched, so 31 characters are enough to be masked and 30 are
    // one too few.
    EXPECT_EQ(masked(repeat("猫", 31)), repeat("*", 62));
    EXPECT_EQ(masked(repeat("猫", 30)), repeat("猫", 30));

    // One byte of ASCII before the Chinese makes 63 bytes exactly.
    const std::string mixed = toGbk("a" + longChinese);
    EXPECT_EQ(std::strlen(filter->FindSensitiveWord('a', mixed.c_str())), 63u);
    EXPECT_EQ(std::strlen(filter->FindSensitiveWord('z', repeat("z", 70).c_str())), 63u);
}

TEST_F(SensitiveWordCheckTest, ARefusedOrMissingListLeavesTheFilterEmpty) {
    loadGbk("ab,");
    ASSERT_TRUE(filter->isSensitiveWord("ab"));

    // Each repeat is two bytes, so the text fills the whole file buffer and is refused. The
    // refused load also drops the word ab loaded before it.
    engine::testing::MemoryFiles::add("huge.txt", repeat("x,", SensitiveWordCheck::kFileBufferSize / 2));
    EXPECT_EQ(filter->LoadWordsFromGBKFile("huge.txt"), -1);
    EXPECT_TRUE(logCapture().contains("file too large"));
    EXPECT_EQ(filter->getWordCount(), 0);
    EXPECT_FALSE(filter->isSensitiveWord("ab"));
    EXPECT_FALSE(filter->isSensitiveWord("x"));

    // A missing file is not an error to the caller: it gives 0 and an empty list, unlike the -1
    // for an oversized one.
    EXPECT_EQ(filter->LoadWordsFromGBKFile("no-such-list.txt"), 0);
    EXPECT_TRUE(logCapture().contains("words_count=0"));
    EXPECT_FALSE(filter->isSensitiveWord("anything"));
}

TEST_F(SensitiveWordCheckTest, Utf8ListIsConvertedBeforeItIsRead) {
    engine::testing::MemoryFiles::add("words-utf8.txt", "骗子,GM,");
    ASSERT_EQ(filter->LoadWordsFromUTF8File("words-utf8.txt"), 0);
    // Four stars stand for the two Chinese characters and two for GM.
    EXPECT_EQ(masked("大骗子GM"), "大******");
}

TEST(SensitiveWordCheckTextTest, CopyLeavingOutCharactersStaysInItsBuffer) {
    char buffer[6];
    // Six bytes hold five characters and the terminator, so the f is dropped.
    EXPECT_STREQ(SensitiveWordCheck::StrcpyExcludeChar(buffer, sizeof(buffer), "a\nb\nc\nd\ne\nf", "\n"), "abcde");
    char same[] = "a\nb";
    // When source and target are the same buffer, the text is left as it is, line feed included.
    EXPECT_STREQ(SensitiveWordCheck::StrcpyExcludeChar(same, sizeof(same), same, "\n"), "a\nb");
    EXPECT_EQ(SensitiveWordCheck::StrcpyExcludeChar(nullptr, 4, nullptr, "\n"), nullptr);
    // Commas are counted, not pieces, so the c after the last one adds nothing.
    EXPECT_EQ(SensitiveWordCheck::GetWordsCount("a,b,,c", 6, ','), 3);
    EXPECT_EQ(SensitiveWordCheck::GetFirstCharFromGBK(""), 0u);
    // A two-byte character is its lead byte times 256 plus its second byte, here 195 * 256 + 168 =
    // 50088. A lead byte at the end of the text counts by itself.
    EXPECT_EQ(SensitiveWordCheck::GetFirstCharFromGBK("\xc3\xa8x"), 0xc3u * 256 + 0xa8u);
    EXPECT_EQ(SensitiveWordCheck::GetFirstCharFromGBK("\xc3"), 0xc3u);
}
