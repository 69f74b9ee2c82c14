#pragma once

#include <map>
#include <string>
#include <utility>

#include "skeleton/SkeletonAttachment.h"

namespace engine {

// The attachments of one skin, by slot index and the name the slot's keys use.
class SkeletonSkin {
public:
    explicit SkeletonSkin(std::string name) : _name(std::move(name)) {}

    const std::string& getName() const { return _name; }
    void addAttachment(int slot, const std::string& name, SkeletonAttachment attachment);
    // Null when the skin has none of that name for the slot.
    const SkeletonAttachment* findAttachment(int slot, const std::string& name) const;
    size_t getAttachmentCount() const { return _attachments.size(); }

private:
    std::string _name;
    std::map<std::pair<int, std::string>, SkeletonAttachment> _attachments;
};

}  // namespace engine
