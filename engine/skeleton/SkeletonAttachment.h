#pragma once

#include <string>
#include <vector>

namespace engine {

// What a slot can show, reduced to the outline it covers. Region quads, mesh vertices and
// plain polygons are in their slot's bone space as (x, y) pairs. Vertices bound to several
// bones keep, per vertex, its bone count then that many bone indices in `weightedBones`, and
// per bone an (x, y, weight) triple in `weightedValues`. A linked mesh is a mesh with its
// parent's vertices. Its deformable values, which deform keys move, are the (x, y) pairs:
// of `vertices`, or of each bone's triple.
struct SkeletonAttachment {
    enum class Type { REGION, MESH, BOUNDING_BOX };

    Type type = Type::REGION;
    std::string name;
    // The atlas region of a region attachment.
    std::string path;
    std::vector<float> vertices;
    std::vector<int> weightedBones;
    std::vector<float> weightedValues;
    // The mesh whose deform keys move a linked mesh too; null for any other.
    const SkeletonAttachment* deformParent = nullptr;

    // Of plain vertices among which are the four corners of their box upright in bone space, as
    // an unturned region's quad: the box's edges. Any transform's extremes over such vertices lie
    // at those corners, since rounding keeps the order of what it rounds.
    struct Box {
        float left = 0;
        float bottom = 0;
        float right = 0;
        float top = 0;
    };
    bool upright = false;
    Box box;
    // Sets `upright` and `box` from the vertices; the skin calls it as it takes the attachment.
    void findUprightBox();

    bool isWeighted() const { return !weightedBones.empty(); }
    std::vector<float> deformableValues() const {
        if (!isWeighted()) {
            return vertices;
        }
        std::vector<float> values;
        for (size_t i = 0; i + 2 < weightedValues.size(); i += 3) {
            values.push_back(weightedValues[i]);
            values.push_back(weightedValues[i + 1]);
        }
        return values;
    }
};

}  // namespace engine
