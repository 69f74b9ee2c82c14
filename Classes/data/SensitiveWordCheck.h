#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/SensitiveWord.h"

// Refuses nicknames that contain a listed word. The list is GBK text, so a nickname is
// converted from UTF-8 to GBK and scanned one character at a time against the words that
// begin with that character.
class SensitiveWordCheck {
public:
    // Room of a word list read whole, its terminating zero included.
    static constexpr unsigned int kFileBufferSize = 128 * 1024;
    // Room of a checked text and of its masked copy, in either encoding.
    static constexpr unsigned int kCheckBufferSize = 1024;

    SensitiveWordCheck() = default;
    SensitiveWordCheck(const SensitiveWordCheck&) = delete;
    SensitiveWordCheck& operator=(const SensitiveWordCheck&) = delete;

    // A refused file leaves the list empty and returns -1; a missing one is an empty list.
    int LoadWordsFromGBKFile(const std::string& path);
    int LoadWordsFromUTF8File(const std::string& path);

    // -1, logged, when the file holds `size` bytes or more; a missing file reads as empty.
    static int LoadFile(char* buffer, unsigned int size, const std::string& path);
    // `out` always ends with a zero byte. A character that cannot be converted is left out
    // and the conversion goes on after it; -1 when no converter opens or `out` is full.
    static int CodeConvert(const char* fromCharset, const char* toCharset, const char* in, unsigned int inLen,
                           char* out, unsigned int outLen);
    static int UTF8_To_GBK(const char* in, unsigned int inLen, char* out, unsigned int outLen);
    static int GBK_To_UTF8(const char* in, unsigned int inLen, char* out, unsigned int outLen);

    // Replaces the list with the words of the text, each ended by the separator; text after
    // the last separator is no word. A word too long for its slot keeps its first whole characters.
    int GetWords(const char* text, unsigned int len, char separator);
    static int GetWordsCount(const char* text, unsigned int len, char separator);
    static char* StrcpyExcludeChar(char* dst, unsigned int dstSize, const char* src, const char* excluded);
    // Lead byte x 256 + trail byte for a two-byte character, the byte for any other; 0 for "".
    static unsigned int GetFirstCharFromGBK(const char* word);
    int BuildWordMap();
    void DumpWordMap() const;
    // The first listed word, in file order, that the text begins with.
    const char* FindSensitiveWord(unsigned int key, const char* text) const;

    // Writes the UTF-8 text `in` to `out` (kCheckBufferSize bytes) with every listed word masked
    // by one '*' per GBK byte; 1 when a word matched.
    int CheckSensitiveWord(char* out, const char* in) const;
    bool isSensitiveWord(const char* text) const;
    // The same over the whole string: a NUL inside it, which ends the C text, hides nothing after it.
    bool isSensitiveWord(const std::string& text) const;

    int getWordCount() const { return _wordCount; }

private:
    void clearWords();

    std::unique_ptr<SensitiveWord[]> _words;
    int _wordCount = 0;
    std::map<unsigned int, std::vector<const SensitiveWord*>> _wordMap;
};
