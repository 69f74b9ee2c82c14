#include "skeleton/Skeleton.h"

#include <algorithm>
#include <limits>

#include "skeleton/SkeletonData.h"

namespace engine {

Skeleton::Skeleton(const SkeletonData& data) : _data(&data) {
    // Bones and slots point at bones of this vector, so it must never grow afterwards.
    _bones.reserve(data.getBones().size());
    for (const BoneData& bone : data.getBones()) {
        _bones.emplace_back(bone, bone.parent >= 0 ? &_bones[bone.parent] : nullptr);
    }
    _slots.reserve(data.getSlots().size());
    for (const SlotData& slot : data.getSlots()) {
        _slots.emplace_back(slot, _bones[slot.bone]);
    }
    setSlotsToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name) {
    auto it = std::find_if(_bones.begin(), _bones.end(), [&](const Bone& b) { return b.getName() == name; });
    return it == _bones.end() ? nullptr : &*it;
}

Slot* Skeleton::findSlot(const std::string& name) {
    auto it = std::find_if(_slots.begin(), _slots.end(), [&](const Slot& s) { return s.getName() == name; });
    return it == _slots.end() ? nullptr : &*it;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : _bones) {
        bone.setToSetupPose();
    }
    updateWorldTransform();
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < _slots.size(); ++i) {
        const SlotData& data = _slots[i].getData();
        _slots[i].setColor(data.color);
        setAttachment(i, data.attachmentName.empty() ? nullptr : &data.attachmentName);
    }
}

void Skeleton::updateWorldTransform() {
    for (Bone& bone : _bones) {
        bone.updateWorldTransform();
    }
}

void Skeleton::setAttachment(size_t slot, const std::string* name) {
    if (slot >= _slots.size()) {
        return;
    }
    const SkeletonSkin* skin = _data->getDefaultSkin();
    const bool found = name && skin;
    _slots[slot].setAttachment(found ? skin->findAttachment(static_cast<int>(slot), *name) : nullptr);
}

bool Skeleton::getBounds(Rect* box) const {
    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = maxX;
    for (const Slot& slot : _slots) {
        addOutline(slot, &minX, &minY, &maxX, &maxY);
    }
    if (minX > maxX) {
        return false;
    }
    box->setRect(minX, minY, maxX - minX, maxY - minY);
    return true;
}

void Skeleton::addOutline(const Slot& slot, float* minX, float* minY, float* maxX, float* maxY) const {
    const SkeletonAttachment* attachment = slot.getAttachment();
    if (!attachment) {
        return;
    }
    auto add = [&](const Vec2& p) {
        *minX = std::min(*minX, p.x);
        *minY = std::min(*minY, p.y);
        *maxX = std::max(*maxX, p.x);
        *maxY = std::max(*maxY, p.y);
    };
    if (!attachment->isWeighted()) {
        for (size_t i = 0; i + 1 < attachment->vertices.size(); i += 2) {
            add(slot.getBone().localToWorld(Vec2(attachment->vertices[i], attachment->vertices[i + 1])));
        }
        return;
    }
    // The reader checked every count and index against the bones and values it stored.
    const std::vector<int>& bones = attachment->weightedBones;
    const std::vector<float>& values = attachment->weightedValues;
    size_t value = 0;
    for (size_t i = 0; i < bones.size();) {
        const int count = bones[i++];
        Vec2 point;
        for (int k = 0; k < count; ++k, ++i, value += 3) {
            const Vec2 local(values[value], values[value + 1]);
            point = point + _bones[bones[i]].localToWorld(local) * values[value + 2];
        }
        add(point);
    }
}

}  // namespace engine
