#pragma once

#include <string>
#include <vector>

#include "base/Rect.h"
#include "skeleton/Bone.h"
#include "skeleton/IkConstraint.h"
#include "skeleton/Slot.h"
#include "skeleton/TransformConstraint.h"

namespace engine {

class SkeletonData;

// A posed instance of a skeleton's data: one bone per bone of the data, one slot per slot,
// attachments taken from the default skin. The data must outlive it.
class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& getData() const { return *_data; }

    size_t getBoneCount() const { return _bones.size(); }
    Bone& getBone(size_t index) { return _bones[index]; }
    size_t getSlotCount() const { return _slots.size(); }
    Slot& getSlot(size_t index) { return _slots[index]; }
    // The first of that name, or null.
    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);

    // These take effect at once, world transforms included.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    // One pass over the update order: bones after their parents, each constraint after its
    // target and its bones' parents, and the constrained bones' descendants after it.
    void updateWorldTransform();

    // Shows the default skin's attachment of that name; null, or a name the skin lacks,
    // shows nothing.
    void setAttachment(size_t slot, const std::string* name);

    // The box around the outlines of the current attachments in skeleton space; false, and
    // the box untouched, when no slot shows anything. The box is measured once per pose:
    // world transforms and attachments change only through this class, which forgets the
    // box at each change.
    bool getBounds(Rect* box) const;

private:
    // One entry of the update order: a bone to pose, or a constraint to apply.
    struct UpdateStep {
        enum class Kind { BONE, IK, TRANSFORM };
        Kind kind;
        size_t index;
    };

    // The outline of the pose as it stands, kept until the pose changes.
    struct Bounds {
        bool measured = false;
        bool any = false;
        Rect box;
    };

    void buildUpdateOrder();
    void poseChanged() { _bounds.measured = false; }
    void measureBounds() const;
    void addOutline(const Slot& slot, float* minX, float* minY, float* maxX, float* maxY) const;

    const SkeletonData* _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<IkConstraint> _ikConstraints;
    std::vector<TransformConstraint> _transformConstraints;
    std::vector<UpdateStep> _updateOrder;
    mutable Bounds _bounds;
};

}  // namespace engine
