#include "skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Below this many loops the quotient in double has its floor right, and the loops times the
// duration take at most 53 bits, so the remainder is exact.
constexpr double kExactLoops = 1 << 29;

// std::fmod(time, duration) without fmod's bit-by-bit long division, which costs about a hundred
// instructions a call once the time is a few loops long. A time past the duration is a float at
// least as coarse as the duration, so it lies at least one unit of the duration's last place off
// any loop's end: a distance the double quotient still tells apart below that many loops.
float loopTime(float time, float duration) {
    if (time >= 0 && time < duration) {
        return time;
    }
    const double quotient = static_cast<double>(time) / duration;
    if (!(time >= 0 && quotient < kExactLoops)) {
        return std::fmod(time, duration);
    }
    // Truncating a quotient that is not negative takes its floor.
    const auto loops = static_cast<double>(static_cast<int64_t>(quotient));
    return static_cast<float>(static_cast<double>(time) - loops * duration);
}

}  // namespace

TrackEntry::TrackEntry(int trackIndex, const SkeletonAnimation& animation, bool loop)
    : _trackIndex(trackIndex), _animation(&animation), _loop(loop) {}

float TrackEntry::getAnimationTime() const {
    const float duration = getDuration();
    if (duration <= 0) {
        return 0;
    }
    return _loop ? loopTime(_time, duration) : std::min(_time, duration);
}

}  // namespace engine
