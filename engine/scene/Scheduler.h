#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/FunctionQueue.h"
#include "base/Ref.h"

namespace engine {

class Node;

using SEL_SCHEDULE = void (Ref::*)(float);
using SchedulerFunc = std::function<void(float)>;

// Per-frame updates and timers, advanced only when the director steps a frame.
//
// A timer first fires when its elapsed time reaches its delay (or, without one, its
// interval), then every interval, repeat + 1 calls in all. It fires at most once a frame
// and is passed the time since its last firing. Nothing of a node that is not running or
// is paused advances; other targets can be paused explicitly.
class Scheduler : public Ref {
public:
    static const unsigned int REPEAT_FOREVER;

    Scheduler() = default;
    ~Scheduler() override;

    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    bool isUpdateScheduled(const Node* target) const;

    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay);
    void schedule(const SchedulerFunc& callback, Ref* target, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void unschedule(SEL_SCHEDULE selector, const Ref* target);
    void unschedule(const std::string& key, const Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    bool isScheduled(const std::string& key, const Ref* target) const;
    // Every timer and the update of the target.
    void unscheduleAllForTarget(const Ref* target);
    void unscheduleAll();

    // For targets that are not nodes; a node's own state decides for it.
    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Queues work for the engine thread from any thread; it runs in the frame's fifth phase.
    void performFunctionInEngineThread(std::function<void()> fn);

    // Frame phases, called by the director. A timer armed at any point of a frame, from
    // beginFrame() on, first advances in the next frame's timer phase.
    void beginFrame() { ++_frame; }
    void runUpdates(float dt);
    void runTimers(float dt);
    void runEngineThreadFunctions();

    size_t getTimerCount() const;

private:
    struct Timer;
    struct UpdateEntry {
        Node* target;
        bool dead;
    };

    Timer* findTimer(SEL_SCHEDULE selector, const std::string& key, const Ref* target) const;
    void addTimer(Timer* timer);
    void killTimer(Timer* timer);
    bool isActive(const Ref* target, const Node* node) const;
    void fire(Timer& timer);
    void compactTimers();
    void compactUpdates();

    std::vector<Timer*> _timers;
    std::unordered_map<const Ref*, std::vector<Timer*>> _timersByTarget;
    std::vector<UpdateEntry*> _updates;
    std::unordered_map<const Node*, UpdateEntry*> _updatesByTarget;
    std::unordered_set<const Ref*> _pausedTargets;
    FunctionQueue _engineThreadFunctions;
    uint64_t _frame = 0;
    bool _runningTimers = false;
    bool _runningUpdates = false;
    bool _timersDirty = false;
    bool _updatesDirty = false;
};

}  // namespace engine
