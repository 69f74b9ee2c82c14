/*
 * Shows on a slot what the latest key at or before the given time names, or empties it.
 */
#include "skeleton/AttachmentTimeline.h"

#include <algorithm>

#include "skeleton/Skeleton.h"

namespace engine {

AttachmentTimeline::AttachmentTimeline(int slot, std::vector<Key> keys) : _slot(slot), _keys(std::move(keys)) {
    // Stable, so among keys with equal times the one given last wins in apply().
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

void AttachmentTimeline::apply(Skeleton& skeleton, float time) const {
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    if (next == _keys.begin()) {
        return;
    }
    const Key& key = *(next - 1);
    skeleton.setAttachment(static_cast<size_t>(_slot), key.shows ? &key.name : nullptr);
}

}  // namespace engine
