#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "base/Ref.h"
#include "base/Vec2.h"
#include "base/Vector.h"
#include "input/EventListener.h"
#include "input/EventTouch.h"

namespace engine {

class Event;
class Node;
class Touch;
class TouchListener;

// Holds every registered listener and delivers touches to them.
//
// The order of an event is fixed when it starts: fixed priorities below 0 (lowest first, ties
// by registration), then the listeners of the running scene's nodes, topmost first (the
// reverse of drawing order, invisible nodes included), then fixed priorities above 0. A
// listener is skipped while disabled or paused for its target, and while its node is paused,
// not running or outside the running scene.
//
// A claimer that can no longer hear its touch (its node paused, off the scene or gone from the
// tree, the listener disabled or removed) gets a cancel for it, at its removal or before the
// next touch event is dispatched, so that a listener keeping one finger at a time is never
// left waiting for an end that will not come.
class EventDispatcher : public Ref {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    // Each refuses, with a log line, a null or already registered listener.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // The priority must not be 0, which belongs to the scene graph.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    // The node's own listeners, and with recursive those of its whole subtree.
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);

    // The listeners of a type that would be called now, in dispatch order, held by the
    // returned list so that they survive the calls.
    Vector<EventListener*> getActiveListeners(EventListener::Type type) const;
    size_t getListenerCount() const { return _listeners.size(); }

    // Input entry, in design units with y up; the host and the test injector both come here.
    // Delivery is synchronous; nothing is delivered while the director fades between scenes.
    void dispatchTouchBegan(int id, const Vec2& location);
    void dispatchTouchMoved(int id, const Vec2& location);
    void dispatchTouchEnded(int id, const Vec2& location);
    void dispatchTouchCancelled(int id);
    // Fingers still down stay known, but no listener hears from them again.
    void forgetTouchClaims();
    // Seconds on the machine's steady clock spent delivering touches, so far: a frame's cost
    // takes in the touches delivered before it.
    double getDeliverySeconds() const { return _deliverySeconds; }
    size_t getActiveTouchCount() const { return _touches.size(); }

private:
    class TimedDelivery;
    struct TouchRecord {
        Touch* touch = nullptr;
        Vector<EventListener*> claimers;
    };

    bool addListener(EventListener* listener, Node* node, int fixedPriority);
    void unregister(EventListener* listener);
    bool isActive(const EventListener* listener) const;
    void appendSceneGraphListeners(Node* scene, const std::multimap<const Node*, EventListener*>& byNode,
                                   std::vector<EventListener*>& out) const;
    // Calls the handler with the listener and its node held, so that it may free either.
    bool callHolding(EventListener* listener, Event& event, const std::function<bool()>& handler);
    void dispatchToClaimers(int id, EventTouch::EventCode code);
    // Claims of listeners that became inactive since the last event end with a cancel.
    void cancelLostClaims();
    void cancelClaimsOf(EventListener* listener);
    // The touch is over for every claimer, as when its id lands again before it lifted.
    void endTouchWithCancel(int id);
    void dropClaim(int id, const Touch* touch, EventListener* listener);
    void cancelClaim(EventListener* listener, Touch* touch);

    Vector<EventListener*> _listeners;
    uint64_t _registrationCounter = 0;
    std::map<int, TouchRecord> _touches;
    double _deliverySeconds = 0;
    // Deliveries under way: one delivered from a listener's handler is timed with it.
    int _deliveryDepth = 0;
};

}  // namespace engine
