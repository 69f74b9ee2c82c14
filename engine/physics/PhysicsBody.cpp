/*
 * Wraps a Chipmunk body and its shapes and keeps it in step with the node that carries it. Each
 * initialiser creates the Chipmunk body, adds shapes, then sums their mass. Node events put the
 * body into the scene's world or take it out; placeAtNode() and followNode() carry the node's
 * place into physics space, writeBackToNode() carries motion back, and the synced values record
 * where both last agreed. While the world is locked in a step, type changes, reindexing and
 * detaching wait for applyDeferredChanges().
 */
#include "physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>

#include <cmath>

#include "base/Log.h"
#include "physics/PhysicsWorld.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace engine {

namespace {

// Chipmunk cannot simulate a dynamic body without mass or moment, so a body whose shapes have
// no density or no area still weighs this little.
constexpr float kMinimumMass = 1e-3f;
constexpr float kMinimumMoment = 1e-3f;
constexpr double kDegreesPerRadian = 180.0 / M_PI;

cpVect toCp(const Vec2& v) { return cpv(v.x, v.y); }

Vec2 toVec2(const cpVect& v) { return Vec2(static_cast<float>(v.x), static_cast<float>(v.y)); }

// Chipmunk calls this when it integrates a body's velocity, and finds the owner through the user
// data set in initBody(). Without gravity the vector is zero, but damping and applied forces still
// act.
void updateVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt) {
    const auto* owner = static_cast<const PhysicsBody*>(cpBodyGetUserData(body));
    cpBodyUpdateVelocity(body, owner->isGravityEnabled() ? gravity : cpvzero, damping, dt);
}

// The initialisers refuse bad arguments before initBody(), so a refused body has no Chipmunk body
// and its destructor returns at once.
PhysicsBody* autoreleasedOrNull(PhysicsBody* body, bool initialised) {
    if (!initialised) {
        delete body;
        return nullptr;
    }
    body->autorelease();
    return body;
}

PhysicsWorld* worldOfSpace(cpSpace* space) {
    return space ? static_cast<PhysicsWorld*>(cpSpaceGetUserData(space)) : nullptr;
}

}  // namespace

PhysicsBody::PhysicsBody() = default;

PhysicsBody::~PhysicsBody() {
    if (!_body) {
        return;
    }
    // Shapes and body must leave the space before the body is freed, or the space would keep
    // pointers to freed memory.
    if (cpSpace* space = cpBodyGetSpace(_body)) {
        for (PhysicsShape* shape : _shapes) {
            cpSpaceRemoveShape(space, shape->getChipmunkShape());
        }
        cpSpaceRemoveBody(space, _body);
    }
    for (PhysicsShape* shape : _shapes) {
        // A shape retained elsewhere can outlive this body, so its back pointer is cleared.
        shape->_body = nullptr;
    }
    _shapes.clear();
    cpBodyFree(_body);
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    auto* body = new PhysicsBody();
    return autoreleasedOrNull(body, body->initWithBox(size, material, offset));
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    auto* body = new PhysicsBody();
    return autoreleasedOrNull(body, body->initWithCircle(radius, material, offset));
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material, float border,
                                        const Vec2& offset) {
    auto* body = new PhysicsBody();
    return autoreleasedOrNull(body, body->initWithEdgeBox(size, material, border, offset));
}

PhysicsBody* PhysicsBody::createEdgeSegment(const Vec2& a, const Vec2& b, const PhysicsMaterial& material,
                                            float border) {
    auto* body = new PhysicsBody();
    return autoreleasedOrNull(body, body->initWithEdgeSegment(a, b, material, border));
}

PhysicsBody* PhysicsBody::createEdgeChain(const Vec2* points, int count, const PhysicsMaterial& material,
                                          float border) {
    auto* body = new PhysicsBody();
    return autoreleasedOrNull(body, body->initWithEdgeChain(points, count, material, border));
}

bool PhysicsBody::initWithBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    // Written as a negated test so that NaN is refused along with zero and negative sizes.
    if (!(size.width > 0 && size.height > 0)) {
        log("physics: box of size %g x %g refused", size.width, size.height);
        return false;
    }
    initBody(true);
    const cpBB box = cpBBNewForExtents(toCp(offset), size.width / 2, size.height / 2);
    const float area = size.width * size.height;
    // With the area passed as mass, the result is the moment at density 1: a centred 2 x 4 box has
    // area 8 and moment 8 * (4 + 16) / 12, about 13.33. An offset adds to it, as the body turns
    // about its own origin.
    addShape(cpBoxShapeNew2(_body, box, 0), material, area, static_cast<float>(cpMomentForBox2(area, box)));
    updateMassFromShapes();
    return true;
}

bool PhysicsBody::initWithCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    if (!(radius > 0)) {
        log("physics: circle of radius %g refused", radius);
        return false;
    }
    initBody(true);
    const float area = static_cast<float>(cpAreaForCircle(0, radius));
    addShape(cpCircleShapeNew(_body, radius, toCp(offset)), material, area,
             static_cast<float>(cpMomentForCircle(area, 0, radius, toCp(offset))));
    updateMassFromShapes();
    return true;
}

bool PhysicsBody::initWithEdgeBox(const Size& size, const PhysicsMaterial& material, float border, const Vec2& offset) {
    if (!(size.width >= 0 && size.height >= 0 && border >= 0)) {
        log("physics: edge box of size %g x %g, border %g refused", size.width, size.height, border);
        return false;
    }
    initBody(false);
    const float halfWidth = size.width / 2;
    const float halfHeight = size.height / 2;
    const Vec2 corners[] = {offset + Vec2(-halfWidth, -halfHeight), offset + Vec2(halfWidth, -halfHeight),
                            offset + Vec2(halfWidth, halfHeight), offset + Vec2(-halfWidth, halfHeight)};
    constexpr int kCorners = 4;
    // The modulus closes the outline: edge 3 runs from corner 3 back to corner 0, and edge 0, from
    // corner 0 to 1, has corners 3 and 2 as neighbours.
    for (int i = 0; i < kCorners; ++i) {
        addEdge(corners[i], corners[(i + 1) % kCorners], material, border);
        // Neighbours let a body slide over a corner without catching on the next edge.
        cpSegmentShapeSetNeighbors(_shapes.back()->getChipmunkShape(), toCp(corners[(i + kCorners - 1) % kCorners]),
                                   toCp(corners[(i + 2) % kCorners]));
    }
    // Static edges do not use these sums, but they are kept for a later setDynamic(true).
    updateMassFromShapes();
    return true;
}

bool PhysicsBody::initWithEdgeSegment(const Vec2& a, const Vec2& b, const PhysicsMaterial& material, float border) {
    if (!(border >= 0)) {
        log("physics: edge segment of border %g refused", border);
        return false;
    }
    initBody(false);
    addEdge(a, b, material, border);
    updateMassFromShapes();
    return true;
}

bool PhysicsBody::initWithEdgeChain(const Vec2* points, int count, const PhysicsMaterial& material, float border) {
    if (!points || count < 2 || !(border >= 0)) {
        log("physics: edge chain of %d points, border %g refused", points ? count : 0, border);
        return false;
    }
    initBody(false);
    for (int i = 0; i + 1 < count; ++i) {
        addEdge(points[i], points[i + 1], material, border);
        // The chain is open: its two ends have no neighbour, which chipmunk marks by the end itself.
        const Vec2& previous = i > 0 ? points[i - 1] : points[i];
        // With three points, both edges get points 0 and 2: edge 0 has itself no predecessor and
        // edge 1 no successor.
        const Vec2& next = i + 2 < count ? points[i + 2] : points[i + 1];
        cpSegmentShapeSetNeighbors(_shapes.back()->getChipmunkShape(), toCp(previous), toCp(next));
    }
    updateMassFromShapes();
    return true;
}

// Comes before any shape, since shapes are built on _body. Mass and moment stay zero and the type
// unapplied until updateMassFromShapes().
void PhysicsBody::initBody(bool dynamic) {
    _body = cpBodyNew(0, 0);
    cpBodySetUserData(_body, this);
    cpBodySetVelocityUpdateFunc(_body, updateVelocity);
    _dynamic = dynamic;
}

void PhysicsBody::addShape(cpShape* shape, const PhysicsMaterial& material, float area, float momentPerDensity) {
    auto* physicsShape = new PhysicsShape(this, shape, material, area, momentPerDensity);
    _shapes.pushBack(physicsShape);
    // Drops the reference held since new, leaving the shape to the list.
    physicsShape->release();
}

void PhysicsBody::addEdge(const Vec2& a, const Vec2& b, const PhysicsMaterial& material, float border) {
    // A border of 0 gives area 0, so such an edge adds no mass.
    const float area = static_cast<float>(cpAreaForSegment(toCp(a), toCp(b), border));
    addShape(cpSegmentShapeNew(_body, toCp(a), toCp(b), border), material, area,
             static_cast<float>(cpMomentForSegment(area, toCp(a), toCp(b), border)));
}

void PhysicsBody::updateMassFromShapes() {
    _mass = 0;
    _moment = 0;
    for (const PhysicsShape* shape : _shapes) {
        _mass += shape->getMass();
        _moment += shape->getMoment();
    }
    // fmax also picks the minimum when a sum is NaN.
    _mass = std::fmax(_mass, kMinimumMass);
    _moment = std::fmax(_moment, kMinimumMoment);
    applyType();
}

// The type goes first because changing it resets Chipmunk's mass and moment; the world then files
// the body again under its new type.
void PhysicsBody::applyType() {
    cpBodySetType(_body, _dynamic ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_STATIC);
    applyMassAndMoment();
    if (PhysicsWorld* world = worldOfSpace(cpBodyGetSpace(_body))) {
        world->refile(this);
    }
}

void PhysicsBody::applyMassAndMoment() {
    // Chipmunk refuses masses for static bodies and recomputes them when the type changes, so the
    // body's own values are applied whenever it is dynamic.
    if (cpBodyGetType(_body) != CP_BODY_TYPE_DYNAMIC) {
        return;
    }
    cpBodySetMass(_body, _mass);
    cpBodySetMoment(_body, _rotationEnabled ? _moment : INFINITY);
}

void PhysicsBody::setDynamic(bool dynamic) {
    if (dynamic == _dynamic) {
        return;
    }
    _dynamic = dynamic;
    PhysicsWorld* world = worldOfSpace(cpBodyGetSpace(_body));
    // isDynamic() reports the new value at once, while Chipmunk keeps the old type until the step
    // ends. Switching back within the same step leaves nothing to apply.
    if (world && world->isLocked()) {
        world->updateOrDefer(this, nullptr);
        return;
    }
    applyType();
}

void PhysicsBody::setRotationEnable(bool enable) {
    _rotationEnabled = enable;
    applyMassAndMoment();
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
    if (_dynamic) {
        cpBodySetVelocity(_body, toCp(velocity));
    }
}

Vec2 PhysicsBody::getVelocity() const { return toVec2(cpBodyGetVelocity(_body)); }

void PhysicsBody::setAngularVelocity(float radiansPerSecond) {
    if (_dynamic) {
        cpBodySetAngularVelocity(_body, radiansPerSecond);
    }
}

float PhysicsBody::getAngularVelocity() const { return static_cast<float>(cpBodyGetAngularVelocity(_body)); }

// The finite moment stays stored, so enabling rotation again restores it.
float PhysicsBody::getMoment() const { return _rotationEnabled ? _moment : INFINITY; }

Vec2 PhysicsBody::getPosition() const { return toVec2(cpBodyGetPosition(_body)); }

// Chipmunk's angles are counter-clockwise radians, a node's clockwise degrees: an angle of pi / 2
// reads as -90.
float PhysicsBody::getRotation() const { return static_cast<float>(-cpBodyGetAngle(_body) * kDegreesPerRadian); }

void PhysicsBody::removeFromWorld() {
    if (_world) {
        _world->removeBody(this);
    }
}

void PhysicsBody::attachToNode(Node* node) {
    _node = node;
    // A node that is already running has entered its scene before, so the body joins the world
    // now.
    if (node->isRunning()) {
        nodeEntered();
    }
}

void PhysicsBody::detachFromNode(Node* node) {
    removeFromWorld();
    // Looks at the space, not _world: during a step the body can still be in the space after its
    // removal was asked for.
    PhysicsWorld* world = worldOfSpace(cpBodyGetSpace(_body));
    if (world && world->isLocked()) {
        // Contacts later in the step still reach the node through the body.
        world->updateOrDefer(this, node);
        return;
    }
    if (_node == node) {
        _node = nullptr;
    }
}

void PhysicsBody::nodeDestroyed(Node* node) {
    // A dying node cannot be kept for the rest of a step, so it lets go of the body at once.
    if (_node == node) {
        _node = nullptr;
    }
    removeFromWorld();
}

void PhysicsBody::nodeEntered() {
    Scene* scene = _node ? _node->getScene() : nullptr;
    // A node outside a scene, or in a scene without a physics world, leaves the body where it is.
    if (PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr) {
        world->addBody(this);
    }
}

void PhysicsBody::nodeExited() { removeFromWorld(); }

void PhysicsBody::nodeMoved() {
    // Without the _writingBack guard, a move made by writeBackToNode() could place the body again
    // from a half-updated node.
    if (!_writingBack && cpBodyGetSpace(_body)) {
        placeAtNode();
    }
}

PhysicsWorld* PhysicsBody::placingWorld() const {
    PhysicsWorld* world = worldOfSpace(cpBodyGetSpace(_body));
    return world ? world : _world;
}

const PhysicsPlacement& PhysicsBody::parentPlacement(PhysicsWorld* world) {
    if (!world->isCurrent(_placement, _node)) {
        _placement = world->placementOf(_node);
    }
    return _placement;
}

void PhysicsBody::placeAtNode() {
    PhysicsWorld* world = placingWorld();
    if (!_node || !world) {
        return;
    }
    const PhysicsPlacement& parent = parentPlacement(world);
    _syncedLocalPosition = _node->getPosition();
    _syncedLocalRotation = _node->getRotation();
    _syncedPosition = parent.toSpace.apply(_syncedLocalPosition);
    // Rotations add up in degrees: a parent at 30 and a node at 15 give 45, which becomes about
    // -0.785 radians below.
    _syncedRotation = parent.rotation + _syncedLocalRotation;
    cpBodySetPosition(_body, toCp(_syncedPosition));
    cpBodySetAngle(_body, -_syncedRotation / kDegreesPerRadian);
    // Chipmunk does not refresh the shapes of static bodies while stepping, so their new place
    // must be indexed explicitly.
    if (!_dynamic) {
        reindex();
    }
}

// Most bodies have not moved since the last step: they cost a walk up to the root comparing
// stamps, and no transform.
void PhysicsBody::followNode() {
    PhysicsWorld* world = placingWorld();
    if (!_node || !world) {
        return;
    }
    const bool nodeStill = _node->getPosition() == _syncedLocalPosition && _node->getRotation() == _syncedLocalRotation;
    // Both tests are needed: a node that kept its local place still moves when an ancestor does.
    if (nodeStill && world->isCurrent(_placement, _node)) {
        return;
    }
    const PhysicsPlacement& parent = parentPlacement(world);
    // Compares in physics space, where changes can cancel out: a plain parent moved 10 right with
    // its node moved 10 left leaves the body alone.
    if (parent.toSpace.apply(_node->getPosition()) != _syncedPosition ||
        parent.rotation + _node->getRotation() != _syncedRotation) {
        placeAtNode();
    }
}

void PhysicsBody::writeBackToNode() {
    PhysicsWorld* world = placingWorld();
    if (!_node || !world || cpBodyGetType(_body) != CP_BODY_TYPE_DYNAMIC) {
        return;
    }
    // A copy, since _placement may be replaced while the node's setters run and the same transform
    // is needed after them.
    const PhysicsPlacement parent = parentPlacement(world);
    const Vec2 position = parent.fromSpace.apply(getPosition());
    // A body at -pi / 2 stands at 90 degrees clockwise; under a parent at 30 the node gets 60.
    const float rotation = static_cast<float>(-cpBodyGetAngle(_body) * kDegreesPerRadian - parent.rotation);
    _writingBack = true;
    _node->setPosition(position);
    // Setting the position may run code that detaches the body, so _node is checked again before
    // each use.
    if (_node) {
        _node->setRotation(rotation);
    }
    _writingBack = false;
    if (_node) {
        // Reads back what the node really holds and converts it again, so rounding in the
        // conversion does not look like a move to followNode()'s exact comparisons.
        _syncedLocalPosition = _node->getPosition();
        _syncedLocalRotation = _node->getRotation();
        _syncedPosition = parent.toSpace.apply(_syncedLocalPosition);
        _syncedRotation = parent.rotation + _syncedLocalRotation;
    }
}

void PhysicsBody::reindex() {
    PhysicsWorld* world = worldOfSpace(cpBodyGetSpace(_body));
    if (!world) {
        return;
    }
    if (world->isLocked()) {
        // The flag remembers the request until applyDeferredChanges() can carry it out.
        _reindexPending = true;
        world->updateOrDefer(this, nullptr);
        return;
    }
    cpSpaceReindexShapesForBody(world->getChipmunkSpace(), _body);
}

void PhysicsBody::applyDeferredChanges() {
    // Finishes a detach made during the step; a body put back on the same node meanwhile keeps it.
    if (_node && _node->getPhysicsBody() != this) {
        _node = nullptr;
    }
    if ((cpBodyGetType(_body) == CP_BODY_TYPE_DYNAMIC) != _dynamic) {
        applyType();
    }
    if (_reindexPending) {
        // Cleared first, because reindex() sets it again if the world is still locked.
        _reindexPending = false;
        reindex();
    }
}

}  // namespace engine
