/*
 * Supplies a node and an interval action that report engine calls, the node through a trace it
 * borrows from the test and the action through a function it is given. A trace entry is the node's
 * name, a colon and the event, such as "n:tick", so one comparison checks both what ran and in
 * which order. Objects come from create already autoreleased: a test that keeps one outside the
 * scene has to retain it.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "actions/ActionInterval.h"
#include "scene/Node.h"

// Small nodes and actions that record what the engine does to them.
namespace scene_test {

using Trace = std::vector<std::string>;

class ProbeNode : public engine::Node {
public:
    // The trace and the death counter are borrowed and must outlive the node, since the destructor
    // still writes through deaths. Either may be null, which turns that record off.
    static ProbeNode* create(Trace* trace, const std::string& name, int* deaths = nullptr) {
        auto* node = new ProbeNode(trace, name, deaths);
        node->init();
        node->autorelease();
        return node;
    }
    ~ProbeNode() override {
        if (_deaths) {
            ++*_deaths;
        }
    }

    void onEnter() override {
        Node::onEnter();
        record("enter");
    }
    void onExit() override {
        Node::onExit();
        record("exit");
    }
    // The entry is written before the hook runs, and no member is read after it, so a hook may
    // remove the node from its parent.
    void update(float dt) override {
        record("update");
        if (onUpdate) {
            onUpdate(dt);
        }
    }
    void tick(float dt) {
        record("tick");
        ticks.push_back(dt);
        if (onTick) {
            onTick(dt);
        }
    }
    void other(float) { record("other"); }

    std::function<void(float)> onUpdate;
    std::function<void(float)> onTick;
    std::vector<float> ticks;

private:
    ProbeNode(Trace* trace, const std::string& name, int* deaths) : _trace(trace), _name(name), _deaths(deaths) {}
    void record(const std::string& what) {
        if (_trace) {
            _trace->push_back(_name + ":" + what);
        }
    }

    Trace* _trace;
    std::string _name;
    int* _deaths;
};

// Calls back at every update with the action's progress.
class ProbeAction : public engine::ActionInterval {
public:
    static ProbeAction* create(float duration, std::function<void(float)> onUpdate) {
        auto* action = new ProbeAction();
        if (!action->initWithDuration(duration)) {
            // Deleted directly, because the action has not been given to the autorelease pool yet.
            delete action;
            return nullptr;
        }
        action->_onUpdate = std::move(onUpdate);
        action->autorelease();
        return action;
    }
    void update(float t) override { _onUpdate(t); }
    // The copy gets its own function object, but anything the function captured by reference stays
    // shared with the original.
    ProbeAction* clone() const override { return create(_duration, _onUpdate); }
    ProbeAction* reverse() const override { return nullptr; }

private:
    std::function<void(float)> _onUpdate;
};

}  // namespace scene_test
