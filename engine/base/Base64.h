#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// The standard base64 alphabet with '=' padding, as tile maps, property lists and skeleton
// files embed binary data.
class Base64 {
public:
    // Decodes text, skipping whitespace; a missing final padding is accepted. False for any
    // other character, a misplaced '=' or a length no encoder produces.
    static bool decode(const std::string& text, std::vector<unsigned char>* out);
    // Always padded, no line breaks.
    static std::string encode(const unsigned char* data, size_t size);
    static std::string encode(const std::vector<unsigned char>& data) { return encode(data.data(), data.size()); }
};

}  // namespace engine
