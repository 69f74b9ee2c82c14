#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Splits UTF-8 text into code points without ever reading past its end. Every byte that
// does not begin a complete, shortest-form sequence of a scalar value stands alone as one
// replacement code point, so a text's length in code points is always defined.
class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    struct CodePoint {
        char32_t value = 0;
        // Where its bytes lie in the text.
        size_t offset = 0;
        size_t length = 0;
        bool valid = true;
    };

    static std::vector<CodePoint> decode(const std::string& text);
    // The leading count code points of the text, cut between whole code points.
    static std::string truncate(const std::string& text, size_t count);
};

}  // namespace engine
