#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "skeleton/SkeletonAttachment.h"

namespace engine {

// The attachments of one skin, by slot index and the name the slot's keys use, and the bones
// and constraints that count only while it is the skeleton's skin (indices in the data).
class SkeletonSkin {
public:
    explicit SkeletonSkin(std::string name) : _name(std::move(name)) {}

    const std::string& getName() const { return _name; }
    void addAttachment(int slot, const std::string& name, SkeletonAttachment attachment);
    // Null when the skin has none of that name for the slot.
    const SkeletonAttachment* findAttachment(int slot, const std::string& name) const;
    size_t getAttachmentCount() const { return _attachments.size(); }

    void addBone(int bone) { _bones.push_back(bone); }
    bool hasBone(int bone) const { return contains(_bones, bone); }
    void addIkConstraint(int constraint) { _ikConstraints.push_back(constraint); }
    bool hasIkConstraint(int constraint) const { return contains(_ikConstraints, constraint); }
    void addTransformConstraint(int constraint) { _transformConstraints.push_back(constraint); }
    bool hasTransformConstraint(int constraint) const { return contains(_transformConstraints, constraint); }

private:
    static bool contains(const std::vector<int>& list, int index) {
        return std::find(list.begin(), list.end(), index) != list.end();
    }

    std::string _name;
    std::vector<int> _bones;
    std::vector<int> _ikConstraints;
    std::vector<int> _transformConstraints;
    std::map<std::pair<int, std::string>, SkeletonAttachment> _attachments;
};

}  // namespace engine
