/*
 * Decodes UTF-8 by walking the bytes once: ASCII is taken directly, other bytes go through a table
 * of lead-byte rules, and whatever fits no rule becomes a one-byte replacement. Truncation reuses
 * the decoded offsets, so both agree on where a code point begins.
 */
#include "base/Utf8.h"

namespace engine {

namespace {

struct SequenceRule {
    unsigned char leadMin;
    unsigned char leadMax;
    size_t length;
    // Allowed range of the second byte; it excludes overlong forms, surrogates and values
    // above U+10FFFF.
    unsigned char secondMin;
    unsigned char secondMax;
};

constexpr SequenceRule kSequenceRules[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// Indexed by sequence length; it strips the length marker from the lead byte and leaves its
// payload bits.
constexpr unsigned char kLeadPayloadMask[] = {0, 0, 0x1F, 0x0F, 0x07};

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

const SequenceRule* ruleForLead(unsigned char lead) {
    for (const SequenceRule& rule : kSequenceRules) {
        if (lead >= rule.leadMin && lead <= rule.leadMax) {
            return &rule;
        }
    }
    // Continuation bytes and leads outside the table end up here, for example 0x80 or 0xFF.
    return nullptr;
}

// The valid multi-byte sequence starting at offset, if there is one.
bool decodeSequence(const std::string& text, size_t offset, Utf8::CodePoint* out) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    const SequenceRule* rule = ruleForLead(lead);
    // The caller keeps offset below text.size(), so the subtraction cannot wrap. A sequence cut
    // off by the end of the text is rejected before its later bytes are read.
    if (!rule || text.size() - offset < rule->length) {
        return false;
    }
    const auto second = static_cast<unsigned char>(text[offset + 1]);
    if (second < rule->secondMin || second > rule->secondMax) {
        return false;
    }
    char32_t value = lead & kLeadPayloadMask[rule->length];
    for (size_t i = 1; i < rule->length; ++i) {
        const auto byte = static_cast<unsigned char>(text[offset + i]);
        if (!isContinuation(byte)) {
            return false;
        }
        // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    *out = {value, offset, rule->length, true};
    return true;
}

}  // namespace

std::vector<Utf8::CodePoint> Utf8::decode(const std::string& text) {
    std::vector<CodePoint> codePoints;
    codePoints.reserve(text.size());
    size_t offset = 0;
    while (offset < text.size()) {
        const auto byte = static_cast<unsigned char>(text[offset]);
        CodePoint codePoint;
        if (byte < 0x80) {
            codePoint = {byte, offset, 1, true};
        } else if (!decodeSequence(text, offset, &codePoint)) {
            // Only one byte is consumed, so decoding resumes at the very next one: E2 41 gives a
            // replacement followed by 'A'.
            codePoint = {kReplacement, offset, 1, false};
        }
        codePoints.push_back(codePoint);
        offset += codePoint.length;
    }
    return codePoints;
}

std::string Utf8::truncate(const std::string& text, size_t count) {
    const std::vector<CodePoint> codePoints = decode(text);
    if (count >= codePoints.size()) {
        return text;
    }
    // The offset of the first code point left out is the byte length of those kept.
    return text.substr(0, codePoints[count].offset);
}

}  // namespace engine
