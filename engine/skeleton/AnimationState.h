#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "skeleton/SkeletonEvent.h"
#include "skeleton/TrackEntry.h"

namespace engine {

class EventTimeline;
class Skeleton;
class SkeletonData;

// Plays animations on numbered tracks and poses a skeleton from them. Tracks are updated
// in index order; a higher track's keys override a lower one's, without blending.
//
// An entry stops being current, with its end listener called while it still is, when
// setAnimation replaces it (interrupt, end), when its queued successor takes over (interrupt,
// end, then the successor's start), when it finishes unlooped with nothing queued (end; the
// pose stays), or when its track is cleared (end). Discarded queued entries raise nothing.
//
// What a listener asks of the same state (setAnimation, addAnimation, clearing) waits until
// the transition or track update that called the listener is over, then happens in call
// order, so the listener's change has the last word.
class AnimationState {
public:
    using TrackCallback = std::function<void(int trackIndex)>;
    using CompleteCallback = std::function<void(int trackIndex, int loopCount)>;
    using EventCallback = std::function<void(int trackIndex, const SkeletonEvent& event)>;

    // `owner` is kept alive while listeners run, since one may release it.
    AnimationState(const SkeletonData& data, Skeleton& skeleton, Ref& owner);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;
    ~AnimationState();

    // Null, with a log line and nothing changed, for an unknown animation or a negative track.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // Queues after the track's last entry. A delay > 0 counts from that entry's start; one
    // <= 0 from the end of its current loop (or of the animation when it does not loop), less
    // the mix between the two, plus the delay, and never before that entry's present time.
    // On an empty track the entry starts at once and plays after the delay.
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();
    TrackEntry* getCurrent(int track) const;

    // Unknown animation names are ignored.
    void setMix(const std::string& from, const std::string& to, float duration);
    void setDefaultMix(float duration) { _defaultMix = duration; }
    float getMix(const std::string& from, const std::string& to) const;

    void setStartListener(TrackCallback listener) { _onStart = std::move(listener); }
    void setInterruptListener(TrackCallback listener) { _onInterrupt = std::move(listener); }
    void setEndListener(TrackCallback listener) { _onEnd = std::move(listener); }
    void setCompleteListener(CompleteCallback listener) { _onComplete = std::move(listener); }
    void setEventListener(EventCallback listener) { _onEvent = std::move(listener); }

    // Each track's current entry plays on by delta: event keys it passes fire (also those of
    // every loop, and those at time 0 in its first update), complete fires at each loop end
    // (once if it does not loop), then its successor may take over. A delta <= 0 advances
    // nothing and raises nothing. The skeleton is posed afterwards. Called from a listener,
    // it only poses the skeleton.
    void update(float delta);
    // Sets the keyed values of the current entries at their times and the world transform.
    void applyPose();

private:
    struct ReleaseEntry {
        void operator()(TrackEntry* entry) const { entry->release(); }
    };
    using EntryRef = std::unique_ptr<TrackEntry, ReleaseEntry>;

    struct Track {
        int index;
        EntryRef current;
        std::deque<EntryRef> queue;
    };

    struct Command {
        enum class Kind { SET, ADD, CLEAR_TRACK, CLEAR_ALL };
        Kind kind;
        int track;
        EntryRef entry;
        float delay;
    };

    // Where the track of that index stands in the order, or would stand.
    size_t positionOf(int index) const;
    Track* findTrack(int index);
    // Made, in its place in the order, when missing.
    Track& trackAt(int index);
    EntryRef makeEntry(int track, const std::string& name, bool loop);
    void submit(Command command);
    void runPending();
    void perform(Command& command);
    void set(int index, EntryRef entry);
    void add(int index, EntryRef entry, float delay);
    void clear(int index, Track& track);
    float startTime(const TrackEntry& previous, const TrackEntry& next, float delay) const;

    void advance(int index, Track& track, float delta);
    void raiseKeys(int index, TrackEntry& entry, float last, bool first);
    void raiseEvents(int index, const EventTimeline& events, float after, float upTo, bool inclusive);
    void complete(int index, int loopCount);
    void takeOver(int index, Track& track);
    void supersede(int index, Track& track, float leftover);
    void finish(int index, Track& track);
    void poseEntry(const TrackEntry& entry);

    void fire(const TrackCallback& listener, int index);

    const SkeletonData& _data;
    Skeleton& _skeleton;
    Ref& _owner;
    // In index order; a track once made stays. A vector, since every frame walks it.
    std::vector<Track> _tracks;
    std::deque<Command> _pending;
    // True while a transition or update runs; listener requests then wait in _pending.
    bool _busy = false;
    std::map<std::pair<std::string, std::string>, float> _mixes;
    float _defaultMix = 0;
    TrackCallback _onStart;
    TrackCallback _onInterrupt;
    TrackCallback _onEnd;
    CompleteCallback _onComplete;
    EventCallback _onEvent;
};

}  // namespace engine
