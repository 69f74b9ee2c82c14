#pragma once

namespace engine {

class Node;

// What a listener is called with. The dispatcher names the node of the listener being called
// as the current target (null for a fixed-priority listener).
class Event {
public:
    enum class Type { TOUCH, PHYSICS_CONTACT, CUSTOM };

    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;

    Type getType() const { return _type; }
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* target) { _currentTarget = target; }

private:
    Type _type;
    Node* _currentTarget = nullptr;
};

}  // namespace engine
