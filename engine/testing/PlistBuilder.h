#pragma once

#include <string>

#include "base/Value.h"

namespace engine::testing {

// Writes a property list holding a dict or an array. Booleans become true/false, integers
// integer, floats and doubles real, texts string; dict keys are written sorted.
class PlistBuilder {
public:
    explicit PlistBuilder(ValueMap root);
    explicit PlistBuilder(ValueVector root);

    static std::string toXml(const Value& root);

    std::string text() const { return toXml(_root); }
    // Into the in-memory files.
    const PlistBuilder& addTo(const std::string& path) const;
    // To a file on disk.
    bool writeTo(const std::string& fullPath) const;

private:
    Value _root;
};

}  // namespace engine::testing
