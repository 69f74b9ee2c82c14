#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "skeleton/BoneData.h"
#include "skeleton/IkConstraintData.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonEvent.h"
#include "skeleton/SkeletonSkin.h"
#include "skeleton/SlotData.h"
#include "skeleton/TransformConstraintData.h"

namespace engine {

// Everything read from a skeleton file: setup pose, skins, events and animations. Every node
// made from it holds a reference, so it lives as long as the last of them or its creator.
class SkeletonData : public Ref {
public:
    SkeletonData() = default;

    void setHash(const std::string& hash) { _hash = hash; }
    const std::string& getHash() const { return _hash; }
    // The editor version that wrote the file, such as "3.6.53".
    void setVersion(const std::string& version) { _version = version; }
    const std::string& getVersion() const { return _version; }
    void setSize(float width, float height);
    float getWidth() const { return _width; }
    float getHeight() const { return _height; }

    // A bone's parent must already be in the list.
    void addBone(BoneData bone) { _bones.push_back(std::move(bone)); }
    const std::vector<BoneData>& getBones() const { return _bones; }
    // -1 when there is none of that name.
    int findBoneIndex(const std::string& name) const;

    void addSlot(SlotData slot) { _slots.push_back(std::move(slot)); }
    const std::vector<SlotData>& getSlots() const { return _slots; }
    int findSlotIndex(const std::string& name) const;

    void addIkConstraint(IkConstraintData constraint) { _ikConstraints.push_back(std::move(constraint)); }
    const std::vector<IkConstraintData>& getIkConstraints() const { return _ikConstraints; }
    void addTransformConstraint(TransformConstraintData constraint) {
        _transformConstraints.push_back(std::move(constraint));
    }
    const std::vector<TransformConstraintData>& getTransformConstraints() const { return _transformConstraints; }
    int findIkConstraintIndex(const std::string& name) const;
    int findTransformConstraintIndex(const std::string& name) const;

    // Returns the skin of that name, made empty when new.
    SkeletonSkin& addSkin(const std::string& name);
    const SkeletonSkin* findSkin(const std::string& name) const;
    const SkeletonSkin* getDefaultSkin() const { return findSkin(kDefaultSkin); }
    size_t getSkinCount() const { return _skins.size(); }

    void addEvent(SkeletonEvent event) { _events.push_back(std::move(event)); }
    const std::vector<SkeletonEvent>& getEvents() const { return _events; }
    const SkeletonEvent* findEvent(const std::string& name) const;

    void addAnimation(std::unique_ptr<SkeletonAnimation> animation) { _animations.push_back(std::move(animation)); }
    const std::vector<std::unique_ptr<SkeletonAnimation>>& getAnimations() const { return _animations; }
    // Null when there is none of that name.
    const SkeletonAnimation* findAnimation(const std::string& name) const;

    static constexpr const char* kDefaultSkin = "default";

private:
    std::string _hash;
    std::string _version;
    float _width = 0;
    float _height = 0;
    std::vector<BoneData> _bones;
    std::vector<SlotData> _slots;
    std::vector<IkConstraintData> _ikConstraints;
    std::vector<TransformConstraintData> _transformConstraints;
    std::vector<std::unique_ptr<SkeletonSkin>> _skins;
    std::vector<SkeletonEvent> _events;
    std::vector<std::unique_ptr<SkeletonAnimation>> _animations;
};

}  // namespace engine
