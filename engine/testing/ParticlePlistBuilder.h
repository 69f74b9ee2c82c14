#pragma once

#include <string>

#include "base/Value.h"

namespace engine::testing {

// A particle-system property list: duration (-1 = endless), maxParticles and
// textureFileName, plus any other key set by hand.
class ParticlePlistBuilder {
public:
    ParticlePlistBuilder();

    ParticlePlistBuilder& duration(float seconds);
    ParticlePlistBuilder& maxParticles(int count);
    ParticlePlistBuilder& textureFileName(const std::string& file);
    ParticlePlistBuilder& set(const std::string& key, const Value& value);
    // Leaves a key out, to describe a file that lacks it.
    ParticlePlistBuilder& remove(const std::string& key);

    const ValueMap& build() const { return _values; }
    std::string text() const;
    const ParticlePlistBuilder& addTo(const std::string& path) const;
    bool writeTo(const std::string& fullPath) const;

private:
    ValueMap _values;
};

}  // namespace engine::testing
