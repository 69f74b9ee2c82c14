/*
 * Plays queued animations on tracks, raises listeners as they progress and writes the result to a
 * skeleton. Requests to set, add or clear go through submit() as commands in _pending, which run
 * at once when the state is idle and otherwise wait for the running transition or track update.
 * Since a listener's requests only queue, references into _tracks stay valid while it runs.
 * update() advances each track, raises events and completions, hands over to a successor, drains
 * _pending before the next track, and poses the skeleton last.
 */
#include "skeleton/AnimationState.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/Log.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"

namespace engine {

namespace {

// A stalled frame that spans more loops than this reports only the latest of them.
constexpr double kMaxLoopsPerUpdate = 64;

}  // namespace

// Only references are kept and nothing is retained here, so data, skeleton and owner must outlive
// this object.
AnimationState::AnimationState(const SkeletonData& data, Skeleton& skeleton, Ref& owner)
    : _data(data), _skeleton(skeleton), _owner(owner) {}

AnimationState::~AnimationState() = default;

TrackEntry* AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    EntryRef entry = makeEntry(track, name, loop);
    // Taken before the entry moves into the command. A start listener's own request may already
    // have replaced the entry when submit() returns.
    TrackEntry* result = entry.get();
    if (entry) {
        submit(Command{Command::Kind::SET, track, std::move(entry), 0});
    }
    return result;
}

TrackEntry* AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    EntryRef entry = makeEntry(track, name, loop);
    TrackEntry* result = entry.get();
    if (entry) {
        submit(Command{Command::Kind::ADD, track, std::move(entry), delay});
    }
    return result;
}

void AnimationState::clearTrack(int track) { submit(Command{Command::Kind::CLEAR_TRACK, track, nullptr, 0}); }

void AnimationState::clearTracks() { submit(Command{Command::Kind::CLEAR_ALL, 0, nullptr, 0}); }

// A binary search, which relies on _tracks staying sorted by index.
size_t AnimationState::positionOf(int index) const {
    auto it = std::lower_bound(_tracks.begin(), _tracks.end(), index,
                               [](const Track& track, int wanted) { return track.index < wanted; });
    return static_cast<size_t>(it - _tracks.begin());
}

AnimationState::Track* AnimationState::findTrack(int index) {
    const size_t at = positionOf(index);
    return at < _tracks.size() && _tracks[at].index == index ? &_tracks[at] : nullptr;
}

AnimationState::Track& AnimationState::trackAt(int index) {
    const size_t at = positionOf(index);
    if (at == _tracks.size() || _tracks[at].index != index) {
        // Inserting at the searched position keeps the order, but may move the other tracks, so
        // earlier Track references and pointers are invalid afterwards.
        _tracks.insert(_tracks.begin() + static_cast<std::ptrdiff_t>(at), Track{index, nullptr, {}});
    }
    return _tracks[at];
}

TrackEntry* AnimationState::getCurrent(int track) const {
    const size_t at = positionOf(track);
    return at < _tracks.size() && _tracks[at].index == track ? _tracks[at].current.get() : nullptr;
}

// The pair is directed: a mix from one animation to another says nothing about the way back. The
// duration only shifts start times in startTime(); nothing is blended.
void AnimationState::setMix(const std::string& from, const std::string& to, float duration) {
    if (_data.findAnimation(from) && _data.findAnimation(to)) {
        _mixes[{from, to}] = duration;
    }
}

float AnimationState::getMix(const std::string& from, const std::string& to) const {
    auto it = _mixes.find({from, to});
    return it == _mixes.end() ? _defaultMix : it->second;
}

AnimationState::EntryRef AnimationState::makeEntry(int track, const std::string& name, bool loop) {
    if (track < 0) {
        log("skeleton: no track %d for animation %s", track, name.c_str());
        return nullptr;
    }
    const SkeletonAnimation* animation = _data.findAnimation(name);
    if (!animation) {
        log("skeleton: unknown animation %s", name.c_str());
        return nullptr;
    }
    auto* entry = new TrackEntry(track, *animation, loop);
    // The pool's reference keeps the returned entry valid to the frame's end, even when a
    // listener replaces it before the caller looks at it.
    entry->autorelease();
    // This second reference belongs to the EntryRef, whose deleter releases it.
    entry->retain();
    return EntryRef(entry);
}

void AnimationState::submit(Command command) {
    _pending.push_back(std::move(command));
    if (_busy) {
        return;
    }
    // Declared before the flag is touched, so it is destroyed after _busy is reset. Otherwise a
    // listener dropping the owner's last reference could take this object away in mid-call.
    ScopedRetain owner(&_owner);
    _busy = true;
    runPending();
    _busy = false;
}

void AnimationState::runPending() {
    while (!_pending.empty()) {
        Command command = std::move(_pending.front());
        _pending.pop_front();
        perform(command);
    }
}

void AnimationState::perform(Command& command) {
    switch (command.kind) {
        case Command::Kind::SET:
            set(command.track, std::move(command.entry));
            break;
        case Command::Kind::ADD:
            add(command.track, std::move(command.entry), command.delay);
            break;
        case Command::Kind::CLEAR_TRACK: {
            // Clearing a track that was never made does not create it.
            if (Track* track = findTrack(command.track)) {
                clear(track->index, *track);
            }
            break;
        }
        case Command::Kind::CLEAR_ALL:
            for (Track& track : _tracks) {
                clear(track.index, track);
            }
            break;
    }
}

void AnimationState::set(int index, EntryRef entry) {
    Track& track = trackAt(index);
    // Both listeners still see the old entry as current; it is replaced only after they return.
    if (track.current) {
        fire(_onInterrupt, index);
        fire(_onEnd, index);
    }
    track.queue.clear();
    track.current = std::move(entry);
    fire(_onStart, index);
}

void AnimationState::add(int index, EntryRef entry, float delay) {
    Track& track = trackAt(index);
    if (!track.current) {
        // The start listener fires now even if the entry has to wait; applyPose() leaves it out
        // until the wait is used up.
        entry->_wait = std::max(delay, 0.0f);
        track.current = std::move(entry);
        fire(_onStart, index);
        return;
    }
    const TrackEntry& previous = track.queue.empty() ? *track.current : *track.queue.back();
    entry->_startAt = startTime(previous, *entry, delay);
    track.queue.push_back(std::move(entry));
}

void AnimationState::clear(int index, Track& track) {
    // Without a current entry the queue is empty too: add() fills current first, and finish() runs
    // only when nothing is queued.
    if (!track.current) {
        return;
    }
    fire(_onEnd, index);
    track.queue.clear();
    track.current.reset();
}

// Gives a start on the previous entry's own clock. For a looping entry of duration 2 at time 3,
// the current loop ends at 2 * (1 + 1) = 4; with a mix of 0.5 and delay 0 the successor starts at
// 3.5. At time 3.8 that moment has passed, so 3.8 is returned.
float AnimationState::startTime(const TrackEntry& previous, const TrackEntry& next, float delay) const {
    if (delay > 0) {
        return delay;
    }
    const float duration = previous.getDuration();
    float end = duration;
    if (previous.getLoop() && duration > 0) {
        end = duration * (std::floor(previous._time / duration) + 1);
    }
    const float mix = getMix(previous.getAnimationName(), next.getAnimationName());
    return std::max(end - mix + delay, previous._time);
}

void AnimationState::update(float delta) {
    if (_busy) {
        applyPose();
        return;
    }
    ScopedRetain owner(&_owner);
    _busy = true;
    if (delta > 0) {
        for (size_t i = 0; i < _tracks.size(); ++i) {
            const int index = _tracks[i].index;
            const size_t tracks = _tracks.size();
            advance(index, _tracks[i], delta);
            runPending();
            // What the listeners asked may have made tracks before this one; those made after it
            // are played in this update too.
            if (_tracks.size() != tracks) {
                // With tracks 1 and 5, a listener of track 5 that makes track 3 moves 5 from
                // position 1 to 2. Without this the next step would advance track 5 twice.
                i = positionOf(index);
            }
        }
    }
    applyPose();
    _busy = false;
}

void AnimationState::applyPose() {
    for (const Track& track : _tracks) {
        const TrackEntry* entry = track.current.get();
        // Tracks with no current entry, or one still waiting, leave the skeleton's values as they
        // are.
        if (entry && entry->_wait <= 0) {
            entry->getAnimation().apply(_skeleton, entry->getAnimationTime());
        }
    }
    _skeleton.updateWorldTransform();
}

void AnimationState::advance(int index, Track& track, float delta) {
    TrackEntry* entry = track.current.get();
    if (!entry) {
        return;
    }
    if (entry->_wait > 0) {
        entry->_wait -= delta;
        if (entry->_wait > 0) {
            return;
        }
        // The part of delta beyond the wait is played: a wait of 0.1 and a delta of 0.25 leave
        // 0.15.
        delta = -entry->_wait;
        entry->_wait = 0;
    }
    const float last = entry->_time;
    const bool first = !entry->_advanced;
    entry->_time += delta;
    entry->_advanced = true;
    raiseKeys(index, *entry, last, first);
    takeOver(index, track);
}

void AnimationState::raiseKeys(int index, TrackEntry& entry, float last, bool first) {
    const EventTimeline& events = entry.getAnimation().getEventTimeline();
    const float duration = entry.getDuration();
    if (!entry._loop) {
        // An entry that took over starts with leftover time but has raised nothing yet, so its
        // first update begins at 0 instead of last. With 0.05 left over and a delta of 0.1, keys
        // from 0 to 0.15 are raised.
        raiseEvents(index, events, first ? 0 : last, entry._time, first);
        // The flag limits this to once, as a finished entry stays current and keeps advancing
        // while a successor is queued for later.
        if (!entry._completed && entry._time >= duration) {
            entry._completed = true;
            complete(index, ++entry._loopsDone);
        }
        return;
    }
    if (duration <= 0) {
        // Each update of a looping animation without length is a loop of its own.
        raiseEvents(index, events, 0, 0, true);
        complete(index, ++entry._loopsDone);
        return;
    }
    // Only an update moves an advanced entry's time, so the loop it counted for its time last is
    // the loop this one starts in.
    const double firstLoop = first ? 0 : entry._timeLoop;
    const double lastLoop = std::floor(entry._time / duration);
    entry._timeLoop = lastLoop;
    // Each pass covers one loop's share of the time. With duration 1, going from 0.75 to 2.25
    // raises 0.75 to 1 and completes loop 1, raises 0 to 1 and completes loop 2, then raises 0 to
    // 0.25.
    for (double loop = std::max(firstLoop, lastLoop - kMaxLoopsPerUpdate); loop <= lastLoop; ++loop) {
        const bool fromStart = first || loop > firstLoop;
        const float loopStart = static_cast<float>(loop * duration);
        const float upTo = loop < lastLoop ? duration : entry._time - loopStart;
        raiseEvents(index, events, fromStart ? 0 : last - loopStart, upTo, fromStart);
        if (loop < lastLoop) {
            // Loops count from 0 here and from 1 for the listener. The clamp comes before the
            // cast, since converting a double beyond int's range is undefined.
            complete(index, static_cast<int>(std::min(loop + 1, double(INT_MAX))));
        }
    }
}

void AnimationState::complete(int index, int loopCount) {
    if (_onComplete) {
        CompleteCallback call = _onComplete;
        call(index, loopCount);
    }
}

void AnimationState::raiseEvents(int index, const EventTimeline& events, float after, float upTo, bool inclusive) {
    if (!_onEvent) {
        return;
    }
    events.forEachBetween(after, upTo, inclusive, [&](const SkeletonEvent& event) {
        // Checked again for each event, because a listener may remove itself during the walk.
        if (_onEvent) {
            EventCallback call = _onEvent;
            call(index, event);
        }
    });
}

// At most one handover happens per track and update; the successor first advances in the next one.
// While something is queued, a completed entry stays current until the successor's start time.
void AnimationState::takeOver(int index, Track& track) {
    const TrackEntry& entry = *track.current;
    if (!track.queue.empty()) {
        const float startAt = track.queue.front()->_startAt;
        if (entry._time >= startAt) {
            supersede(index, track, entry._time - startAt);
        }
        return;
    }
    if (!entry._loop && entry._completed) {
        finish(index, track);
    }
}

void AnimationState::supersede(int index, Track& track, float leftover) {
    // Posed before the listeners run, so they see the time reached. applyPose() will not apply
    // this entry again, and values the successor does not key stay as left here.
    poseEntry(*track.current);
    fire(_onInterrupt, index);
    fire(_onEnd, index);
    EntryRef ended = std::move(track.current);
    track.current = std::move(track.queue.front());
    track.queue.pop_front();
    // Time past the planned start carries over: a start at 1.5 reached at 1.6 begins the successor
    // at 0.1.
    track.current->_time = leftover;
    fire(_onStart, index);
}

void AnimationState::finish(int index, Track& track) {
    // The last chance to write the final pose, since the track has no current entry afterwards.
    poseEntry(*track.current);
    fire(_onEnd, index);
    track.current.reset();
}

void AnimationState::poseEntry(const TrackEntry& entry) {
    entry.getAnimation().apply(_skeleton, entry.getAnimationTime());
    _skeleton.updateWorldTransform();
}

void AnimationState::fire(const TrackCallback& listener, int index) {
    if (listener) {
        // A copy, since the listener may install another in its place.
        TrackCallback call = listener;
        call(index);
    }
}

}  // namespace engine
