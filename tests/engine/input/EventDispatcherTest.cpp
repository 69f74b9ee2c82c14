/*
 * Sends injected touches through the Director's EventDispatcher and checks which listeners hear
 * them, in what order and with which phases. A touch that begins is offered to the listeners in
 * turn; one that returns true claims it and gets its later phases, and a claim that swallows ends
 * the walk. Most tests use recorder() or oneFinger() listeners, which write into the shared
 * _calls, and compare that record with the expected one. Other tests cover claims that are lost,
 * nodes and listeners that go away during a touch, fades between scenes and touch coordinates.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "testing/EngineTest.h"
#include "testing/TouchInjector.h"

using engine::Director;
using engine::Event;
using engine::EventDispatcher;
using engine::EventListener;
using engine::Node;
using engine::Scene;
using engine::Touch;
using engine::TouchListener;
using engine::Vec2;

namespace {

// The recorders claim without looking at the position, so one point serves nearly all tests.
const Vec2 kPoint(100, 200);
// 0 is a real touch id, so "none" needs a value outside the ids used here.
const int kNoFinger = -1;

// A listener of a type other than touch, with no handlers, for checking that getActiveListeners
// picks by type.
class ContactLikeListener : public EventListener {
public:
    static ContactLikeListener* create() {
        auto* listener = new ContactLikeListener();
        listener->autorelease();
        return listener;
    }

private:
    ContactLikeListener() : EventListener(Type::PHYSICS_CONTACT) {}
};

}  // namespace

class EventDispatcherTest : public engine::testing::EngineTest {
protected:
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    // The returned pointer carries no reference for the caller. A test that needs the node after
    // its removal from the tree must retain it.
    Node* addNode(Node* parent, int z) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    // A listener that writes its name into calls() for each phase it hears.
    TouchListener* recorder(const std::string& name, bool claims = false, bool swallows = false) {
        TouchListener* listener = TouchListener::create();
        listener->setSwallowTouches(swallows);
        // The name is captured by value because the handlers run long after this function has
        // returned. The return value decides the claim: a recorder that does not claim hears
        // "began" and none of the later phases.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            _calls.push_back("began " + name);
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { _calls.push_back("moved " + name); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { _calls.push_back("ended " + name); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { _calls.push_back("cancelled " + name); };
        return listener;
    }

    // Holds one finger at a time and refuses others until that one ends or is cancelled, as
    // the stroke input does; writes "<phase> <id>" into calls().
    TouchListener* oneFinger() {
        // Shared by the three handlers, which are separate function objects: the finger stored by
        // "began" must be the one that "ended" and "cancelled" clear. It lives as long as one of
        // them does.
        auto held = std::make_shared<int>(kNoFinger);
        TouchListener* listener = TouchListener::create();
        listener->setSwallowTouches(true);
        auto note = [this](const char* phase, const Touch* touch) {
            _calls.push_back(std::string(phase) + " " + std::to_string(touch->getId()));
        };
        listener->onTouchBegan = [note, held](Touch* touch, Event*) {
            // A refused finger writes nothing, so a listener stuck on an old finger shows up as a
            // missing "began".
            if (*held != kNoFinger) {
                return false;
            }
            *held = touch->getId();
            note("began", touch);
            return true;
        };
        // Builds the handler for both ways a touch can finish, which differ in the word they
        // write.
        auto release = [note, held](const char* phase) {
            return [note, held, phase](Touch* touch, Event*) {
                note(phase, touch);
                // Another finger's end must not free the one being held.
                if (*held == touch->getId()) {
                    *held = kNoFinger;
                }
            };
        };
        listener->onTouchEnded = release("ended");
        listener->onTouchCancelled = release("cancelled");
        return listener;
    }

    // Returns the names recorded for one phase, in the order they were called. With the prefix
    // "began", the entry "began top" gives "top". The space is part of the comparison, so a phase
    // matches as a whole word.
    std::vector<std::string> calls(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const std::string& call : _calls) {
            if (call.compare(0, prefix.size() + 1, prefix + " ") == 0) {
                names.push_back(call.substr(prefix.size() + 1));
            }
        }
        return names;
    }

    // One list for all listeners of a test, so it also shows the order between them.
    std::vector<std::string> _calls;
    engine::testing::TouchInjector _touch;
};

// Names missing from claimsSwallowing refuse the touch. The moved list also serves for "ended",
// since both phases go to the same claimers.
struct ClaimCase {
    const char* label;
    std::map<std::string, bool> claimsSwallowing;  // claimer name -> swallows
    std::vector<std::string> began;
    std::vector<std::string> moved;
};

TEST_F(EventDispatcherTest, OrderRunsFixedNegativeTreeTopmostFirstThenFixedPositive) {
    // The expected order with nobody claiming. Negative priorities come first, lowest first, and
    // equal ones in order of registration. Then the tree from front to back: top has z 2; later
    // was added after parent at the same z and so lies above it; child lies in front of parent and
    // below, with z -1, behind it. The positive priority comes last.
    const std::vector<std::string> everyone = {"fixed-2", "fixed-1a", "fixed-1b", "top",  "later",
                                               "child",   "parent",   "below",    "back", "fixed+1"};
    // In the third case fixed-1a claims without swallowing, so the walk goes on to parent. That
    // claim swallows, so below, back and fixed+1 never hear the touch, and both claimers get the
    // move.
    const std::vector<ClaimCase> cases = {
        {"nobody claims", {}, everyone, {}},
        {"a swallowing claim ends the walk",
         {{"child", true}},
         {"fixed-2", "fixed-1a", "fixed-1b", "top", "later", "child"},
         {"child"}},
        {"non-swallowing claimers let later ones claim",
         {{"fixed-1a", false}, {"parent", true}},
         {"fixed-2", "fixed-1a", "fixed-1b", "top", "later", "child", "parent"},
         {"fixed-1a", "parent"}},
        {"claims without swallowing reach the end", {{"top", false}, {"fixed+1", false}}, everyone, {"top", "fixed+1"}},
    };
    for (const ClaimCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case builds its own tree and listeners; leftovers would add extra names to the
        // lists.
        dispatcher()->removeAllEventListeners();
        scene()->removeAllChildren();
        _calls.clear();

        auto listen = [&](const std::string& name) {
            auto found = c.claimsSwallowing.find(name);
            const bool claims = found != c.claimsSwallowing.end();
            // The && keeps found from being read when the name is not in the map.
            return recorder(name, claims, claims && found->second);
        };
        Node* back = addNode(scene(), -1);
        Node* parent = addNode(scene(), 0);
        Node* below = addNode(parent, -1);
        Node* child = addNode(parent, 0);
        Node* later = addNode(scene(), 0);
        Node* top = addNode(scene(), 2);
        // Being invisible does not stop a node's listener, so "later" stays in the expected order.
        later->setVisible(false);
        // Registration order differs from the tree order on purpose.
        dispatcher()->addEventListenerWithFixedPriority(listen("fixed+1"), 1);
        dispatcher()->addEventListenerWithSceneGraphPriority(listen("back"), back);
        dispatcher()->addEventListenerWithFixedPriority(listen("fixed-1a"), -1);
        dispatcher()->addEventListenerWithSceneGraphPriority(listen("child"), child);
        dispatcher()->addEventListenerWithSceneGraphPriority(listen("top"), top);
        dispatcher()->addEventListenerWithFixedPriority(listen("fixed-1b"), -1);
        dispatcher()->addEventListenerWithSceneGraphPriority(listen("parent"), parent);
        dispatcher()->addEventListenerWithSceneGraphPriority(listen("below"), below);
        dispatcher()->addEventListenerWithFixedPriority(listen("fixed-2"), -2);
        dispatcher()->addEventListenerWithSceneGraphPriority(listen("later"), later);

        _touch.began(0, kPoint);
        _touch.moved(0, kPoint + Vec2(5, 0));
        _touch.ended(0, kPoint);
        EXPECT_EQ(calls("began"), c.began);
        EXPECT_EQ(calls("moved"), c.moved);
        EXPECT_EQ(calls("ended"), c.moved);
    }
}

// Each case changes the node or its listener after registration and then taps once. Pausing counts
// on the node itself and not through its parent, and visibility does not count at all.
TEST_F(EventDispatcherTest, SkipsInactiveListenersButNotInvisibleNodes) {
    struct Case {
        const char* label;
        std::function<void(Node* node, EventListener* listener)> apply;
        bool called;
    };
    const std::vector<Case> cases = {
        {"invisible node", [](Node* node, EventListener*) { node->setVisible(false); }, true},
        {"invisible parent", [](Node* node, EventListener*) { node->getParent()->setVisible(false); }, true},
        {"paused node", [](Node* node, EventListener*) { node->pause(); }, false},
        {"paused parent only", [](Node* node, EventListener*) { node->getParent()->pause(); }, true},
        {"disabled listener", [](Node*, EventListener* listener) { listener->setEnabled(false); }, false},
        {"paused for target", [this](Node* node, EventListener*) { dispatcher()->pauseEventListenersForTarget(node); },
         false},
        {"resumed for target",
         [this](Node* node, EventListener*) {
             // Resuming must fully undo the pause, so the tap is heard again.
             dispatcher()->pauseEventListenersForTarget(node);
             dispatcher()->resumeEventListenersForTarget(node);
         },
         true},
        {"removed from the tree", [](Node* node, EventListener*) { node->removeFromParentAndCleanup(false); }, false},
        {"in a scene that is not running",
         [](Node* node, EventListener*) {
             // The other scene is entered by hand while the Director goes on running the first
             // one. The node is thus inside an entered scene and still must not hear touches,
             // because that scene is not the running one.
             Scene* other = Scene::create();
             node->getParent()->removeFromParentAndCleanup(false);
             other->addChild(node->getParent());
             other->onEnter();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        _calls.clear();
        Node* holder = addNode(scene(), 0);
        Node* node = addNode(holder, 0);
        // The node must outlive its removal from the tree within this case.
        node->retain();
        // Claims and swallows, as a typical button would; the check counts how often it was
        // offered the touch.
        TouchListener* listener = recorder("node", true, true);
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        c.apply(node, listener);
        _touch.tap(kPoint);
        EXPECT_EQ(calls("began").size(), c.called ? 1u : 0u);
        dispatcher()->removeEventListener(listener);
        node->release();
        holder->removeFromParent();
    }
}

// The listener loses its hearing while it holds finger 0 and gets it back before finger 1 lands.
// Each way of losing it must lead to a cancel, or the listener would wait for an end that never
// comes.
TEST_F(EventDispatcherTest, AClaimerThatStopsHearingItsTouchGetsACancelAndTakesTheNextFinger) {
    struct Case {
        // lose cuts the listener off in the middle of a touch and regain undoes exactly that, so
        // the next finger can be heard.
        const char* label;
        std::function<void(Node* node, EventListener* listener)> lose;
        std::function<void(Node* node, EventListener* listener)> regain;
    };
    const std::vector<Case> cases = {
        {"paused node", [](Node* node, EventListener*) { node->pause(); },
         [](Node* node, EventListener*) { node->resume(); }},
        {"disabled listener", [](Node*, EventListener* listener) { listener->setEnabled(false); },
         [](Node*, EventListener* listener) { listener->setEnabled(true); }},
        {"paused for target", [this](Node* node, EventListener*) { dispatcher()->pauseEventListenersForTarget(node); },
         [this](Node* node, EventListener*) { dispatcher()->resumeEventListenersForTarget(node); }},
        {"removed from the tree", [](Node* node, EventListener*) { node->removeFromParentAndCleanup(false); },
         [this](Node* node, EventListener*) { scene()->addChild(node); }},
        {"removed listener", [this](Node*, EventListener* listener) { dispatcher()->removeEventListener(listener); },
         [this](Node* node, EventListener* listener) {
             dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        _calls.clear();
        Node* node = addNode(scene(), 0);
        node->retain();
        TouchListener* listener = oneFinger();
        // The case that removes the listener adds it again later, so it must not depend on the
        // dispatcher's reference to stay alive.
        listener->retain();
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);

        _touch.began(0, kPoint);
        c.lose(node, listener);
        // The listener cannot hear this end. By now it must have been given a cancel in its place.
        _touch.ended(0, kPoint);
        c.regain(node, listener);
        _touch.tap(kPoint, 1);
        // Without the cancel, finger 0 would still be held, finger 1 would be refused, and "began
        // 1" and "ended 1" would be missing.
        EXPECT_EQ(_calls, (std::vector<std::string>{"began 0", "cancelled 0", "began 1", "ended 1"}));

        dispatcher()->removeEventListener(listener);
        listener->release();
        node->removeFromParent();
        node->release();
    }
}

TEST_F(EventDispatcherTest, LostClaimsEndBeforeAnotherFingerOrTheSameIdBegins) {
    Node* node = addNode(scene(), 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(oneFinger(), node);

    _touch.began(0, kPoint);
    node->pause();
    // The paused node cannot take finger 1, but its landing is enough for the lost claim on finger
    // 0 to be cancelled.
    _touch.began(1, kPoint);
    node->resume();
    // The claim is already over, so this end writes nothing even though the node can hear again.
    _touch.ended(0, kPoint);
    _touch.began(2, kPoint);
    // The host lost finger 2's end; the id landing again ends the old touch first.
    _touch.began(2, kPoint);
    EXPECT_EQ(_calls, (std::vector<std::string>{"began 0", "cancelled 0", "began 2", "cancelled 2", "began 2"}));
}

TEST_F(EventDispatcherTest, AClaimerMadeDeafByAnEarlierHandlerGetsACancelInPlaceOfTheEvent) {
    Node* front = addNode(scene(), 1);
    Node* back = addNode(scene(), 0);
    TouchListener* pauser = recorder("front", true);
    // Replaces the recorder's own handler, so the front listener writes no "moved". It runs first
    // because front has the higher z, and makes back deaf while the same event is still being
    // delivered.
    pauser->onTouchMoved = [back](Touch*, Event*) { back->pause(); };
    dispatcher()->addEventListenerWithSceneGraphPriority(pauser, front);
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder("back", true), back);

    _touch.began(0, kPoint);
    _touch.moved(0, kPoint);
    _touch.ended(0, kPoint);
    EXPECT_EQ(calls("began"), (std::vector<std::string>{"front", "back"}));
    EXPECT_TRUE(calls("moved").empty());
    // The back listener gets the cancel instead of the move, once; its claim is then over and the
    // end reaches front alone.
    EXPECT_EQ(calls("cancelled"), std::vector<std::string>{"back"});
    EXPECT_EQ(calls("ended"), std::vector<std::string>{"front"});
}

TEST_F(EventDispatcherTest, ANodeDestroyedWhileItsListenerClaimsIsNotCalledBack) {
    Node* node = addNode(scene(), 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder("gone", true), node);
    _touch.began(0, kPoint);
    // Nothing else keeps the node, so draining the pool destroys it while its listener still holds
    // finger 0.
    node->removeFromParent();
    drainPool();
    _touch.ended(0, kPoint);
    // In the tests above the node was still alive and the listener got a cancel. Here the claim is
    // dropped silently, so no handler runs that might still use the destroyed node.
    EXPECT_TRUE(calls("cancelled").empty());
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, HandlerMayFreeItsOwnNodeAndListener) {
    Node* doomed = addNode(scene(), 1);
    Node* survivor = addNode(scene(), 0);
    TouchListener* own = TouchListener::create();
    // Captures the node as a plain pointer, which holds no reference. Removing the node here takes
    // away the tree's hold on it in the middle of its own handler.
    own->onTouchBegan = [doomed](Touch*, Event*) {
        doomed->removeFromParent();
        // Still alive: the dispatcher holds the node through the call.
        EXPECT_EQ(doomed->getParent(), nullptr);
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(own, doomed);
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder("survivor", true), survivor);
    // Empties the pool before the touch, so that it does not keep the doomed node or its listener
    // alive and hide a use after they are freed.
    drainPool();

    _touch.began(0, kPoint);
    // The walk must go on to the next listener although the one before it removed itself.
    EXPECT_EQ(calls("began"), std::vector<std::string>{"survivor"});
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    _touch.ended(0, kPoint);
    EXPECT_EQ(calls("ended"), std::vector<std::string>{"survivor"});
}

// A listener removed by a handler is skipped at once, even if its turn had yet to come. One that
// is added has to wait for the next touch.
TEST_F(EventDispatcherTest, ChangesDuringDispatchApplyToLaterEvents) {
    Node* first = addNode(scene(), 2);
    Node* second = addNode(scene(), 1);
    TouchListener* removed = recorder("removed");
    TouchListener* added = recorder("added");
    TouchListener* editor = TouchListener::create();
    editor->onTouchBegan = [&](Touch*, Event*) {
        dispatcher()->removeEventListener(removed);
        // The editor runs on both taps; without this check the second would try to register the
        // same listener again.
        if (!added->isRegistered()) {
            dispatcher()->addEventListenerWithSceneGraphPriority(added, first);
        }
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(editor, first);
    dispatcher()->addEventListenerWithSceneGraphPriority(removed, second);
    // The editor runs before the removed one and adds another to the same node.
    _touch.tap(kPoint);
    // The removed listener sits on a lower node and would have come after the editor. The added
    // one missed the walk already under way.
    EXPECT_TRUE(calls("began").empty());
    _touch.tap(kPoint);
    EXPECT_EQ(calls("began"), std::vector<std::string>{"added"});
}

TEST_F(EventDispatcherTest, RefusesSecondRegistrationAndFixedPriorityZero) {
    Node* node = addNode(scene(), 0);
    TouchListener* listener = recorder("once", true);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    // A listener can be registered once, whichever kind of priority is asked for. The first
    // registration stays as it was, with its node.
    dispatcher()->addEventListenerWithFixedPriority(listener, -1);
    EXPECT_TRUE(logCapture().contains("already registered"));
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    EXPECT_EQ(listener->getAssociatedNode(), node);

    // Negative priorities run before the tree and positive ones after it, so zero has no place of
    // its own and is refused. A missing node is refused as well.
    dispatcher()->addEventListenerWithFixedPriority(recorder("zero"), 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder("no node"), nullptr);
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);

    _touch.tap(kPoint);
    // Heard once for one tap, so the refused calls left no second entry behind.
    EXPECT_EQ(calls("began"), std::vector<std::string>{"once"});
}

TEST_F(EventDispatcherTest, NodeDestructionRemovesItsListeners) {
    // Never added to a scene, so draining the pool destroys it.
    Node* node = Node::create();
    TouchListener* listener = TouchListener::create();
    // The dispatcher drops its reference along with the node; this one keeps the listener alive
    // for the checks below.
    listener->retain();
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    drainPool();
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
    EXPECT_FALSE(listener->isRegistered());
    // The link back to the node must be cleared, or it would point to freed memory.
    EXPECT_EQ(listener->getAssociatedNode(), nullptr);
    listener->release();
}

TEST_F(EventDispatcherTest, EachFingerReachesOnlyItsOwnClaimers) {
    Node* left = addNode(scene(), 0);
    Node* right = addNode(scene(), 1);
    // Replaces the recorder's first handler with one that claims a single touch id. Both listeners
    // still hear both fingers begin, but each keeps just its own.
    auto claimById = [this](const std::string& name, int id) {
        TouchListener* listener = recorder(name);
        listener->onTouchBegan = [this, name, id](Touch* touch, Event*) {
            _calls.push_back("began " + name);
            return touch->getId() == id;
        };
        return listener;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(claimById("left", 0), left);
    dispatcher()->addEventListenerWithSceneGraphPriority(claimById("right", 1), right);

    _touch.began(0, kPoint);
    _touch.began(1, kPoint);
    _touch.moved(1, kPoint);
    // Ends finger 1 alone; the claim on finger 0 stays and gets its end below.
    _touch.cancelled(1);
    _touch.ended(0, kPoint);
    EXPECT_EQ(calls("moved"), std::vector<std::string>{"right"});
    EXPECT_EQ(calls("cancelled"), std::vector<std::string>{"right"});
    EXPECT_EQ(calls("ended"), std::vector<std::string>{"left"});
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);

    // An id without a beginning has no claimers to go to, so it is reported in the log.
    _touch.moved(7, kPoint);
    EXPECT_TRUE(logCapture().contains("never began"));
}

TEST_F(EventDispatcherTest, NothingIsDeliveredDuringAFadeAndClaimsEndAtASceneChange) {
    Node* node = addNode(scene(), 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder("old", true), node);
    _touch.began(0, kPoint);

    Scene* next = Scene::create();
    // A scene is a node too, so a listener can be tied to it directly.
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder("new", true), next);
    Director::getInstance()->replaceScene(next, Director::kDefaultFadeSeconds);
    // One frame puts the fade under way, and the check below makes sure of it before touches are
    // sent.
    stepFrames(1);
    ASSERT_TRUE(Director::getInstance()->isFading());
    _touch.moved(0, kPoint);
    // This tap begins and ends within the fade, so neither scene may hear it.
    _touch.tap(kPoint, 1);
    stepSeconds(Director::kDefaultFadeSeconds);
    ASSERT_FALSE(Director::getInstance()->isFading());
    // The finger that began before the change still belongs to nobody.
    _touch.ended(0, kPoint);
    EXPECT_EQ(calls("began"), std::vector<std::string>{"old"});
    EXPECT_TRUE(calls("moved").empty());
    EXPECT_TRUE(calls("ended").empty());
    // The old listener does not hear of its lost touch at all: a scene change ends claims without
    // a cancel, unlike a pause or a removal.
    EXPECT_TRUE(calls("cancelled").empty());

    // A finger that lands after the fade reaches the new scene, and the old listener adds nothing
    // further.
    _touch.tap(kPoint, 1);
    EXPECT_EQ(calls("began"), (std::vector<std::string>{"old", "new"}));
    EXPECT_EQ(calls("ended"), std::vector<std::string>{"new"});
}

TEST_F(EventDispatcherTest, ActiveListenersOfAnotherTypeFollowTheSameOrder) {
    Node* low = addNode(scene(), 0);
    Node* high = addNode(scene(), 1);
    Node* paused = addNode(scene(), 2);
    // Its node has the highest z and would come first, so a failure to skip it would show at index
    // 0.
    paused->pause();
    ContactLikeListener* lowListener = ContactLikeListener::create();
    ContactLikeListener* highListener = ContactLikeListener::create();
    ContactLikeListener* fixedListener = ContactLikeListener::create();
    dispatcher()->addEventListenerWithSceneGraphPriority(lowListener, low);
    dispatcher()->addEventListenerWithSceneGraphPriority(highListener, high);
    dispatcher()->addEventListenerWithSceneGraphPriority(ContactLikeListener::create(), paused);
    dispatcher()->addEventListenerWithFixedPriority(fixedListener, 5);
    dispatcher()->addEventListenerWithSceneGraphPriority(recorder("touch"), high);

    auto active = dispatcher()->getActiveListeners(EventListener::Type::PHYSICS_CONTACT);
    // Five listeners are registered; the one on the paused node and the touch listener are left
    // out.
    ASSERT_EQ(active.size(), 3u);
    EXPECT_EQ(active.at(0), highListener);
    EXPECT_EQ(active.at(1), lowListener);
    // A positive fixed priority comes after the tree, just as for touches.
    EXPECT_EQ(active.at(2), fixedListener);
}

TEST_F(EventDispatcherTest, TouchKeepsItsHistoryInBothCoordinateSystems) {
    // View coordinates count y down from the top and the others count it up from the bottom, so
    // one is the height minus the other.
    const float height = Director::getInstance()->getWinSize().height;
    Node* node = addNode(scene(), 0);
    node->setPosition(50, 60);
    std::vector<Vec2> seen;
    TouchListener* listener = TouchListener::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    // The values are stored here and compared after the touch. If the handler never ran, seen
    // would stay empty and the comparison would fail.
    listener->onTouchEnded = [&](Touch* touch, Event*) {
        seen = {touch->getStartLocation(),  touch->getPreviousLocation(),        touch->getLocation(),
                touch->getDelta(),          touch->getStartLocationInView(),     touch->getPreviousLocationInView(),
                touch->getLocationInView(), node->convertTouchToNodeSpace(touch)};
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    _touch.began(0, Vec2(10, 20));
    _touch.moved(0, Vec2(20, 40));
    _touch.ended(0, Vec2(30, 60));
    // Listed in the order in which seen is filled. The start stays at (10, 20), while the previous
    // point is the one from the move. The delta is (30, 60) - (20, 40) = (10, 20). In the space of
    // the node at (50, 60), the last point is (-20, 0).
    const std::vector<Vec2> expected = {Vec2(10, 20),          Vec2(20, 40),          Vec2(30, 60),
                                        Vec2(10, 20),          Vec2(10, height - 20), Vec2(20, height - 40),
                                        Vec2(30, height - 60), Vec2(-20, 0)};
    EXPECT_EQ(seen, expected);
}
