#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Rect.h"
#include "skeleton/Bone.h"
#include "skeleton/IkConstraint.h"
#include "skeleton/SkeletonSkin.h"
#include "skeleton/Slot.h"
#include "skeleton/TransformConstraint.h"

namespace engine {

class SkeletonData;

// A posed instance of a skeleton's data: one bone per bone of the data, one slot per slot,
// attachments taken from the skin it wears, else from the default skin. Bones and
// constraints that belong to a skin count only while it wears that skin; at first it wears
// none. The data must outlive it.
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
    size_t getIkConstraintCount() const { return _ikConstraints.size(); }
    IkConstraint& getIkConstraint(size_t index) { return _ikConstraints[index]; }
    size_t getTransformConstraintCount() const { return _transformConstraints.size(); }
    TransformConstraint& getTransformConstraint(size_t index) { return _transformConstraints[index]; }

    // Slots showing the old skin's attachments show the new skin's of the same names; without
    // an old skin, each slot takes the new skin's attachment of its setup attachment's name.
    // Where the new skin has none, and when "" takes the skin off, a slot keeps what it shows.
    // False, with nothing changed, for a skin the data lacks.
    bool setSkin(const std::string& name);
    // Null when it wears none.
    const SkeletonSkin* getSkin() const { return _skin; }

    // These take effect at once, world transforms included.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    // One pass over the update order: bones after their parents, each constraint after its
    // target and its bones' parents, and the constrained bones' descendants after it.
    void updateWorldTransform();

    // Shows the worn skin's attachment of that name, else the default skin's; null, or a name
    // neither has, shows nothing.
    void setAttachment(size_t slot, const std::string* name);
    // The deformable values of what the slot shows, for deform keys to fill (all of them) or
    // empty (the setup values).
    std::vector<float>& deformSlot(size_t slot);

    // The box around the outlines of the current attachments in skeleton space; false, and
    // the box untouched, when no slot shows anything. The box is measured once per pose:
    // world transforms and attachments change only through this class, which forgets the
    // box at each change.
    bool getBounds(Rect* box) const {
        if (!_bounds.measured) {
            measureBounds();
        }
        if (_bounds.any) {
            *box = _bounds.box;
        }
        return _bounds.any;
    }
    // Rises at each of those changes, so that what is made from the pose can be kept as long as
    // it stands.
    uint64_t getPoseStamp() const { return _poseStamp; }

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

    void markActive();
    bool isActive(const std::vector<int>& bones, int target) const;
    void wearSkin(const SkeletonSkin& skin);
    const SkeletonAttachment* findAttachment(size_t slot, const std::string& name) const;
    void buildUpdateOrder();
    void poseChanged() {
        _bounds.measured = false;
        ++_poseStamp;
    }
    void measureBounds() const;
    void addVertices(const Slot& slot, const SkeletonAttachment& attachment, SkeletonAttachment::Box* edges) const;

    const SkeletonData* _data;
    const SkeletonSkin* _skin = nullptr;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<IkConstraint> _ikConstraints;
    std::vector<TransformConstraint> _transformConstraints;
    std::vector<UpdateStep> _updateOrder;
    // Whether the update order holds a constraint.
    bool _constrained = false;
    std::vector<bool> _ikActive;
    std::vector<bool> _transformActive;
    mutable Bounds _bounds;
    uint64_t _poseStamp = 0;
};

}  // namespace engine
