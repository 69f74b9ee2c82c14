#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/Vec2.h"
#include "base/Vector.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsPlacement.h"

struct cpArbiter;
struct cpSpace;

namespace engine {

class EventListener;
class Node;
class Scene;

// The simulation of one physics scene, over a chipmunk space in the space of the world's root: a
// node the scene names (a level's scrolling map) or the scene itself. Moving the root moves no
// body, so a scrolling map costs the simulation nothing.
//
// Each step first puts every body whose node has moved relative to the root (by its own move or
// an ancestor's below the root) at the node's place, then simulates, then writes the dynamic
// bodies' positions and rotations back into their nodes' parent spaces. A static body is placed
// at once when its own node moves, so a step looks at it only when a node between it and the root
// has moved: standing floors cost a step nothing.
//
// Contact callbacks run inside the step. While it runs, bodies do not enter or leave the world:
// adding, removing, detaching or retyping a body waits for the step's end, and a node whose body
// has to leave is kept alive until then.
class PhysicsWorld {
public:
    static constexpr Vec2 kDefaultGravity = Vec2(0, -98);

    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const;
    // With auto-step on, the director steps the running scene's world once per frame by the
    // frame's dt; off, only step() advances it.
    void setAutoStep(bool autoStep) { _autoStep = autoStep; }
    bool isAutoStep() const { return _autoStep; }
    // Advances the simulation by dt > 0; may be called any number of times per frame.
    void step(float dt);

    // Names the node whose space the bodies live in; null names the scene. A body whose node is
    // not below the root is placed through the scene. The world keeps the root alive; while it
    // is not in the scene, the scene's space is used.
    void setRoot(Node* root);
    Node* getRoot() const;

    const Vector<PhysicsBody*>& getAllBodies() const { return _bodies; }
    Scene* getScene() const { return _scene; }
    // True while chipmunk steps or runs a contact callback; changes to bodies wait until then.
    bool isLocked() const;

    cpSpace* getChipmunkSpace() const { return _space; }

private:
    friend class PhysicsBody;
    friend struct PhysicsWorldCallbacks;

    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    // Brings the body's membership and deferred state up to date, now or, while locked, at the
    // end of the step; the node, if any, is kept alive until then.
    void updateOrDefer(PhysicsBody* body, Node* keepAlive);
    void update(PhysicsBody* body);
    void insert(PhysicsBody* body);
    void erase(PhysicsBody* body);
    // Files the body in the step's lists by its chipmunk type: among the dynamic bodies, or in the
    // group of static bodies under its node's parent.
    void file(PhysicsBody* body);
    void unfile(PhysicsBody* body);
    // Files the body again after its type changed.
    void refile(PhysicsBody* body);
    void flushDeferred();
    void followNodes();
    void followMovedStaticGroups();
    void writeBackToNodes();
    // Whether a body's cached placement of its node's parent still holds.
    bool isCurrent(const PhysicsPlacement& placement, const Node* node);
    // Whether no node from the parent up to the root, nor the scene's place in the root for a
    // parent outside it, has moved since the stamp.
    bool isChainCurrent(const Node* parent, uint64_t stamp);
    PhysicsPlacement placementOf(const Node* node);
    // Where the scene lies in the root's space, for the nodes outside the root.
    const PhysicsPlacement& sceneInRoot();

    bool contactBegin(cpArbiter* arbiter);
    bool contactPreSolve(cpArbiter* arbiter);
    void contactPostSolve(cpArbiter* arbiter);
    void contactSeparate(cpArbiter* arbiter);
    PhysicsContact* findContact(cpArbiter* arbiter) const;
    Vector<EventListener*> contactListeners();
    // Calls each active contact listener, the listener and its node held; false if any call
    // returned false.
    template <class Call>
    bool dispatch(PhysicsContact& contact, Call call);

    Scene* _scene;
    cpSpace* _space;
    Node* _root = nullptr;
    PhysicsPlacement _sceneInRoot;
    bool _autoStep = true;
    bool _inStep = false;
    bool _flushing = false;
    bool _destroying = false;
    // Static bodies that share a parent share its chain to the root. Each one is where its node
    // is as long as that chain has not moved since `stamp`.
    struct StaticGroup {
        std::vector<PhysicsBody*> bodies;
        uint64_t stamp = 0;
    };

    Vector<PhysicsBody*> _bodies;
    Vector<PhysicsBody*> _dynamicBodies;
    std::unordered_map<const Node*, StaticGroup> _staticGroups;
    Vector<PhysicsBody*> _deferredBodies;
    Vector<Node*> _deferredNodes;
    Vector<EventListener*> _stepListeners;
    bool _stepListenersFetched = false;
    std::unordered_map<cpArbiter*, std::unique_ptr<PhysicsContact>> _contacts;
};

}  // namespace engine
