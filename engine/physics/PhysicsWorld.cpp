/*
 * Runs the chipmunk space of one scene and keeps nodes and bodies in agreement. A step moves
 * bodies to nodes that have moved, simulates, applies the body changes deferred meanwhile, and
 * writes dynamic bodies back to their nodes. Transform stamps tell which cached placements still
 * hold, so a static group whose chain has not moved is skipped. Chipmunk's callbacks arrive
 * through a single handler, keep one contact object per arbiter and pass it to the active
 * listeners. Membership changes set the body's _world first and touch the space only while it is
 * unlocked.
 */
#include "physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>

#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "input/EventListener.h"
#include "physics/PhysicsContactListener.h"
#include "physics/PhysicsContactPreSolve.h"
#include "physics/PhysicsShape.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace engine {

namespace {

// Both directions must match. With categories 1 and 2, maskB 3 and maskA 2 meet (1 & 3 = 1, 2 & 2
// = 2); with maskA 1 the second test is 0 and the pair fails.
bool masksMeet(int categoryA, int maskB, int categoryB, int maskA) {
    return (categoryA & maskB) != 0 && (categoryB & maskA) != 0;
}

PhysicsShape* shapeOf(const cpShape* shape) { return static_cast<PhysicsShape*>(cpShapeGetUserData(shape)); }

// Tested again just before each call, because the listener list is a snapshot and an earlier
// handler may have unregistered, disabled or paused a later listener. Without a node only the
// listener's own flags count.
bool isStillActive(const EventListener* listener) {
    if (!listener->isRegistered() || !listener->isEnabled() || listener->isPausedForTarget()) {
        return false;
    }
    const Node* node = listener->getAssociatedNode();
    return !node || (node->isRunning() && !node->isPaused());
}

}  // namespace

// Chipmunk's C callbacks, forwarded to the world they were registered for.
struct PhysicsWorldCallbacks {
    static cpBool begin(cpArbiter* arbiter, cpSpace*, cpDataPointer world) {
        return static_cast<PhysicsWorld*>(world)->contactBegin(arbiter);
    }
    static cpBool preSolve(cpArbiter* arbiter, cpSpace*, cpDataPointer world) {
        return static_cast<PhysicsWorld*>(world)->contactPreSolve(arbiter);
    }
    static void postSolve(cpArbiter* arbiter, cpSpace*, cpDataPointer world) {
        static_cast<PhysicsWorld*>(world)->contactPostSolve(arbiter);
    }
    static void separate(cpArbiter* arbiter, cpSpace*, cpDataPointer world) {
        static_cast<PhysicsWorld*>(world)->contactSeparate(arbiter);
    }
};

PhysicsWorld::PhysicsWorld(Scene* scene) : _scene(scene), _space(cpSpaceNew()) {
    cpSpaceSetUserData(_space, this);
    setGravity(kDefaultGravity);
    // One handler for every pair: the masks are tested here rather than by chipmunk's shape
    // filters, because a pair may be reported without colliding.
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(_space);
    handler->beginFunc = PhysicsWorldCallbacks::begin;
    handler->preSolveFunc = PhysicsWorldCallbacks::preSolve;
    handler->postSolveFunc = PhysicsWorldCallbacks::postSolve;
    handler->separateFunc = PhysicsWorldCallbacks::separate;
    handler->userData = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Set first: taking shapes out raises separate callbacks, and this flag keeps them from
    // reaching listeners while the world comes down.
    _destroying = true;
    // erase() shrinks _bodies, which ends the loop. Bodies and shapes have to be out before
    // cpSpaceFree, which does not remove or free them.
    while (!_bodies.empty()) {
        PhysicsBody* body = _bodies.back();
        body->_world = nullptr;
        erase(body);
    }
    _deferredBodies.clear();
    _deferredNodes.clear();
    _contacts.clear();
    cpSpaceFree(_space);
    if (_root) {
        _root->release();
    }
}

void PhysicsWorld::setGravity(const Vec2& gravity) { cpSpaceSetGravity(_space, cpv(gravity.x, gravity.y)); }

Vec2 PhysicsWorld::getGravity() const {
    const cpVect gravity = cpSpaceGetGravity(_space);
    return Vec2(static_cast<float>(gravity.x), static_cast<float>(gravity.y));
}

bool PhysicsWorld::isLocked() const { return cpSpaceIsLocked(_space); }

void PhysicsWorld::step(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(dt > 0)) {
        return;
    }
    if (isLocked()) {
        log("physics: step refused inside a contact callback");
        return;
    }
    followNodes();
    _inStep = true;
    cpSpaceStep(_space, dt);
    _inStep = false;
    // The cached listeners serve this step only. They go before the flush, whose separate
    // callbacks fetch a current list because _inStep is already false.
    _stepListeners.clear();
    _stepListenersFetched = false;
    flushDeferred();
    writeBackToNodes();
}

void PhysicsWorld::setRoot(Node* root) {
    if (root == _scene) {
        root = nullptr;
    }
    if (root == _root) {
        return;
    }
    // Retained before the old root is released, which might hold the last reference to the new
    // one.
    if (root) {
        root->retain();
    }
    if (_root) {
        _root->release();
    }
    _root = root;
    _sceneInRoot.valid = false;
    for (PhysicsBody* body : _bodies) {
        body->_placement.valid = false;
        body->placeAtNode();
    }
}

Node* PhysicsWorld::getRoot() const { return _root ? _root : _scene; }

bool PhysicsWorld::isCurrent(const PhysicsPlacement& placement, const Node* node) {
    return placement.valid && placement.parent == node->getParent() &&
           isChainCurrent(node->getParent(), placement.stamp);
}

// Climbs from the parent to the root, or to the topmost node, whose own transform does not count.
// A parent outside the root also depends on sceneInRoot(), which takes a new stamp when
// recomputed: for a placement from stamp 45, a root move at 46 lifts the scene's stamp to at least
// 46, so the placement is stale.
bool PhysicsWorld::isChainCurrent(const Node* parent, uint64_t stamp) {
    const Node* ancestor = parent;
    for (; ancestor && ancestor != _root && ancestor->getParent(); ancestor = ancestor->getParent()) {
        if (ancestor->getTransformStamp() > stamp) {
            return false;
        }
    }
    const bool outsideRoot = _root && ancestor != _root;
    return !outsideRoot || sceneInRoot().stamp <= stamp;
}

// Starts at the parent, so the node's own transform is left out, and appends each ancestor's
// transform up to the root. Outside the root the scene's place is appended last: ancestors turned
// by 10 and a scene rotation of -30 give -20.
PhysicsPlacement PhysicsWorld::placementOf(const Node* node) {
    PhysicsPlacement placement;
    placement.parent = node->getParent();
    const Node* ancestor = node->getParent();
    for (; ancestor && ancestor != _root && ancestor->getParent(); ancestor = ancestor->getParent()) {
        placement.toSpace = placement.toSpace.concat(ancestor->getNodeToParentTransform());
        placement.rotation += ancestor->getRotation();
    }
    if (_root && ancestor != _root) {
        const PhysicsPlacement& scene = sceneInRoot();
        placement.toSpace = placement.toSpace.concat(scene.toSpace);
        placement.rotation += scene.rotation;
    }
    placement.fromSpace = placement.toSpace.invert();
    // Read after sceneInRoot(), so this stamp is not below the scene's and the new placement
    // passes isChainCurrent().
    placement.stamp = Node::getLatestTransformStamp();
    placement.valid = true;
    return placement;
}

const PhysicsPlacement& PhysicsWorld::sceneInRoot() {
    bool current = _sceneInRoot.valid;
    const Node* top = _root ? _root : _scene;
    for (;; top = top->getParent()) {
        current = current && top->getTransformStamp() <= _sceneInRoot.stamp;
        if (!top->getParent()) {
            break;
        }
    }
    if (current) {
        return _sceneInRoot;
    }
    // The root's own transform counts: the scene is seen from inside the root.
    AffineTransform rootToScene;
    float rootRotation = 0;
    // With the root outside the scene's tree the transforms stay identity, so scene space is used
    // as it is. Otherwise the root and its ancestors below the scene add up: rotations 20 and 10
    // give 30, stored negated as -30.
    if (_root && top == _scene) {
        for (const Node* node = _root; node->getParent(); node = node->getParent()) {
            rootToScene = rootToScene.concat(node->getNodeToParentTransform());
            rootRotation += node->getRotation();
        }
    }
    _sceneInRoot.toSpace = rootToScene.invert();
    _sceneInRoot.fromSpace = rootToScene;
    _sceneInRoot.rotation = -rootRotation;
    _sceneInRoot.stamp = Node::getLatestTransformStamp();
    _sceneInRoot.valid = true;
    return _sceneInRoot;
}

void PhysicsWorld::followNodes() {
    for (PhysicsBody* body : _dynamicBodies) {
        body->followNode();
    }
    followMovedStaticGroups();
}

void PhysicsWorld::followMovedStaticGroups() {
    for (auto& [parent, group] : _staticGroups) {
        if (isChainCurrent(parent, group.stamp)) {
            continue;
        }
        for (PhysicsBody* body : group.bodies) {
            body->followNode();
        }
        group.stamp = Node::getLatestTransformStamp();
    }
}

void PhysicsWorld::writeBackToNodes() {
    // Nodes may react to their moves, so walk a held copy.
    const Vector<PhysicsBody*> bodies = _dynamicBodies;
    for (PhysicsBody* body : bodies) {
        if (body->_world == this) {
            body->writeBackToNode();
        }
    }
}

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (body->_world == this) {
        return;
    }
    if (body->_world) {
        body->_world->removeBody(body);
    }
    body->_world = this;
    updateOrDefer(body, body->getNode());
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (body->_world != this) {
        return;
    }
    body->_world = nullptr;
    updateOrDefer(body, body->getNode());
}

void PhysicsWorld::updateOrDefer(PhysicsBody* body, Node* keepAlive) {
    if (isLocked()) {
        _deferredBodies.pushBack(body);
        if (keepAlive) {
            _deferredNodes.pushBack(keepAlive);
        }
        return;
    }
    // Erasing runs separate callbacks, which may defer further changes; they are applied right
    // after, as no step's end need follow.
    update(body);
    flushDeferred();
}

void PhysicsWorld::update(PhysicsBody* body) {
    ScopedRetain hold(body);
    // Compares the wish with the fact, so repeats change nothing in the space: a body added and
    // removed in one callback is queued twice, and both updates find it neither wanted nor inside.
    const bool wanted = body->_world == this;
    const bool inside = cpBodyGetSpace(body->_body) == _space;
    if (wanted && !inside) {
        insert(body);
    } else if (!wanted && inside) {
        erase(body);
    }
    body->applyDeferredChanges();
}

void PhysicsWorld::insert(PhysicsBody* body) {
    // A body can still be in another space when that world was locked and deferred the removal.
    // Clearing _world records that this world did not take it.
    if (cpBodyGetSpace(body->_body)) {
        log("physics: a body cannot be in two worlds at once");
        body->_world = nullptr;
        return;
    }
    // A cached placement may belong to another world or root. Placing comes before file(), which
    // takes the group's stamp from it.
    body->_placement.valid = false;
    body->placeAtNode();
    _bodies.pushBack(body);
    file(body);
    cpSpaceAddBody(_space, body->_body);
    for (PhysicsShape* shape : body->getShapes()) {
        cpSpaceAddShape(_space, shape->getChipmunkShape());
    }
}

void PhysicsWorld::erase(PhysicsBody* body) {
    // Removing a shape ends its contacts, whose separate callbacks run here.
    for (PhysicsShape* shape : body->getShapes()) {
        cpSpaceRemoveShape(_space, shape->getChipmunkShape());
    }
    cpSpaceRemoveBody(_space, body->_body);
    unfile(body);
    // _bodies lets go last, since its reference may be the final one.
    _bodies.eraseObject(body);
}

void PhysicsWorld::file(PhysicsBody* body) {
    body->_filedDynamic = cpBodyGetType(body->_body) == CP_BODY_TYPE_DYNAMIC;
    if (body->_filedDynamic) {
        _dynamicBodies.pushBack(body);
        return;
    }
    // The parent is recorded because unfile() has to find this group even after the node has
    // changed parents.
    body->_filedParent = body->_node ? body->_node->getParent() : nullptr;
    auto [entry, created] = _staticGroups.try_emplace(body->_filedParent);
    StaticGroup& group = entry->second;
    // The group vouches for no more than its newest member's placement does.
    const uint64_t placed = body->_placement.valid ? body->_placement.stamp : 0;
    // A fresh group starts at stamp 0, so min alone would keep it there. In an existing group the
    // older stamp wins: 50 and a member placed at 42 give 42, so a chain move at 45 is still
    // noticed for that member.
    group.stamp = created ? placed : std::min(group.stamp, placed);
    group.bodies.push_back(body);
}

// Looks the body up by its recorded filing rather than its present type and parent, which may have
// changed since.
void PhysicsWorld::unfile(PhysicsBody* body) {
    if (body->_filedDynamic) {
        _dynamicBodies.eraseObject(body);
        return;
    }
    auto entry = _staticGroups.find(body->_filedParent);
    if (entry == _staticGroups.end()) {
        return;
    }
    std::vector<PhysicsBody*>& bodies = entry->second.bodies;
    auto found = std::find(bodies.begin(), bodies.end(), body);
    if (found != bodies.end()) {
        *found = bodies.back();
        bodies.pop_back();
    }
    // An empty group must go: its key is a plain pointer that the next step would follow up the
    // tree.
    if (bodies.empty()) {
        _staticGroups.erase(entry);
    }
}

void PhysicsWorld::refile(PhysicsBody* body) {
    unfile(body);
    file(body);
}

void PhysicsWorld::flushDeferred() {
    if (_flushing || isLocked()) {
        return;
    }
    _flushing = true;
    // Separate callbacks raised while bodies leave may defer more changes; loop until none is left.
    while (!_deferredBodies.empty() || !_deferredNodes.empty()) {
        // Moving the lists out lets new deferrals collect for the next pass. The nodes stay held
        // until every body of this pass is updated.
        const Vector<PhysicsBody*> bodies = std::move(_deferredBodies);
        const Vector<Node*> nodes = std::move(_deferredNodes);
        for (PhysicsBody* body : bodies) {
            update(body);
        }
    }
    _flushing = false;
}

PhysicsContact* PhysicsWorld::findContact(cpArbiter* arbiter) const {
    auto found = _contacts.find(arbiter);
    return found == _contacts.end() ? nullptr : found->second.get();
}

bool PhysicsWorld::contactBegin(cpArbiter* arbiter) {
    if (_destroying) {
        return false;
    }
    cpShape* a = nullptr;
    cpShape* b = nullptr;
    cpArbiterGetShapes(arbiter, &a, &b);
    PhysicsShape* shapeA = shapeOf(a);
    PhysicsShape* shapeB = shapeOf(b);
    const PhysicsBody* bodyA = shapeA->getBody();
    const PhysicsBody* bodyB = shapeB->getBody();
    const bool collide = masksMeet(bodyA->getCategoryBitmask(), bodyB->getCollisionBitmask(),
                                   bodyB->getCategoryBitmask(), bodyA->getCollisionBitmask());

    auto contact = std::make_unique<PhysicsContact>(shapeA, shapeB);
    contact->_notificationEnabled = masksMeet(bodyA->getCategoryBitmask(), bodyB->getContactTestBitmask(),
                                              bodyB->getCategoryBitmask(), bodyA->getContactTestBitmask());
    PhysicsContact& pair = *contact;
    // An arbiter chipmunk reuses from its pool replaces whatever it carried before.
    _contacts[arbiter] = std::move(contact);

    bool accepted = true;
    if (pair.isNotificationEnabled()) {
        accepted = dispatch(pair, [](PhysicsContactListener& listener, PhysicsContact& c) {
            // A copy keeps the function alive if the handler replaces or clears its own slot while
            // it runs.
            auto handler = listener.onContactBegin;
            return !handler || handler(c);
        });
    }
    // False makes chipmunk ignore the pair until it separates, so a notified pair that does not
    // collide gets begin and separate but no solve callbacks.
    return accepted && collide;
}

bool PhysicsWorld::contactPreSolve(cpArbiter* arbiter) {
    PhysicsContact* contact = findContact(arbiter);
    if (_destroying || !contact || !contact->isNotificationEnabled()) {
        return true;
    }
    PhysicsContactPreSolve solve(arbiter);
    return dispatch(*contact, [&solve](PhysicsContactListener& listener, PhysicsContact& c) {
        auto handler = listener.onContactPreSolve;
        return !handler || handler(c, solve);
    });
}

void PhysicsWorld::contactPostSolve(cpArbiter* arbiter) {
    PhysicsContact* contact = findContact(arbiter);
    if (_destroying || !contact || !contact->isNotificationEnabled()) {
        return;
    }
    dispatch(*contact, [](PhysicsContactListener& listener, PhysicsContact& c) {
        if (auto handler = listener.onContactPostSolve) {
            handler(c);
        }
        return true;
    });
}

void PhysicsWorld::contactSeparate(cpArbiter* arbiter) {
    auto found = _contacts.find(arbiter);
    if (found == _contacts.end()) {
        return;
    }
    // The contact leaves the map before the handlers run, while this local owner keeps it alive
    // until they return.
    const std::unique_ptr<PhysicsContact> contact = std::move(found->second);
    _contacts.erase(found);
    if (_destroying || !contact->isNotificationEnabled()) {
        return;
    }
    dispatch(*contact, [](PhysicsContactListener& listener, PhysicsContact& c) {
        if (auto handler = listener.onContactSeparate) {
            handler(c);
        }
        return true;
    });
}

Vector<EventListener*> PhysicsWorld::contactListeners() {
    Director* director = Director::getInstanceIfExists();
    EventDispatcher* dispatcher = director ? director->getEventDispatcher() : nullptr;
    if (!dispatcher) {
        return {};
    }
    // Inside a step the tree is walked once, however many contacts the step has.
    if (!_inStep) {
        return dispatcher->getActiveListeners(EventListener::Type::PHYSICS_CONTACT);
    }
    if (!_stepListenersFetched) {
        // Listeners added after this first fetch are not heard until the step is over; those
        // removed meanwhile are filtered in dispatch().
        _stepListeners = dispatcher->getActiveListeners(EventListener::Type::PHYSICS_CONTACT);
        _stepListenersFetched = true;
    }
    return _stepListeners;
}

template <class Call>
bool PhysicsWorld::dispatch(PhysicsContact& contact, Call call) {
    bool result = true;
    const Vector<EventListener*> listeners = contactListeners();
    for (EventListener* listener : listeners) {
        if (!isStillActive(listener)) {
            continue;
        }
        Node* node = listener->getAssociatedNode();
        ScopedRetain hold(node);
        contact.setCurrentTarget(node);
        if (!call(*static_cast<PhysicsContactListener*>(listener), contact)) {
            result = false;
        }
        // The target is set for the call alone, so the contact keeps no pointer to a node that may
        // be gone afterwards.
        contact.setCurrentTarget(nullptr);
    }
    return result;
}

}  // namespace engine
