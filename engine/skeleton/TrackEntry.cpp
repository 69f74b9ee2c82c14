#include "skeleton/TrackEntry.h"

namespace engine {

TrackEntry::TrackEntry(int trackIndex, const SkeletonAnimation& animation, bool loop)
    : _trackIndex(trackIndex), _animation(&animation), _loop(loop) {}

}  // namespace engine
