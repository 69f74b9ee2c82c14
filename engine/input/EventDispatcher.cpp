/*
 * Delivers touches to registered listeners and remembers which of them claimed each finger. A
 * touch that begins is offered to the active listeners in priority order; those that accept are
 * stored in its record in _touches, and later moves, the end or a cancel go to them alone.
 * Handlers may add or remove listeners, or dispatch again, while they run. So lists are copied
 * with references held, records are looked up anew after a call, and activity is checked just
 * before each one. Claimers that become inactive are sent a cancel, and while the director fades
 * no touch handler is called by the dispatch methods.
 */
#include "input/EventDispatcher.h"

#include <chrono>

#include <algorithm>
#include <vector>

#include "base/Log.h"
#include "input/EventTouch.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace engine {

namespace {

using ListenersByNode = std::multimap<const Node*, EventListener*>;

bool firstByPriority(const EventListener* a, const EventListener* b) {
    return a->getFixedPriority() < b->getFixedPriority();
}

bool isFading() {
    Director* director = Director::getInstanceIfExists();
    return director && director->isFading();
}

Scene* runningScene() {
    Director* director = Director::getInstanceIfExists();
    return director ? director->getRunningScene() : nullptr;
}

// Nodes carrying listeners, in drawing order: children with z < 0, the node, the others.
void collectInDrawingOrder(Node* node, const ListenersByNode& byNode, std::vector<Node*>& out) {
    const Vector<Node*>& children = node->getChildren();
    size_t i = 0;
    // Relies on the children being sorted by z: the loop stops at the first one that is not
    // negative. With z of -1, 0 and 3 the order is -1, the node, 0, 3.
    for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i) {
        collectInDrawingOrder(children.at(i), byNode, out);
    }
    if (byNode.count(node) > 0) {
        out.push_back(node);
    }
    for (; i < children.size(); ++i) {
        collectInDrawingOrder(children.at(i), byNode, out);
    }
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    // Claims go first, so that removing the listeners below finds none and calls no cancel handler
    // during destruction.
    forgetTouchClaims();
    for (auto& entry : _touches) {
        // Gives back the reference taken in dispatchTouchBegan().
        entry.second.touch->release();
    }
    _touches.clear();
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) {
        log("event: scene-graph listener without a node refused");
        return;
    }
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    // Zero is what addListener() stores for scene-graph listeners, so it cannot serve as a fixed
    // priority.
    if (fixedPriority == 0) {
        log("event: fixed priority 0 refused, it belongs to the scene graph");
        return;
    }
    addListener(listener, nullptr, fixedPriority);
}

bool EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority) {
    if (!listener) {
        log("event: null listener refused");
        return false;
    }
    // A listener has room for one node and one priority, so it can be registered only once at a
    // time.
    if (listener->_registered) {
        log("event: listener already registered, refused");
        return false;
    }
    listener->_registered = true;
    listener->_node = node;
    listener->_fixedPriority = fixedPriority;
    listener->_pausedForTarget = false;
    listener->_registrationOrder = ++_registrationCounter;
    _listeners.pushBack(listener);
    return true;
}

void EventDispatcher::unregister(EventListener* listener) {
    listener->_registered = false;
    listener->_node = nullptr;
    for (auto& entry : _touches) {
        // Claims hold references too, so they are dropped along with the registration. The caller
        // must hold the listener, as the last reference may go here.
        entry.second.claimers.eraseObject(listener);
    }
    _listeners.eraseObject(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered || !_listeners.contains(listener)) {
        return;
    }
    ScopedRetain hold(listener);
    cancelClaimsOf(listener);
    // The cancel handler may itself have removed the listener, so the flag is checked again.
    if (listener->_registered) {
        unregister(listener);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) {
        return;
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
    // Collected first with references held, since each removal changes _listeners and may call a
    // cancel handler.
    Vector<EventListener*> owned;
    for (EventListener* listener : _listeners) {
        if (listener->_node == node) {
            owned.pushBack(listener);
        }
    }
    for (EventListener* listener : owned) {
        removeEventListener(listener);
    }
}

void EventDispatcher::removeAllEventListeners() {
    // Looks at the list afresh on every round, so listeners added by a cancel handler are removed
    // as well.
    while (!_listeners.empty()) {
        removeEventListener(_listeners.back());
    }
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    for (EventListener* listener : _listeners) {
        if (node && listener->_node == node) {
            listener->_pausedForTarget = true;
        }
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    for (EventListener* listener : _listeners) {
        if (node && listener->_node == node) {
            listener->_pausedForTarget = false;
        }
    }
}

bool EventDispatcher::isActive(const EventListener* listener) const {
    if (!listener->_registered || !listener->_enabled || listener->_pausedForTarget) {
        return false;
    }
    const Node* node = listener->_node;
    if (!node) {
        return true;
    }
    Scene* scene = runningScene();
    // A node's listener hears events only while its node is running, unpaused and part of the
    // running scene; a fixed-priority listener has no such condition.
    return scene && node->isRunning() && !node->isPaused() && node->getScene() == scene;
}

void EventDispatcher::appendSceneGraphListeners(Node* scene, const ListenersByNode& byNode,
                                                std::vector<EventListener*>& out) const {
    std::vector<Node*> drawn;
    collectInDrawingOrder(scene, byNode, drawn);
    // Backwards through drawing order, so what is drawn on top is asked first. Listeners of one
    // node stay in registration order, because a multimap keeps equal keys in insertion order.
    for (auto node = drawn.rbegin(); node != drawn.rend(); ++node) {
        auto range = byNode.equal_range(*node);
        for (auto it = range.first; it != range.second; ++it) {
            out.push_back(it->second);
        }
    }
}

// Negative fixed priorities come first, then the scene graph from top to bottom, then positive
// ones: with 5, -2, -7 and a node's listener the order is -7, -2, the node's, 5.
Vector<EventListener*> EventDispatcher::getActiveListeners(EventListener::Type type) const {
    std::vector<EventListener*> before;
    std::vector<EventListener*> after;
    ListenersByNode byNode;
    for (EventListener* listener : _listeners) {
        if (listener->_type != type || !isActive(listener)) {
            continue;
        }
        if (listener->_node) {
            byNode.emplace(listener->_node, listener);
        } else if (listener->_fixedPriority < 0) {
            before.push_back(listener);
        } else {
            after.push_back(listener);
        }
    }
    // _listeners is in registration order, so a stable sort keeps ties in that order.
    std::stable_sort(before.begin(), before.end(), firstByPriority);
    std::stable_sort(after.begin(), after.end(), firstByPriority);

    std::vector<EventListener*> ordered = before;
    if (!byNode.empty()) {
        // A node's listener passes isActive() only when there is a running scene, so the scene is
        // not null here.
        appendSceneGraphListeners(runningScene(), byNode, ordered);
    }
    ordered.insert(ordered.end(), after.begin(), after.end());

    // The result holds references, so a handler can remove any listener without freeing one still
    // to be visited.
    Vector<EventListener*> result;
    result.reserve(ordered.size());
    for (EventListener* listener : ordered) {
        result.pushBack(listener);
    }
    return result;
}

bool EventDispatcher::callHolding(EventListener* listener, Event& event, const std::function<bool()>& handler) {
    // Read before the call, since a handler that removes its listener clears _node. Both objects
    // are held until the handler has returned.
    Node* node = listener->_node;
    ScopedRetain holdListener(listener);
    ScopedRetain holdNode(node);
    event.setCurrentTarget(node);
    const bool result = handler();
    event.setCurrentTarget(nullptr);
    return result;
}

// Adds the time spent in a dispatch to _deliverySeconds. A handler may dispatch again, so the
// depth is counted and only the outermost delivery adds its time; nested ones are already part of
// it.
class EventDispatcher::TimedDelivery {
public:
    explicit TimedDelivery(EventDispatcher& dispatcher)
        : _dispatcher(dispatcher), _start(std::chrono::steady_clock::now()) {
        ++_dispatcher._deliveryDepth;
    }
    ~TimedDelivery() {
        if (--_dispatcher._deliveryDepth == 0) {
            _dispatcher._deliverySeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
        }
    }
    TimedDelivery(const TimedDelivery&) = delete;
    TimedDelivery& operator=(const TimedDelivery&) = delete;

private:
    EventDispatcher& _dispatcher;
    std::chrono::steady_clock::time_point _start;
};

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
    const TimedDelivery timed(*this);
    cancelLostClaims();
    if (_touches.count(id) > 0) {
        // The old touch is closed before the new one takes over its id, so its claimers do not
        // wait for an end that never comes.
        log("event: touch %d began again before it ended; its claimers get a cancel", id);
        endTouchWithCancel(id);
    }
    Touch* touch = Touch::create(id, location);
    touch->retain();
    // Recorded before any handler runs, and also during a fade, so later events of this finger
    // find a record even if nobody claims it.
    _touches[id].touch = touch;
    if (isFading()) {
        return;
    }

    Vector<EventListener*> order = getActiveListeners(EventListener::Type::TOUCH_ONE_BY_ONE);
    EventTouch event(EventTouch::EventCode::BEGAN, touch);
    for (EventListener* listener : order) {
        auto* touchListener = static_cast<TouchListener*>(listener);
        // A copy, since the handler may replace itself while it runs.
        auto began = touchListener->onTouchBegan;
        // An earlier handler in this loop may have removed, disabled or paused this listener since
        // the order was made.
        if (!isActive(listener) || !began) {
            continue;
        }
        const bool claimed = callHolding(listener, event, [&] { return began(touch, &event); });
        auto record = _touches.find(id);
        // The handler may have ended this touch or begun another under the same id. Comparing the
        // touch pointers tells the two apart, and the offer stops.
        if (record == _touches.end() || record->second.touch != touch) {
            return;
        }
        // A listener that accepted but was removed by its own handler gets no claim, as its
        // removal has already cleared its claims.
        if (!claimed || !listener->_registered) {
            continue;
        }
        record->second.claimers.pushBack(listener);
        // A swallowing listener keeps the touch from everyone after it in the order.
        if (touchListener->isSwallowTouches()) {
            return;
        }
    }
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) {
    const TimedDelivery timed(*this);
    cancelLostClaims();
    // Looked up only after cancelLostClaims(), whose handlers may change the records.
    auto record = _touches.find(id);
    if (record == _touches.end()) {
        log("event: move of touch %d that never began", id);
        return;
    }
    record->second.touch->moveTo(location);
    dispatchToClaimers(id, EventTouch::EventCode::MOVED);
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) {
    const TimedDelivery timed(*this);
    cancelLostClaims();
    auto record = _touches.find(id);
    if (record == _touches.end()) {
        log("event: end of touch %d that never began", id);
        return;
    }
    record->second.touch->moveTo(location);
    dispatchToClaimers(id, EventTouch::EventCode::ENDED);
}

void EventDispatcher::dispatchTouchCancelled(int id) {
    const TimedDelivery timed(*this);
    cancelLostClaims();
    if (_touches.find(id) == _touches.end()) {
        log("event: cancel of touch %d that never began", id);
        return;
    }
    dispatchToClaimers(id, EventTouch::EventCode::CANCELLED);
}

void EventDispatcher::dispatchToClaimers(int id, EventTouch::EventCode code) {
    TouchRecord& record = _touches[id];
    Touch* touch = record.touch;
    // The record may go while handlers run, so the touch and the claimers are held apart.
    touch->retain();
    // Empty during a fade: a move then reaches nobody, while an end or a cancel still removes the
    // record.
    Vector<EventListener*> claimers = isFading() ? Vector<EventListener*>() : record.claimers;
    if (code != EventTouch::EventCode::MOVED) {
        // The record goes before the handlers run, so one that begins a touch with this id starts
        // from a clean record. The retain above keeps the touch alive after the record's reference
        // is released.
        _touches.erase(id);
        touch->release();
    }

    EventTouch event(code, touch);
    for (EventListener* listener : claimers) {
        if (!isActive(listener)) {
            // An earlier claimer's handler made this one deaf: it lets go of the finger now.
            if (listener->_registered) {
                // The claim is dropped before the cancel is sent, so a nested dispatch does not
                // deliver this touch to the listener again.
                dropClaim(id, touch, listener);
                cancelClaim(listener, touch);
            }
            continue;
        }
        auto* touchListener = static_cast<TouchListener*>(listener);
        auto handler = code == EventTouch::EventCode::MOVED   ? touchListener->onTouchMoved
                       : code == EventTouch::EventCode::ENDED ? touchListener->onTouchEnded
                                                              : touchListener->onTouchCancelled;
        if (handler) {
            callHolding(listener, event, [&] {
                handler(touch, &event);
                return true;
            });
        }
        // The offer in dispatchTouchBegan() also stops at a swallowing listener, so such a claimer
        // is normally the last one here.
        if (touchListener->isSwallowTouches()) {
            break;
        }
    }
    touch->release();
}

void EventDispatcher::cancelLostClaims() {
    if (isFading()) {
        return;
    }
    // Collected first, since the cancel handlers may change the records.
    Vector<Touch*> touches;
    // Runs parallel to touches: entry i of both lists is one lost claim, and a touch appears once
    // for every claimer it lost.
    Vector<EventListener*> listeners;
    for (auto& entry : _touches) {
        Vector<EventListener*>& claimers = entry.second.claimers;
        for (size_t i = 0; i < claimers.size();) {
            if (isActive(claimers.at(i))) {
                ++i;
                continue;
            }
            touches.pushBack(entry.second.touch);
            listeners.pushBack(claimers.at(i));
            // The next claimer moves into position i, so the index stays put.
            claimers.erase(i);
        }
    }
    for (size_t i = 0; i < listeners.size(); ++i) {
        cancelClaim(listeners.at(i), touches.at(i));
    }
}

void EventDispatcher::cancelClaimsOf(EventListener* listener) {
    Vector<Touch*> claimed;
    for (auto& entry : _touches) {
        if (entry.second.claimers.contains(listener)) {
            claimed.pushBack(entry.second.touch);
            entry.second.claimers.eraseObject(listener);
        }
    }
    // A node in its destructor is not called back: the handlers belong to the object going away.
    const Node* node = listener->_node;
    // Ref deletes an object when its count reaches 0, so a count of 0 means the destructor is
    // running. Going on would also make callHolding() retain a released node, which Ref asserts
    // against.
    if (node && node->getReferenceCount() == 0) {
        return;
    }
    for (Touch* touch : claimed) {
        cancelClaim(listener, touch);
    }
}

void EventDispatcher::endTouchWithCancel(int id) {
    auto record = _touches.find(id);
    Touch* touch = record->second.touch;
    // A copy, because erasing the record destroys its claimer list. The id must have a record,
    // which the caller has checked.
    const Vector<EventListener*> claimers = record->second.claimers;
    ScopedRetain holdTouch(touch);
    _touches.erase(record);
    touch->release();
    for (EventListener* listener : claimers) {
        // The cancel handler of an earlier claimer may have removed this one.
        if (listener->_registered) {
            cancelClaim(listener, touch);
        }
    }
}

void EventDispatcher::dropClaim(int id, const Touch* touch, EventListener* listener) {
    auto record = _touches.find(id);
    // The id may by now belong to a newer touch, whose claims must stay.
    if (record != _touches.end() && record->second.touch == touch) {
        record->second.claimers.eraseObject(listener);
    }
}

void EventDispatcher::cancelClaim(EventListener* listener, Touch* touch) {
    // Copied, so the handler may replace itself while running.
    auto handler = static_cast<TouchListener*>(listener)->onTouchCancelled;
    if (!handler) {
        return;
    }
    ScopedRetain holdTouch(touch);
    EventTouch event(EventTouch::EventCode::CANCELLED, touch);
    callHolding(listener, event, [&] {
        handler(touch, &event);
        return true;
    });
}

void EventDispatcher::forgetTouchClaims() {
    for (auto& entry : _touches) {
        entry.second.claimers.clear();
    }
}

}  // namespace engine
