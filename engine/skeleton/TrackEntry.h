#pragma once

#include <string>

#include "base/Ref.h"
#include "skeleton/SkeletonAnimation.h"

namespace engine {

// One animation played, or waiting to be played, on a track. An entry stays valid while it
// is current or queued and at least until the end of the frame it was made in.
class TrackEntry : public Ref {
public:
    TrackEntry(int trackIndex, const SkeletonAnimation& animation, bool loop);

    int getTrackIndex() const { return _trackIndex; }
    const SkeletonAnimation& getAnimation() const { return *_animation; }
    const std::string& getAnimationName() const { return _animation->getName(); }
    float getDuration() const { return _animation->getDuration(); }
    // Seconds played since the entry became current, all loops included.
    float getTime() const { return _time; }
    bool getLoop() const { return _loop; }
    // Where in its animation the entry stands: a looping entry wraps as std::fmod wraps its
    // time, bit for bit; another stops at the end.
    float getAnimationTime() const;

private:
    friend class AnimationState;

    int _trackIndex;
    const SkeletonAnimation* _animation;
    bool _loop;
    float _time = 0;
    // The first update that advances the entry also raises the keys at time 0.
    bool _advanced = false;
    bool _completed = false;
    int _loopsDone = 0;
    // Of a looping entry: the loop its time stood in at its last update.
    double _timeLoop = 0;
    // Of a queued entry: the time of its predecessor at which it takes over.
    float _startAt = 0;
    // Of an entry added with a delay to an empty track: what is left of the delay.
    float _wait = 0;
};

}  // namespace engine
