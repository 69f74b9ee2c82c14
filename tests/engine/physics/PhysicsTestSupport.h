#pragma once

#include <gtest/gtest.h>

#include "input/EventDispatcher.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsContactListener.h"
#include "physics/PhysicsContactPreSolve.h"
#include "physics/PhysicsWorld.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "testing/EngineTest.h"

namespace physics_test {

using engine::Node;
using engine::PhysicsBody;
using engine::PhysicsContact;
using engine::PhysicsContactListener;
using engine::PhysicsContactPreSolve;
using engine::PhysicsMaterial;
using engine::PhysicsWorld;
using engine::Scene;
using engine::Size;
using engine::Vec2;

// The level's floor and stone materials: no bounce, full friction.
const PhysicsMaterial kFloorMaterial(1, 0, 1);
const PhysicsMaterial kStoneMaterial(1000, 0, 1);
constexpr float kGravityY = -900;
constexpr float kSubStep = 1.0f / 180;

// Runs a physics scene under the level's gravity.
class PhysicsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _physicsScene = Scene::createWithPhysics();
        runScene(_physicsScene);
        world()->setGravity(Vec2(0, kGravityY));
    }

    Scene* physicsScene() const { return _physicsScene; }
    PhysicsWorld* world() const { return _physicsScene->getPhysicsWorld(); }

    // A node carrying the body, added under the parent (the scene by default).
    Node* addBodyNode(PhysicsBody* body, const Vec2& position, Node* parent = nullptr) {
        Node* node = Node::create();
        node->setPosition(position);
        node->setPhysicsBody(body);
        (parent ? parent : _physicsScene)->addChild(node);
        return node;
    }
    // A static horizontal segment of the floor material, its top surface at y + border.
    Node* addFloor(float y, float halfWidth = 500, Node* parent = nullptr) {
        return addBodyNode(PhysicsBody::createEdgeSegment(Vec2(-halfWidth, 0), Vec2(halfWidth, 0), kFloorMaterial),
                           Vec2(0, y), parent);
    }
    // A map named as the world's root, scrolled and lifted off the scene's origin.
    Node* addMovedRoot() {
        Node* map = Node::create();
        map->setPosition(Vec2(-250, 30));
        _physicsScene->addChild(map);
        world()->setRoot(map);
        return map;
    }
    PhysicsContactListener* addListener(Node* owner = nullptr) {
        PhysicsContactListener* listener = PhysicsContactListener::create();
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, owner ? owner : _physicsScene);
        return listener;
    }
    bool inWorld(const PhysicsBody* body) const {
        return world()->getAllBodies().contains(const_cast<PhysicsBody*>(body));
    }

private:
    Scene* _physicsScene = nullptr;
};

}  // namespace physics_test
