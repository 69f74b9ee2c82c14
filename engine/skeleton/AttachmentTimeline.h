#pragma once

#include <string>
#include <vector>

namespace engine {

class Skeleton;

// Keys that switch the attachment a slot shows.
class AttachmentTimeline {
public:
    struct Key {
        float time = 0;
        // False for a key that empties the slot.
        bool shows = false;
        std::string name;
    };

    // Keys are put in time order.
    AttachmentTimeline(int slot, std::vector<Key> keys);

    int getSlot() const { return _slot; }
    float getLastTime() const { return _keys.empty() ? 0 : _keys.back().time; }

    // Before the first key the slot keeps what it shows.
    void apply(Skeleton& skeleton, float time) const;

private:
    int _slot;
    std::vector<Key> _keys;
};

}  // namespace engine
