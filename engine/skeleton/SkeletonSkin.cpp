/*
 * Keeps a skin's attachments by slot and name, working out each one's upright box before storing
 * it; a repeated pair replaces the earlier attachment.
 */
#include "skeleton/SkeletonSkin.h"

namespace engine {

void SkeletonSkin::addAttachment(int slot, const std::string& name, SkeletonAttachment attachment) {
    attachment.findUprightBox();
    _attachments[{slot, name}] = std::move(attachment);
}

const SkeletonAttachment* SkeletonSkin::findAttachment(int slot, const std::string& name) const {
    auto it = _attachments.find({slot, name});
    return it == _attachments.end() ? nullptr : &it->second;
}

}  // namespace engine
