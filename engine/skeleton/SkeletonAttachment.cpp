/*
 * Finds the box around an attachment's plain vertices and marks the attachment upright when all
 * four corners of that box are vertices too.
 */
#include "skeleton/SkeletonAttachment.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SkeletonAttachment::findUprightBox() {
    upright = false;
    // A NaN or infinite coordinate has no usable minimum or maximum, so such vertices leave
    // `upright` false.
    const bool finite = std::all_of(vertices.begin(), vertices.end(), [](float value) { return std::isfinite(value); });
    if (isWeighted() || vertices.size() < 2 || !finite) {
        return;
    }
    Box edges{vertices[0], vertices[1], vertices[0], vertices[1]};
    for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
        edges.left = std::min(edges.left, vertices[i]);
        edges.bottom = std::min(edges.bottom, vertices[i + 1]);
        edges.right = std::max(edges.right, vertices[i]);
        edges.top = std::max(edges.top, vertices[i + 1]);
    }
    auto isVertex = [&](float x, float y) {
        for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
            if (vertices[i] == x && vertices[i + 1] == y) {
                return true;
            }
        }
        return false;
    };
    // Exact comparison works because the edges are copies of vertex coordinates. The quad (0, 0),
    // (0, 2), (3, 2), (3, 0) passes.
    upright = isVertex(edges.left, edges.bottom) && isVertex(edges.left, edges.top) &&
              isVertex(edges.right, edges.bottom) && isVertex(edges.right, edges.top);
    box = edges;
}

}  // namespace engine
