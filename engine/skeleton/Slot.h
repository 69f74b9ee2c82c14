#pragma once

#include <string>
#include <vector>

#include "base/Color4B.h"
#include "skeleton/Bone.h"
#include "skeleton/SkeletonAttachment.h"
#include "skeleton/SlotData.h"

namespace engine {

// A slot of a posed skeleton: the attachment it shows now, on its bone, and where deform keys
// have moved that attachment's deformable values.
class Slot {
public:
    Slot(const SlotData& data, const Bone& bone) : _data(&data), _bone(&bone), _color(data.color) {}

    const SlotData& getData() const { return *_data; }
    const std::string& getName() const { return _data->name; }
    const Bone& getBone() const { return *_bone; }

    // Null when the slot shows nothing.
    const SkeletonAttachment* getAttachment() const { return _attachment; }
    // "" when the slot shows nothing.
    const std::string& getAttachmentName() const;
    // Empty while the attachment stands as set up.
    const std::vector<float>& getDeform() const { return _deform; }

    const Color4B& getColor() const { return _color; }
    void setColor(const Color4B& color) { _color = color; }

private:
    // The skeleton keeps its outline per pose, so attachments change only through it.
    friend class Skeleton;
    // Another attachment drops the deformation.
    void setAttachment(const SkeletonAttachment* attachment) {
        if (attachment != _attachment) {
            _deform.clear();
        }
        _attachment = attachment;
    }
    std::vector<float>& deform() { return _deform; }

    const SlotData* _data;
    const Bone* _bone;
    const SkeletonAttachment* _attachment = nullptr;
    Color4B _color;
    std::vector<float> _deform;
};

}  // namespace engine
