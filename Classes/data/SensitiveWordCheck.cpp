/*
 * Loads a comma-separated word list into fixed GBK slots and masks those words in UTF-8 text. Both
 * loaders read the whole file into one buffer and end in GetWords, which strips newlines, splits
 * the text, fills the slots and has BuildWordMap index them by first character. A check converts
 * its text to GBK, walks it one character at a time, looks each character up in that index and
 * converts the masked copy back. The index holds raw pointers into the slot array, so the two are
 * replaced together and a returned word lasts until the next load.
 */
#include "data/SensitiveWordCheck.h"

#include <iconv.h>
#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/Log.h"
#include "resources/FileUtils.h"

namespace {

const char* const kUtf8Charset = "utf-8";
const char* const kGbkCharset = "gbk";
const char kWordSeparator = ',';
const char* const kRemovedFromWordList = "\n";

constexpr unsigned char kHighBit = 0x80;
constexpr unsigned char kUtf8ContinuationMask = 0xC0;
constexpr unsigned char kUtf8Continuation = 0x80;
constexpr unsigned int kUtf8LongestSequence = 4;
constexpr unsigned char kGbkFirstLead = 0x81;
constexpr unsigned char kGbkLastLead = 0xFE;
constexpr unsigned char kGbkFirstTrail = 0x40;
constexpr unsigned char kGbkLastTrail = 0xFE;
constexpr unsigned char kGbkNoTrail = 0x7F;
constexpr unsigned int kKeyLeadFactor = 256;

unsigned char byteAt(const char* text, size_t i) { return static_cast<unsigned char>(text[i]); }

bool isUtf8(const char* charset) { return strcasecmp(charset, kUtf8Charset) == 0 || strcasecmp(charset, "utf8") == 0; }

bool isGbkTrail(unsigned char byte) { return byte >= kGbkFirstTrail && byte <= kGbkLastTrail && byte != kGbkNoTrail; }

// How many bytes an unconvertible character takes, so that skipping it never swallows the
// start of the character after it.
size_t unconvertibleLength(const char* charset, const char* in, size_t left) {
    // With E4 BD 41 the count stops at 2, before the 'A', because 0x41 is no continuation byte. A
    // stray byte still counts as 1, so the caller's loop moves on.
    if (isUtf8(charset)) {
        size_t length = 1;
        while (length < left && length < kUtf8LongestSequence &&
               (byteAt(in, length) & kUtf8ContinuationMask) == kUtf8Continuation) {
            ++length;
        }
        return length;
    }
    const unsigned char lead = byteAt(in, 0);
    // A lead followed by something that cannot be a trail, such as 0x81 0x20, gives up the lead
    // alone and keeps the space.
    if (left > 1 && lead >= kGbkFirstLead && lead <= kGbkLastLead && isGbkTrail(byteAt(in, 1))) {
        return 2;
    }
    return 1;
}

// Bytes of the GBK character at the start of the text: two when a high-bit byte has a byte after it.
size_t gbkCharacterLength(const char* text, size_t left) {
    return (byteAt(text, 0) & kHighBit) != 0 && left > 1 ? 2 : 1;
}

// The longest run of whole characters of the word that fits a slot with its terminating zero.
size_t fittingLength(const char* word, size_t length) {
    size_t fitted = 0;
    while (fitted < length) {
        const size_t next = fitted + gbkCharacterLength(word + fitted, length - fitted);
        // 63 bytes may be used. After 62 ASCII bytes a two-byte character would reach 64, so the
        // result is 62 and no half character is stored.
        if (next > SensitiveWord::kSize - 1) {
            break;
        }
        fitted = next;
    }
    return fitted;
}

}  // namespace

void SensitiveWordCheck::clearWords() {
    _wordMap.clear();
    _words.reset();
    _wordCount = 0;
}

int SensitiveWordCheck::LoadWordsFromGBKFile(const std::string& path) {
    std::vector<char> buffer(kFileBufferSize);
    if (LoadFile(buffer.data(), kFileBufferSize, path) != 0) {
        clearWords();
        return -1;
    }
    return GetWords(buffer.data(), static_cast<unsigned int>(std::strlen(buffer.data())), kWordSeparator);
}

int SensitiveWordCheck::LoadWordsFromUTF8File(const std::string& path) {
    std::vector<char> utf8(kFileBufferSize);
    if (LoadFile(utf8.data(), kFileBufferSize, path) != 0) {
        clearWords();
        return -1;
    }
    // A character takes no more bytes in GBK than in UTF-8, so a buffer of the same size holds the
    // converted list.
    std::vector<char> gbk(kFileBufferSize);
    UTF8_To_GBK(utf8.data(), static_cast<unsigned int>(std::strlen(utf8.data())), gbk.data(), kFileBufferSize);
    return GetWords(gbk.data(), static_cast<unsigned int>(std::strlen(gbk.data())), kWordSeparator);
}

int SensitiveWordCheck::LoadFile(char* buffer, unsigned int size, const std::string& path) {
    if (buffer == nullptr || size == 0) {
        return -1;
    }
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (text.size() >= size) {
        engine::log("file too large");
        buffer[0] = 0;
        return -1;
    }
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    return 0;
}

int SensitiveWordCheck::CodeConvert(const char* fromCharset, const char* toCharset, const char* in, unsigned int inLen,
                                    char* out, unsigned int outLen) {
    if (out == nullptr || outLen == 0) {
        return -1;
    }
    std::memset(out, 0, outLen);
    // By now the output is zeroed, so every later return leaves a terminated string. A null input
    // is accepted with length 0 and converts to "".
    if (fromCharset == nullptr || toCharset == nullptr || (in == nullptr && inLen > 0)) {
        return -1;
    }
    iconv_t converter = iconv_open(toCharset, fromCharset);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        engine::log("iconv_open %s to %s failed: %s", fromCharset, toCharset, std::strerror(errno));
        return -1;
    }
    char* inNext = const_cast<char*>(in);
    size_t inLeft = inLen;
    char* outNext = out;
    size_t outLeft = outLen - 1;
    int result = 0;
    while (inLeft > 0) {
        // iconv advances both pointers past what it converted before it stops, so each pass
        // resumes at the offending byte. Every retry drops at least one input byte, which
        // guarantees that the loop ends.
        if (iconv(converter, &inNext, &inLeft, &outNext, &outLeft) != static_cast<size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            result = -1;
            break;
        }
        // EILSEQ or a cut-off character at the end: leave it out and go on.
        const size_t skipped = errno == EILSEQ ? unconvertibleLength(fromCharset, inNext, inLeft) : inLeft;
        inNext += skipped;
        inLeft -= skipped;
    }
    iconv_close(converter);
    return result;
}

int SensitiveWordCheck::UTF8_To_GBK(const char* in, unsigned int inLen, char* out, unsigned int outLen) {
    return CodeConvert(kUtf8Charset, kGbkCharset, in, inLen, out, outLen);
}

int SensitiveWordCheck::GBK_To_UTF8(const char* in, unsigned int inLen, char* out, unsigned int outLen) {
    return CodeConvert(kGbkCharset, kUtf8Charset, in, inLen, out, outLen);
}

int SensitiveWordCheck::GetWords(const char* text, unsigned int len, char separator) {
    clearWords();
    const std::string source = text == nullptr ? std::string() : std::string(text, strnlen(text, len));
    std::vector<char> work(kFileBufferSize);
    // Removal and splitting work on single bytes. That is sound for GBK because a trail byte is
    // 0x40 or higher, while newline is 0x0A and comma 0x2C, so neither can be half of a character.
    StrcpyExcludeChar(work.data(), kFileBufferSize, source.c_str(), kRemovedFromWordList);
    const unsigned int workLength = static_cast<unsigned int>(std::strlen(work.data()));

    // Separators are counted, not pieces: "ab,cd,ef" gives 2 and "ef" is dropped. The same count
    // bounds the loop below, so strchr finds a separator on each pass.
    const int count = GetWordsCount(work.data(), workLength, separator);
    engine::log("words_count=%d", count);
    _words.reset(new (std::nothrow) SensitiveWord[static_cast<size_t>(count)]);
    if (_words == nullptr) {
        engine::log("no room for %d words", count);
        return -1;
    }
    // Set after the allocation has succeeded, so the count never exceeds the slots that exist.
    _wordCount = count;

    const char* start = work.data();
    for (int i = 0; i < count; ++i) {
        const char* end = std::strchr(start, separator);
        const size_t length = static_cast<size_t>(end - start);
        const size_t kept = fittingLength(start, length);
        if (kept < length) {
            engine::log("word %d cut from %zu to %zu bytes", i, length, kept);
        }
        std::memcpy(_words[static_cast<size_t>(i)].word, start, kept);
        start = end + 1;
    }
    BuildWordMap();
    return 0;
}

int SensitiveWordCheck::GetWordsCount(const char* text, unsigned int len, char separator) {
    if (text == nullptr) {
        return 0;
    }
    int count = 0;
    for (unsigned int i = 0; i < len; ++i) {
        if (text[i] == separator) {
            ++count;
        }
    }
    return count;
}

char* SensitiveWordCheck::StrcpyExcludeChar(char* dst, unsigned int dstSize, const char* src, const char* excluded) {
    if (dst == nullptr || src == nullptr || dst == src || dstSize == 0) {
        return dst;
    }
    unsigned int written = 0;
    for (const char* c = src; *c != 0 && written + 1 < dstSize; ++c) {
        if (excluded == nullptr || std::strchr(excluded, *c) == nullptr) {
            dst[written++] = *c;
        }
    }
    dst[written] = 0;
    return dst;
}

unsigned int SensitiveWordCheck::GetFirstCharFromGBK(const char* word) {
    if (word == nullptr || word[0] == 0) {
        return 0;
    }
    const unsigned int lead = byteAt(word, 0);
    // B0 A1 gives 176 * 256 + 161 = 45217 and 'A' gives 65. Two-byte keys lie above 32768, so they
    // cannot collide with those of single bytes.
    if ((lead & kHighBit) != 0 && word[1] != 0) {
        return lead * kKeyLeadFactor + byteAt(word, 1);
    }
    return lead;
}

int SensitiveWordCheck::BuildWordMap() {
    _wordMap.clear();
    for (int i = 0; i < _wordCount; ++i) {
        const SensitiveWord& word = _words[static_cast<size_t>(i)];
        // Slot order is file order, so each key's vector lists its words as the file did. An empty
        // word, from two adjacent separators, lands under key 0.
        _wordMap[GetFirstCharFromGBK(word.word)].push_back(&word);
    }
    DumpWordMap();
    return 0;
}

void SensitiveWordCheck::DumpWordMap() const {
    size_t count = 0;
    for (const auto& entry : _wordMap) {
        count += entry.second.size();
    }
    std::printf("word_cnt = %u\n", static_cast<unsigned int>(count));
}

const char* SensitiveWordCheck::FindSensitiveWord(unsigned int key, const char* text) const {
    const auto found = _wordMap.find(key);
    if (found == _wordMap.end() || text == nullptr) {
        return nullptr;
    }
    // The first match wins, not the longest: with "ab" listed before "abc", the text "abcd"
    // matches "ab" and two bytes are masked. The length test matters because strncmp over 0 bytes
    // would report a match.
    for (const SensitiveWord* word : found->second) {
        const size_t length = std::strlen(word->word);
        if (length > 0 && std::strncmp(text, word->word, length) == 0) {
            return word->word;
        }
    }
    return nullptr;
}

int SensitiveWordCheck::CheckSensitiveWord(char* out, const char* in) const {
    if (out == nullptr) {
        return 0;
    }
    char gbk[kCheckBufferSize];
    // Characters with no GBK form vanish here, so a listed word with one of them in its middle
    // still matches. A null text becomes "" and gives 0.
    UTF8_To_GBK(in, in == nullptr ? 0 : static_cast<unsigned int>(std::strlen(in)), gbk, kCheckBufferSize);
    const size_t length = std::strlen(gbk);

    char masked[kCheckBufferSize] = {};
    bool matched = false;
    size_t position = 0;
    while (position < length) {
        // Whole-character steps keep a word from matching across a boundary: in B0 A1 B2 C3, a
        // listed A1 B2 is not found.
        const size_t characterLength = gbkCharacterLength(gbk + position, length - position);
        std::memcpy(masked + position, gbk + position, characterLength);
        const char* word = FindSensitiveWord(GetFirstCharFromGBK(gbk + position), gbk + position);
        if (word == nullptr) {
            position += characterLength;
            continue;
        }
        const size_t wordLength = std::strlen(word);
        std::memset(masked + position, '*', wordLength);
        position += wordLength;
        matched = true;
    }
    GBK_To_UTF8(masked, static_cast<unsigned int>(std::strlen(masked)), out, kCheckBufferSize);
    return matched ? 1 : 0;
}

bool SensitiveWordCheck::isSensitiveWord(const char* text) const {
    char out[kCheckBufferSize] = {};
    return CheckSensitiveWord(out, text) == 1;
}

bool SensitiveWordCheck::isSensitiveWord(const std::string& text) const {
    size_t begin = 0;
    for (;;) {
        // For "ok\0bad" the pieces are "ok" and, from index 3, "bad". With no further NUL, substr
        // clamps the huge count to the end; a trailing NUL gives one last empty piece.
        const size_t end = text.find('\0', begin);
        if (isSensitiveWord(text.substr(begin, end - begin).c_str())) {
            return true;
        }
        if (end == std::string::npos) {
            return false;
        }
        begin = end + 1;
    }
}
