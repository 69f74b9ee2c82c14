#pragma once

#include <string>

namespace engine {

class SkeletonAtlas;
class SkeletonData;

// Reads skeleton files in the JSON layout of 3.x editor exports. Region attachments take
// their geometry from the atlas, which the data does not need afterwards.
class SkeletonJsonReader {
public:
    // A null atlas fails every file with a region attachment.
    explicit SkeletonJsonReader(const SkeletonAtlas* atlas) : _atlas(atlas) {}

    // Multiplies every coordinate and length read afterwards.
    void setScale(float scale) { _scale = scale; }
    float getScale() const { return _scale; }

    // Null, with the reason in getError() and one log line, when the file is missing or
    // malformed. The caller holds the data's only reference.
    SkeletonData* readFile(const std::string& path);
    SkeletonData* readJson(const std::string& json);
    const std::string& getError() const { return _error; }

private:
    SkeletonData* read(const std::string& json, const std::string& source);
    SkeletonData* fail(const std::string& source, const std::string& error);

    const SkeletonAtlas* _atlas;
    float _scale = 1;
    std::string _error;
};

}  // namespace engine
