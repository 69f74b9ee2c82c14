#pragma once

#include <string>

namespace engine {

// A bone's setup pose, relative to its parent. Angles in degrees, counter-clockwise.
struct BoneData {
    // What the bone takes of its parent's world transform: all of it, only the position,
    // everything but the rotation (and a mirror), or everything but the scale (with or
    // without a mirror).
    enum class TransformMode { NORMAL, ONLY_TRANSLATION, NO_ROTATION_OR_REFLECTION, NO_SCALE, NO_SCALE_OR_REFLECTION };

    std::string name;
    // Index of the parent among the skeleton's bones; -1 for a root.
    int parent = -1;
    float length = 0;
    float x = 0;
    float y = 0;
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;
    float shearX = 0;
    float shearY = 0;
    TransformMode transformMode = TransformMode::NORMAL;
    // Posed only while the skeleton's skin lists it.
    bool skinRequired = false;
};

}  // namespace engine
