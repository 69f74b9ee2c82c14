#pragma once

#include "input/Event.h"

namespace engine {

class PhysicsShape;

// A touching pair of shapes, from the step where they first meet until they separate. Contact
// listeners get the same object at every callback of the pair.
class PhysicsContact : public Event {
public:
    PhysicsContact(PhysicsShape* shapeA, PhysicsShape* shapeB);

    PhysicsShape* getShapeA() const { return _shapeA; }
    PhysicsShape* getShapeB() const { return _shapeB; }
    // Whether the pair's masks ask for contact callbacks.
    bool isNotificationEnabled() const { return _notificationEnabled; }

private:
    friend class PhysicsWorld;

    PhysicsShape* _shapeA;
    PhysicsShape* _shapeB;
    bool _notificationEnabled = false;
};

}  // namespace engine
