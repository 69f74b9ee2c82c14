/*
 * Builds a posable skeleton from shared data and keeps its transforms, attachments and bounding
 * box in step. The constructor creates the parts, then works out a flat list of steps that
 * updateWorldTransform replays, so the ordering is settled once per skin and not at each update. A
 * skin change swaps attachments, marks again which bones and constraints take part, rebuilds that
 * list and poses the skeleton anew. Changes to transforms or attachments end in poseChanged, which
 * drops the cached box; measureBounds fills it again at the next request.
 */
#include "skeleton/Skeleton.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "skeleton/SkeletonData.h"

namespace engine {

namespace {

// The corners' extremes without the corners: along each world axis, each term of the transform
// is least at one of the box's two edges, and the sum of the least terms is the least sum.
void addUprightBox(const Bone& bone, const SkeletonAttachment::Box& box, SkeletonAttachment::Box* edges) {
    // With alongX -2, alongY 0, offset 10 and a box from 1 to 3 in x, the products are -2 and -6,
    // so least becomes 4 and most 8. Taking min and max of the products keeps this right when a
    // negative factor swaps the edges.
    auto addAxis = [&](float alongX, float alongY, float offset, float* least, float* most) {
        const float atLeft = alongX * box.left;
        const float atRight = alongX * box.right;
        const float atBottom = alongY * box.bottom;
        const float atTop = alongY * box.top;
        *least = std::min(*least, std::min(atLeft, atRight) + std::min(atBottom, atTop) + offset);
        *most = std::max(*most, std::max(atLeft, atRight) + std::max(atBottom, atTop) + offset);
    };
    addAxis(bone.getA(), bone.getB(), bone.getWorldX(), &edges->left, &edges->right);
    addAxis(bone.getC(), bone.getD(), bone.getWorldY(), &edges->bottom, &edges->top);
}

}  // namespace

// The order of the steps matters: slots and constraints refer to bones that already exist, and the
// update order needs the constraints. No skin is worn yet, so the setup attachments come from the
// default skin. The closing pass fills the world transforms, so bounds can be asked for straight
// away.
Skeleton::Skeleton(const SkeletonData& data) : _data(&data) {
    // Bones and slots point at bones of this vector, so it must never grow afterwards.
    _bones.reserve(data.getBones().size());
    for (const BoneData& bone : data.getBones()) {
        // The parent's address is taken while the vector is being filled, so the data must list a
        // parent before its children. A negative parent index marks a root.
        _bones.emplace_back(bone, bone.parent >= 0 ? &_bones[bone.parent] : nullptr);
    }
    _slots.reserve(data.getSlots().size());
    for (const SlotData& slot : data.getSlots()) {
        _slots.emplace_back(slot, _bones[slot.bone]);
    }
    // Keeps the listed sequence, which an IK constraint relies on to tell the parent from the
    // child.
    auto bonesOf = [this](const std::vector<int>& indices) {
        std::vector<Bone*> bones;
        for (int index : indices) {
            bones.push_back(&_bones[static_cast<size_t>(index)]);
        }
        return bones;
    };
    for (const IkConstraintData& ik : data.getIkConstraints()) {
        _ikConstraints.emplace_back(ik, bonesOf(ik.bones), _bones[static_cast<size_t>(ik.target)]);
    }
    for (const TransformConstraintData& transform : data.getTransformConstraints()) {
        _transformConstraints.emplace_back(transform, bonesOf(transform.bones),
                                           _bones[static_cast<size_t>(transform.target)]);
    }
    buildUpdateOrder();
    setSlotsToSetupPose();
    updateWorldTransform();
}

// Compares names one by one, so a caller that needs the bone often does better to keep the
// pointer, which holds as long as the skeleton lives.
Bone* Skeleton::findBone(const std::string& name) {
    auto it = std::find_if(_bones.begin(), _bones.end(), [&](const Bone& b) { return b.getName() == name; });
    return it == _bones.end() ? nullptr : &*it;
}

Slot* Skeleton::findSlot(const std::string& name) {
    auto it = std::find_if(_slots.begin(), _slots.end(), [&](const Slot& s) { return s.getName() == name; });
    return it == _slots.end() ? nullptr : &*it;
}

// An unknown name returns before anything is touched, and the skin already worn returns without a
// rebuild. wearSkin must run while _skin is still the old skin, because it checks what each slot
// shows against it. The rebuild must come after the assignment, because it reads the new skin to
// decide what is active.
bool Skeleton::setSkin(const std::string& name) {
    const SkeletonSkin* skin = nullptr;
    if (!name.empty()) {
        skin = _data->findSkin(name);
        if (!skin) {
            return false;
        }
    }
    if (skin == _skin) {
        return true;
    }
    if (skin) {
        wearSkin(*skin);
    }
    _skin = skin;
    buildUpdateOrder();
    updateWorldTransform();
    return true;
}

void Skeleton::wearSkin(const SkeletonSkin& skin) {
    for (size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        const int index = static_cast<int>(i);
        const SkeletonAttachment* shown = slot.getAttachment();
        // Compares the attachment itself and not just its name, so one of the same name that came
        // from another skin is left alone.
        const bool fromOldSkin = _skin && shown && _skin->findAttachment(index, shown->name) == shown;
        // This also guards the next step: with an old skin, only slots with a non-null attachment
        // get past here, so reading its name is valid.
        if (_skin && !fromOldSkin) {
            continue;
        }
        const std::string& name = _skin ? shown->name : slot.getData().attachmentName;
        if (const SkeletonAttachment* attachment = skin.findAttachment(index, name)) {
            slot.setAttachment(attachment);
        }
    }
}

// One transform pass is enough, since resetting the slots moves no bone.
void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

// Constraints are reset before the pass because their settings feed into it; reset afterwards,
// they would show only at the next update.
void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : _bones) {
        bone.setToSetupPose();
    }
    for (IkConstraint& ik : _ikConstraints) {
        ik.setToSetupPose();
    }
    for (TransformConstraint& transform : _transformConstraints) {
        transform.setToSetupPose();
    }
    updateWorldTransform();
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < _slots.size(); ++i) {
        const SlotData& data = _slots[i].getData();
        _slots[i].setColor(data.color);
        // Empty means the setup vertices, so values keyed by an earlier animation do not linger.
        _slots[i].deform().clear();
        // An empty setup name turns into null, which clears the slot without searching the skins.
        setAttachment(i, data.attachmentName.empty() ? nullptr : &data.attachmentName);
    }
}

// Each bone reads its parent's flag, which this same loop has already refreshed because parents
// come first. One inactive bone therefore switches off everything below it: if bone 2 needs a skin
// that is not worn, its child 5 is inactive too, even if 5 itself needs none.
void Skeleton::markActive() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        Bone& bone = _bones[i];
        const bool worn = !bone.getData().skinRequired || (_skin && _skin->hasBone(static_cast<int>(i)));
        bone.setActive(worn && (!bone.getParent() || bone.getParent()->isActive()));
    }
    _ikActive.assign(_ikConstraints.size(), false);
    for (size_t i = 0; i < _ikConstraints.size(); ++i) {
        const IkConstraintData& ik = _ikConstraints[i].getData();
        const bool worn = !ik.skinRequired || (_skin && _skin->hasIkConstraint(static_cast<int>(i)));
        _ikActive[i] = worn && isActive(ik.bones, ik.target);
    }
    _transformActive.assign(_transformConstraints.size(), false);
    for (size_t i = 0; i < _transformConstraints.size(); ++i) {
        const TransformConstraintData& transform = _transformConstraints[i].getData();
        const bool worn = !transform.skinRequired || (_skin && _skin->hasTransformConstraint(static_cast<int>(i)));
        _transformActive[i] = worn && isActive(transform.bones, transform.target);
    }
}

// A constraint takes part only if its target and all its bones do, since an inactive bone gets no
// step of its own and its world transform would be out of date.
bool Skeleton::isActive(const std::vector<int>& bones, int target) const {
    auto active = [this](int bone) { return _bones[static_cast<size_t>(bone)].isActive(); };
    return active(target) && std::all_of(bones.begin(), bones.end(), active);
}

// A constraint sets the world transforms of the bones it moves, so those bones leave the
// order as bones, and their descendants are posed again after it. Bones and constraints of a
// skin the skeleton does not wear stay out of it.
void Skeleton::buildUpdateOrder() {
    markActive();
    _updateOrder.clear();
    const std::vector<BoneData>& boneData = _data->getBones();
    std::vector<std::vector<size_t>> children(boneData.size());
    for (size_t i = 0; i < boneData.size(); ++i) {
        if (boneData[i].parent >= 0) {
            children[static_cast<size_t>(boneData[i].parent)].push_back(i);
        }
    }
    // True while the steps listed so far leave the bone's world transform current. It can go back
    // to false when a constraint moves an ancestor, so a bone may appear in the order more than
    // once.
    std::vector<bool> posed(boneData.size(), false);
    // Adds the bone's missing ancestors first, then the bone. The recursion stops at a root or at
    // a bone that is already posed, so repeated calls add nothing.
    std::function<void(size_t)> pose = [&](size_t bone) {
        if (posed[bone] || !_bones[bone].isActive()) {
            return;
        }
        if (boneData[bone].parent >= 0) {
            pose(static_cast<size_t>(boneData[bone].parent));
        }
        posed[bone] = true;
        _updateOrder.push_back({UpdateStep::Kind::BONE, bone});
    };
    // Clears the marks of posed descendants so that a later call to pose lists them again, after
    // the constraint that moved them.
    std::function<void(size_t)> unposeBelow = [&](size_t bone) {
        for (size_t child : children[bone]) {
            if (posed[child]) {
                unposeBelow(child);
            }
            posed[child] = false;
        }
    };
    // Puts both kinds of constraint into one list, so that they can be sorted against each other.
    struct Pending {
        int order;
        UpdateStep step;
        const std::vector<int>* bones;
        int target;
    };
    std::vector<Pending> constraints;
    for (size_t i = 0; i < _ikConstraints.size(); ++i) {
        const IkConstraintData& ik = _ikConstraints[i].getData();
        if (_ikActive[i]) {
            constraints.push_back({ik.order, {UpdateStep::Kind::IK, i}, &ik.bones, ik.target});
        }
    }
    for (size_t i = 0; i < _transformConstraints.size(); ++i) {
        const TransformConstraintData& transform = _transformConstraints[i].getData();
        if (_transformActive[i]) {
            constraints.push_back(
                {transform.order, {UpdateStep::Kind::TRANSFORM, i}, &transform.bones, transform.target});
        }
    }
    _constrained = !constraints.empty();
    // The sort is stable, so constraints of equal order keep the sequence they were gathered in:
    // IK before transform, and data order within each kind.
    std::stable_sort(constraints.begin(), constraints.end(),
                     [](const Pending& a, const Pending& b) { return a.order < b.order; });
    // Take a chain of bones 0, 1, 2, 3, a target 4 under bone 0, and an IK constraint on 1 and 2.
    // Posing the target lists 0 and 4, posing the first bone lists 1, then comes the constraint,
    // and the last loop adds 3. Bone 2 gets no step of its own, as the constraint sets its world
    // transform.
    for (const Pending& constraint : constraints) {
        pose(static_cast<size_t>(constraint.target));
        const std::vector<int>& bones = *constraint.bones;
        // An IK chain is posed from its first bone's parent; a transform moves posed bones.
        const size_t posedFirst = constraint.step.kind == UpdateStep::Kind::IK ? 1 : bones.size();
        for (size_t i = 0; i < bones.size() && i < posedFirst; ++i) {
            pose(static_cast<size_t>(bones[i]));
        }
        _updateOrder.push_back(constraint.step);
        for (int bone : bones) {
            unposeBelow(static_cast<size_t>(bone));
        }
        // Marked only after all the clearing: a listed bone may descend from one listed later,
        // whose walk would clear its mark again.
        for (int bone : bones) {
            posed[static_cast<size_t>(bone)] = true;
        }
    }
    // Picks up bones that no constraint asked for and descendants that were cleared above. Without
    // constraints, this loop alone makes the order.
    for (size_t i = 0; i < boneData.size(); ++i) {
        pose(i);
    }
}

// Inactive bones have no step in the list, so they keep the world transform they last had.
void Skeleton::updateWorldTransform() {
    poseChanged();
    // A constraint may read the applied pose of a bone the pass has not posed yet; without one,
    // each bone takes its local pose as the applied one as it is posed.
    if (_constrained) {
        for (Bone& bone : _bones) {
            bone.resetAppliedPose();
        }
    }
    for (const UpdateStep& step : _updateOrder) {
        switch (step.kind) {
            case UpdateStep::Kind::BONE:
                _bones[step.index].updateWorldTransform();
                break;
            case UpdateStep::Kind::IK:
                _ikConstraints[step.index].apply();
                break;
            case UpdateStep::Kind::TRANSFORM:
                _transformConstraints[step.index].apply();
                break;
        }
    }
}

// An index past the last slot is ignored and leaves the cached box and the pose stamp as they are.
void Skeleton::setAttachment(size_t slot, const std::string* name) {
    if (slot >= _slots.size()) {
        return;
    }
    poseChanged();
    _slots[slot].setAttachment(name ? findAttachment(slot, *name) : nullptr);
}

// The change is recorded before the caller writes, since writes through the reference go
// unnoticed. Fill the values at once and call again for later edits, or a box measured in between
// would stay. The index must be in range.
std::vector<float>& Skeleton::deformSlot(size_t slot) {
    poseChanged();
    return _slots[slot].deform();
}

// The worn skin overrides the default one name by name, so it needs to hold only what differs.
// Data without a default skin gives null here.
const SkeletonAttachment* Skeleton::findAttachment(size_t slot, const std::string& name) const {
    const int index = static_cast<int>(slot);
    const SkeletonAttachment* worn = _skin ? _skin->findAttachment(index, name) : nullptr;
    if (worn) {
        return worn;
    }
    const SkeletonSkin* fallback = _data->getDefaultSkin();
    return fallback ? fallback->findAttachment(index, name) : nullptr;
}

void Skeleton::measureBounds() const {
    const float most = std::numeric_limits<float>::max();
    // The box starts inside out, so the first point sets all four edges. If nothing is added, left
    // stays greater than right, which is how an empty result is told apart below.
    SkeletonAttachment::Box edges{most, most, -most, -most};
    for (const Slot& slot : _slots) {
        const SkeletonAttachment* attachment = slot.getAttachment();
        if (!attachment || !slot.getBone().isActive()) {
            continue;
        }
        // The stored box knows nothing of deform values, so a deformed attachment has to go
        // through its vertices.
        if (attachment->upright && slot.getDeform().empty()) {
            addUprightBox(slot.getBone(), attachment->box, &edges);
        } else {
            addVertices(slot, *attachment, &edges);
        }
    }
    _bounds.measured = true;
    _bounds.any = edges.left <= edges.right;
    if (_bounds.any) {
        _bounds.box.setRect(edges.left, edges.bottom, edges.right - edges.left, edges.top - edges.bottom);
    }
}

void Skeleton::addVertices(const Slot& slot, const SkeletonAttachment& attachment,
                           SkeletonAttachment::Box* edges) const {
    // The edges are kept in locals while the vertices are read: through the pointer, every
    // store could alias the next vertex and force it to be read again.
    SkeletonAttachment::Box box = *edges;
    auto add = [&](const Vec2& p) {
        box.left = std::min(box.left, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.right = std::max(box.right, p.x);
        box.top = std::max(box.top, p.y);
    };
    // Deform keys fill every deformable value; an empty deformation leaves the setup ones.
    const std::vector<float>& deform = slot.getDeform();
    if (!attachment.isWeighted()) {
        const std::vector<float>& vertices = deform.empty() ? attachment.vertices : deform;
        // Testing i + 1 keeps the read of a pair inside the vector, also when it is empty.
        for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
            add(slot.getBone().localToWorld(Vec2(vertices[i], vertices[i + 1])));
        }
    } else {
        // The reader checked every count and index against the bones and values it stored.
        const std::vector<int>& bones = attachment.weightedBones;
        // The bone list holds, for each vertex, a count and then that many bone indices; the value
        // list holds x, y and a weight for each of those bones. The value index runs on across
        // vertices and never restarts.
        const std::vector<float>& values = attachment.weightedValues;
        size_t value = 0;
        for (size_t i = 0; i < bones.size();) {
            const int count = bones[i++];
            Vec2 point;
            for (int k = 0; k < count; ++k, ++i, value += 3) {
                // Deform values carry no weights, so they take two numbers where the setup takes
                // three. At value 9 the point comes from deform 6 and 7, while the weight is still
                // read from values 11.
                const size_t pair = value / 3 * 2;
                const Vec2 local =
                    deform.empty() ? Vec2(values[value], values[value + 1]) : Vec2(deform[pair], deform[pair + 1]);
                // Each bone places the vertex from its own local point, and the weights blend the
                // results: world x of 4 and 8 with weights 0.25 and 0.75 gives 7.
                point = point + _bones[bones[i]].localToWorld(local) * values[value + 2];
            }
            add(point);
        }
    }
    *edges = box;
}

}  // namespace engine
