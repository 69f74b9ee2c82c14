#pragma once

#include <cstdint>

#include "base/Ref.h"

namespace engine {

class EventDispatcher;
class Node;

// Base of every listener the dispatcher calls. A listener belongs to at most one registration:
// either a node's (scene-graph priority, ordered by the tree) or a fixed priority.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, PHYSICS_CONTACT, CUSTOM };

    Type getType() const { return _type; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // The node of a scene-graph registration; null for a fixed priority or when unregistered.
    Node* getAssociatedNode() const { return _node; }
    // 0 for a scene-graph registration.
    int getFixedPriority() const { return _fixedPriority; }
    bool isRegistered() const { return _registered; }
    // Set by pause/resumeEventListenersForTarget, apart from the node's own pause.
    bool isPausedForTarget() const { return _pausedForTarget; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;

    Type _type;
    bool _enabled = true;
    bool _registered = false;
    bool _pausedForTarget = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    uint64_t _registrationOrder = 0;
};

}  // namespace engine
