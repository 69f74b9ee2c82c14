/*
 * Collects particle settings in one value map and hands it to a PlistBuilder whenever output is
 * wanted. The constructor fills in defaults through the same setters a test uses. Output works on
 * a copy of the map, so one builder can be changed and written repeatedly.
 */
#include "testing/ParticlePlistBuilder.h"

#include "testing/PlistBuilder.h"

namespace engine::testing {

namespace {

constexpr float kDefaultDuration = -1;
constexpr int kDefaultMaxParticles = 100;
const char* const kDefaultTexture = "particle.png";

}  // namespace

ParticlePlistBuilder::ParticlePlistBuilder() {
    duration(kDefaultDuration);
    maxParticles(kDefaultMaxParticles);
    textureFileName(kDefaultTexture);
}

ParticlePlistBuilder& ParticlePlistBuilder::duration(float seconds) { return set("duration", Value(seconds)); }

ParticlePlistBuilder& ParticlePlistBuilder::maxParticles(int count) { return set("maxParticles", Value(count)); }

ParticlePlistBuilder& ParticlePlistBuilder::textureFileName(const std::string& file) {
    return set("textureFileName", Value(file));
}

// The named setters end here, and the last value for a key wins: maxParticles(5) replaces the
// default 100 instead of adding a second entry.
ParticlePlistBuilder& ParticlePlistBuilder::set(const std::string& key, const Value& value) {
    _values[key] = value;
    return *this;
}

ParticlePlistBuilder& ParticlePlistBuilder::remove(const std::string& key) {
    _values.erase(key);
    return *this;
}

std::string ParticlePlistBuilder::text() const { return PlistBuilder(_values).text(); }

const ParticlePlistBuilder& ParticlePlistBuilder::addTo(const std::string& path) const {
    PlistBuilder(_values).addTo(path);
    return *this;
}

bool ParticlePlistBuilder::writeTo(const std::string& fullPath) const {
    return PlistBuilder(_values).writeTo(fullPath);
}

}  // namespace engine::testing
