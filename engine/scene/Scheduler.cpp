/*
 * Calls node updates, timers and queued functions, pass by pass. Each timer sits in _timers, which
 * owns it and sets the firing order, and in _timersByTarget, which serves lookups; updates are
 * kept the same way. Unscheduling drops the lookup entry at once and marks the object dead, but
 * frees it only when no pass is running, so callbacks may schedule and unschedule freely. Targets
 * are held as raw pointers and must be unscheduled before they die, as Node's destructor does.
 */
#include "scene/Scheduler.h"

#include <algorithm>

#include "base/Log.h"
#include "scene/Node.h"

namespace engine {

// Matched by equality in fire, so this one value is not available as an ordinary repeat count.
const unsigned int Scheduler::REPEAT_FOREVER = std::numeric_limits<unsigned int>::max() - 1;

struct Scheduler::Timer {
    Ref* target = nullptr;
    // The target as a node, when it is one: its running and paused state gate the timer.
    Node* node = nullptr;
    SEL_SCHEDULE selector = nullptr;
    std::string key;
    SchedulerFunc callback;
    float interval = 0;
    float delay = 0;
    unsigned int repeat = 0;
    unsigned int fired = 0;
    float elapsed = 0;
    // The frame in which the timer was added; runTimers skips it during that frame.
    uint64_t armedFrame = 0;
    bool useDelay = false;
    bool dead = false;
};

// Frees dead entries that were still waiting for a compaction along with the live ones.
Scheduler::~Scheduler() {
    for (Timer* timer : _timers) {
        delete timer;
    }
    for (UpdateEntry* entry : _updates) {
        delete entry;
    }
}

void Scheduler::scheduleUpdate(Node* target) {
    // A second request for the same node is ignored, so update is not called twice a frame and the
    // node keeps its place in the order.
    if (!target || _updatesByTarget.count(target)) {
        return;
    }
    auto* entry = new UpdateEntry{target, false};
    _updates.push_back(entry);
    _updatesByTarget[target] = entry;
}

void Scheduler::unscheduleUpdate(Node* target) {
    auto it = _updatesByTarget.find(target);
    if (it == _updatesByTarget.end()) {
        return;
    }
    // The entry may be the one runUpdates is working on, so it is only marked here. Since the
    // lookup forgets it at once, the node can schedule itself again within the same update and
    // gets a new entry at the end.
    it->second->dead = true;
    _updatesByTarget.erase(it);
    _updatesDirty = true;
    if (!_runningUpdates) {
        compactUpdates();
    }
}

bool Scheduler::isUpdateScheduled(const Node* target) const { return _updatesByTarget.count(target) != 0; }

static float nonNegative(float value, const char* what) {
    if (value < 0) {
        log("scheduler: negative %s %f taken as 0", what, static_cast<double>(value));
        return 0;
    }
    return value;
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay) {
    if (!selector || !target) {
        log("scheduler: schedule without a selector or a target");
        return;
    }
    interval = nonNegative(interval, "interval");
    if (Timer* existing = findTimer(selector, std::string(), target)) {
        // Scheduling again only changes the interval; elapsed time, repeat count and delay stay. A
        // timer 0.8 s into an interval of 1 that is set to 0.5 fires on its next active pass.
        existing->interval = interval;
        return;
    }
    auto* timer = new Timer();
    timer->target = target;
    timer->selector = selector;
    timer->interval = interval;
    timer->repeat = repeat;
    timer->delay = nonNegative(delay, "delay");
    timer->useDelay = timer->delay > 0;
    addTimer(timer);
}

void Scheduler::schedule(const SchedulerFunc& callback, Ref* target, float interval, unsigned int repeat, float delay,
                         const std::string& key) {
    if (!callback || !target || key.empty()) {
        log("scheduler: schedule without a callback, a target or a key");
        return;
    }
    interval = nonNegative(interval, "interval");
    if (Timer* existing = findTimer(nullptr, key, target)) {
        // The new callback is not taken over either: replacing it means unscheduling the key
        // first.
        existing->interval = interval;
        return;
    }
    auto* timer = new Timer();
    timer->target = target;
    timer->key = key;
    timer->callback = callback;
    timer->interval = interval;
    timer->repeat = repeat;
    timer->delay = nonNegative(delay, "delay");
    timer->useDelay = timer->delay > 0;
    addTimer(timer);
}

void Scheduler::addTimer(Timer* timer) {
    // Cast once here, so that the passes need no cast per timer and frame.
    timer->node = dynamic_cast<Node*>(timer->target);
    timer->armedFrame = _frame;
    _timers.push_back(timer);
    _timersByTarget[timer->target].push_back(timer);
}

Scheduler::Timer* Scheduler::findTimer(SEL_SCHEDULE selector, const std::string& key, const Ref* target) const {
    auto it = _timersByTarget.find(target);
    if (it == _timersByTarget.end()) {
        return nullptr;
    }
    for (Timer* timer : it->second) {
        // A null selector asks for a key, and then timers with a selector are passed over, so the
        // two kinds cannot be mistaken for each other.
        if (selector ? timer->selector == selector : (!timer->selector && timer->key == key)) {
            return timer;
        }
    }
    return nullptr;
}

// Outside a pass the timer is deleted before this returns, so callers must not touch it
// afterwards. During a pass it stays valid until the pass ends, which fire depends on.
void Scheduler::killTimer(Timer* timer) {
    timer->dead = true;
    auto it = _timersByTarget.find(timer->target);
    if (it != _timersByTarget.end()) {
        auto& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), timer), list.end());
        if (list.empty()) {
            _timersByTarget.erase(it);
        }
    }
    _timersDirty = true;
    if (!_runningTimers) {
        compactTimers();
    }
}

void Scheduler::unschedule(SEL_SCHEDULE selector, const Ref* target) {
    if (Timer* timer = selector ? findTimer(selector, std::string(), target) : nullptr) {
        killTimer(timer);
    }
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    if (Timer* timer = findTimer(nullptr, key, target)) {
        killTimer(timer);
    }
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    return selector && findTimer(selector, std::string(), target) != nullptr;
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return findTimer(nullptr, key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    auto it = _timersByTarget.find(target);
    if (it != _timersByTarget.end()) {
        // A copy, because killTimer shrinks the list it came from and erases the map entry with
        // the last timer.
        std::vector<Timer*> timers = it->second;
        for (Timer* timer : timers) {
            killTimer(timer);
        }
    }
    // Also works when called from Node's destructor, where the object still counts as a Node.
    if (const Node* node = dynamic_cast<const Node*>(target)) {
        unscheduleUpdate(const_cast<Node*>(node));
    }
    _pausedTargets.erase(target);
}

void Scheduler::unscheduleAll() {
    std::vector<Timer*> timers = _timers;
    for (Timer* timer : timers) {
        // During a pass the list may hold timers that are dead but not yet freed; those have been
        // taken out of the lookup already.
        if (!timer->dead) {
            killTimer(timer);
        }
    }
    std::vector<UpdateEntry*> updates = _updates;
    for (UpdateEntry* entry : updates) {
        if (!entry->dead) {
            unscheduleUpdate(entry->target);
        }
    }
}

void Scheduler::pauseTarget(const Ref* target) { _pausedTargets.insert(target); }

void Scheduler::resumeTarget(const Ref* target) { _pausedTargets.erase(target); }

bool Scheduler::isTargetPaused(const Ref* target) const { return _pausedTargets.count(target) != 0; }

// A node answers by its own running and paused state; the paused set decides only for targets that
// are not nodes.
bool Scheduler::isActive(const Ref* target, const Node* node) const {
    if (node) {
        return node->isRunning() && !node->isPaused();
    }
    return !_pausedTargets.count(target);
}

// Just queues the function; it runs when runEngineThreadFunctions drains the queue.
void Scheduler::performFunctionInEngineThread(std::function<void()> fn) { _engineThreadFunctions.push(std::move(fn)); }

void Scheduler::runUpdates(float dt) {
    _runningUpdates = true;
    // Fixed before the loop, so updates scheduled during the pass start with the next one. Walking
    // by index stays valid when such an addition makes the vector reallocate.
    const size_t count = _updates.size();
    for (size_t i = 0; i < count; ++i) {
        UpdateEntry* entry = _updates[i];
        if (entry->dead || !isActive(entry->target, entry->target)) {
            continue;
        }
        Node* target = entry->target;
        // The update may drop the last reference to its own node; the hold puts off the
        // destruction until the call has returned.
        ScopedRetain hold(target);
        target->onScheduledUpdate(dt);
    }
    _runningUpdates = false;
    if (_updatesDirty) {
        compactUpdates();
    }
}

void Scheduler::runTimers(float dt) {
    _runningTimers = true;
    const size_t count = _timers.size();
    for (size_t i = 0; i < count; ++i) {
        Timer* timer = _timers[i];
        if (timer->dead || timer->armedFrame == _frame || !isActive(timer->target, timer->node)) {
            continue;
        }
        // Inactive timers never reach this, so their time stands still instead of piling up.
        timer->elapsed += dt;
        // A delay replaces the first interval and is not added to it: with delay 2 and interval
        // 0.5, calls come at about 2, 2.5 and 3 seconds.
        const float threshold = timer->useDelay ? timer->delay : timer->interval;
        if (timer->elapsed >= threshold) {
            fire(*timer);
        }
    }
    _runningTimers = false;
    if (_timersDirty) {
        compactTimers();
    }
}

void Scheduler::fire(Timer& timer) {
    const float sinceLast = timer.elapsed;
    // The overshoot is dropped and a timer fires at most once a pass: with interval 0.5 and frames
    // of 0.3 it fires every 0.6 s, and the callback is passed 0.6.
    timer.elapsed = 0;
    timer.useDelay = false;
    ++timer.fired;
    // The last call of a counted timer unschedules it first, so the callback may arm a
    // fresh one under the same selector or key.
    if (timer.repeat != REPEAT_FOREVER && timer.fired > timer.repeat) {
        killTimer(&timer);
    }
    Ref* target = timer.target;
    ScopedRetain hold(target);
    if (timer.selector) {
        (target->*timer.selector)(sinceLast);
    } else {
        SchedulerFunc callback = timer.callback;
        callback(sinceLast);
    }
}

void Scheduler::runEngineThreadFunctions() { _engineThreadFunctions.drain(); }

void Scheduler::compactTimers() {
    // Keeps the live timers in firing order. A plain remove would leave unspecified pointers at
    // the tail, while a partition keeps the dead ones there to be deleted.
    auto live = std::stable_partition(_timers.begin(), _timers.end(), [](Timer* t) { return !t->dead; });
    for (auto it = live; it != _timers.end(); ++it) {
        delete *it;
    }
    _timers.erase(live, _timers.end());
    _timersDirty = false;
}

// Must not run inside runUpdates, whose index and entry pointer it would invalidate.
void Scheduler::compactUpdates() {
    auto live = std::stable_partition(_updates.begin(), _updates.end(), [](UpdateEntry* e) { return !e->dead; });
    for (auto it = live; it != _updates.end(); ++it) {
        delete *it;
    }
    _updates.erase(live, _updates.end());
    _updatesDirty = false;
}

// Counts through the lookup, so dead timers awaiting compaction are left out.
size_t Scheduler::getTimerCount() const {
    size_t count = 0;
    for (const auto& entry : _timersByTarget) {
        count += entry.second.size();
    }
    return count;
}

}  // namespace engine
