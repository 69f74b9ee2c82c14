#pragma once

#include <cstddef>

#include "base/Value.h"

namespace engine {

// Reads XML property lists: dict, array, string, integer, real, true, false, date (as
// text) and data (base64, decoded to a string of bytes). A document that is not
// well-formed, or holds anything else, reads as nothing and logs one line.
class PlistParser {
public:
    // The root object; false for a malformed document.
    static bool parse(const char* data, size_t size, Value& root);
    // Empty unless the root is a dict.
    static ValueMap parseMap(const char* data, size_t size);
    // Empty unless the root is an array.
    static ValueVector parseVector(const char* data, size_t size);
};

}  // namespace engine
