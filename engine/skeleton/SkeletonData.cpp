/*
 * Looks up the parts of a skeleton by name, scanning each list from the front. Bones, slots and
 * constraints are found as indices, skins, events and animations as pointers to what this object
 * owns. Adding a skin is a lookup first, so a name never has two skins.
 */
#include "skeleton/SkeletonData.h"

#include <algorithm>

namespace engine {

namespace {

// The first of several items with the same name wins.
template <class T>
int indexByName(const std::vector<T>& items, const std::string& name) {
    auto it = std::find_if(items.begin(), items.end(), [&](const T& item) { return item.name == name; });
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

}  // namespace

void SkeletonData::setSize(float width, float height) {
    _width = width;
    _height = height;
}

int SkeletonData::findBoneIndex(const std::string& name) const { return indexByName(_bones, name); }

int SkeletonData::findSlotIndex(const std::string& name) const { return indexByName(_slots, name); }

int SkeletonData::findIkConstraintIndex(const std::string& name) const { return indexByName(_ikConstraints, name); }

int SkeletonData::findTransformConstraintIndex(const std::string& name) const {
    return indexByName(_transformConstraints, name);
}

SkeletonSkin& SkeletonData::addSkin(const std::string& name) {
    for (const auto& skin : _skins) {
        if (skin->getName() == name) {
            return *skin;
        }
    }
    // Each skin is its own heap object, so references returned earlier stay valid when the list
    // grows.
    _skins.push_back(std::make_unique<SkeletonSkin>(name));
    return *_skins.back();
}

const SkeletonSkin* SkeletonData::findSkin(const std::string& name) const {
    for (const auto& skin : _skins) {
        if (skin->getName() == name) {
            return skin.get();
        }
    }
    return nullptr;
}

const SkeletonEvent* SkeletonData::findEvent(const std::string& name) const {
    const int index = indexByName(_events, name);
    // This points into the vector, so adding another event may invalidate it.
    return index < 0 ? nullptr : &_events[static_cast<size_t>(index)];
}

const SkeletonAnimation* SkeletonData::findAnimation(const std::string& name) const {
    for (const auto& animation : _animations) {
        if (animation->getName() == name) {
            return animation.get();
        }
    }
    return nullptr;
}

}  // namespace engine
