#pragma once

#include "base/Ref.h"
#include "base/Size.h"
#include "base/Vec2.h"
#include "base/Vector.h"
#include "physics/PhysicsMaterial.h"
#include "physics/PhysicsPlacement.h"
#include "physics/PhysicsShape.h"

struct cpBody;

namespace engine {

class Node;
class PhysicsWorld;

// A rigid body carried by a node. It takes part in the world of the node's scene while the node
// is running. Bodies live in the world's physics space: the world moves them to follow their
// nodes and writes the motion of dynamic bodies back into the nodes (see PhysicsWorld).
//
// Boxes and circles are dynamic, with mass = density × area; edges are static, their border
// being the radius of the segments. A node's scale never scales its body's shapes.
class PhysicsBody : public Ref {
public:
    static constexpr float kDefaultBorder = 1;
    static constexpr int kAllBits = -1;

    static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                                  const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = PhysicsMaterial(),
                                     const Vec2& offset = Vec2::ZERO);
    // The outline of a box centred on the offset.
    static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& material = PhysicsMaterial(),
                                      float border = kDefaultBorder, const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createEdgeSegment(const Vec2& a, const Vec2& b,
                                          const PhysicsMaterial& material = PhysicsMaterial(),
                                          float border = kDefaultBorder);
    // An open chain through the points, in order.
    static PhysicsBody* createEdgeChain(const Vec2* points, int count,
                                        const PhysicsMaterial& material = PhysicsMaterial(),
                                        float border = kDefaultBorder);
    ~PhysicsBody() override;

    virtual bool initWithBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset);
    virtual bool initWithCircle(float radius, const PhysicsMaterial& material, const Vec2& offset);
    virtual bool initWithEdgeBox(const Size& size, const PhysicsMaterial& material, float border, const Vec2& offset);
    virtual bool initWithEdgeSegment(const Vec2& a, const Vec2& b, const PhysicsMaterial& material, float border);
    virtual bool initWithEdgeChain(const Vec2* points, int count, const PhysicsMaterial& material, float border);

    // A static body never moves by itself and gives what rests on it no velocity.
    void setDynamic(bool dynamic);
    bool isDynamic() const { return _dynamic; }
    // Without rotation the body's moment is infinite.
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return _rotationEnabled; }
    void setGravityEnable(bool enable) { _gravityEnabled = enable; }
    bool isGravityEnabled() const { return _gravityEnabled; }

    // Physics-space units per second. A static body keeps velocity zero.
    void setVelocity(const Vec2& velocity);
    Vec2 getVelocity() const;
    // Radians per second, counter-clockwise.
    void setAngularVelocity(float radiansPerSecond);
    float getAngularVelocity() const;
    float getMass() const { return _mass; }
    float getMoment() const;
    // Where the body stands in the physics space; its rotation in degrees, clockwise like a node's.
    Vec2 getPosition() const;
    float getRotation() const;

    // Two bodies are reported to contact listeners when each one's category meets the other's
    // contact-test mask, and collide when each one's category meets the other's collision mask.
    void setCategoryBitmask(int bitmask) { _categoryBitmask = bitmask; }
    int getCategoryBitmask() const { return _categoryBitmask; }
    void setCollisionBitmask(int bitmask) { _collisionBitmask = bitmask; }
    int getCollisionBitmask() const { return _collisionBitmask; }
    void setContactTestBitmask(int bitmask) { _contactTestBitmask = bitmask; }
    int getContactTestBitmask() const { return _contactTestBitmask; }

    const Vector<PhysicsShape*>& getShapes() const { return _shapes; }
    PhysicsShape* getFirstShape() const { return _shapes.empty() ? nullptr : _shapes.front(); }
    // The carrying node; null once the body is detached from it. A body detached during a step
    // keeps its node until the step ends.
    Node* getNode() const { return _node; }
    // The world the body belongs to, or null.
    PhysicsWorld* getWorld() const { return _world; }
    // Takes the body out of its world; it stays on its node and returns when the node enters a
    // scene again.
    void removeFromWorld();

    cpBody* getChipmunkBody() const { return _body; }

protected:
    PhysicsBody();

private:
    friend class Node;
    friend class PhysicsWorld;

    void initBody(bool dynamic);
    void addShape(cpShape* shape, const PhysicsMaterial& material, float area, float momentPerDensity);
    void addEdge(const Vec2& a, const Vec2& b, const PhysicsMaterial& material, float border);
    void updateMassFromShapes();
    void applyMassAndMoment();
    void applyType();

    // The node side: attaching, detaching, entering, leaving and moving.
    void attachToNode(Node* node);
    void detachFromNode(Node* node);
    void nodeDestroyed(Node* node);
    void nodeEntered();
    void nodeExited();
    void nodeMoved();

    // The world side. placeAtNode and followNode put the body where its node is (followNode only
    // when the node has moved since); writeBackToNode hands the body's motion to the node.
    void placeAtNode();
    void followNode();
    void writeBackToNode();
    // The world whose space holds the body, or the one it is entering.
    PhysicsWorld* placingWorld() const;
    const PhysicsPlacement& parentPlacement(PhysicsWorld* world);
    void reindex();
    // Applies what had to wait for the end of a step.
    void applyDeferredChanges();

    cpBody* _body = nullptr;
    Vector<PhysicsShape*> _shapes;
    float _mass = 0;
    float _moment = 0;
    bool _dynamic = true;
    bool _rotationEnabled = true;
    bool _gravityEnabled = true;
    int _categoryBitmask = kAllBits;
    int _collisionBitmask = kAllBits;
    int _contactTestBitmask = 0;

    Node* _node = nullptr;
    PhysicsWorld* _world = nullptr;
    bool _reindexPending = false;
    bool _writingBack = false;
    // Where the world's step lists hold the body: among the dynamic bodies, or in the group of
    // the static bodies under this parent.
    bool _filedDynamic = false;
    const Node* _filedParent = nullptr;
    PhysicsPlacement _placement;
    // The node's position and rotation, in its parent and in the physics space, when the body
    // was last put there or wrote back.
    Vec2 _syncedLocalPosition;
    float _syncedLocalRotation = 0;
    Vec2 _syncedPosition;
    float _syncedRotation = 0;
};

}  // namespace engine
