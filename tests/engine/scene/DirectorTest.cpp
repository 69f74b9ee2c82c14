/*
 * Checks when the director changes scenes, ends, fades and reports its settings. Scene changes and
 * the end are requests: the call only notes them, and a stepped frame carries them out. Small
 * scenes and nodes write what they see in their enter and exit into a trace or a variable of the
 * test, which shows the order of the change from inside. Probe nodes count their deaths to show
 * when a scene is really released.
 */
#include <gtest/gtest.h>

#include "SceneTestNodes.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "testing/EngineTest.h"

using engine::Director;
using engine::Scene;
using scene_test::ProbeNode;
using scene_test::Trace;

namespace {

// Records whether it was the running scene inside its own onEnter and onExit.
class WatchScene : public Scene {
public:
    static WatchScene* create(Trace* trace, const std::string& name) {
        auto* scene = new WatchScene(trace, name);
        scene->init();
        // The caller gets no reference of its own, so a scene lives on only if the director takes
        // hold of it.
        scene->autorelease();
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        _trace->push_back(_name + (Director::getInstance()->getRunningScene() == this ? ":enter running" : ":enter"));
    }
    void onExit() override {
        Scene::onExit();
        // Read after the base exit, so the entry tells whether the scene still counted as running
        // when its exit was done.
        _trace->push_back(_name + (Director::getInstance()->getRunningScene() == this ? ":exit running" : ":exit"));
    }

private:
    WatchScene(Trace* trace, const std::string& name) : _trace(trace), _name(name) {}
    Trace* _trace;
    std::string _name;
};

// Notes the running scene as its exit runs, as a panel looking up its scene would.
class ExitWatchNode : public engine::Node {
public:
    static ExitWatchNode* create(Scene** seen) {
        auto* node = new ExitWatchNode(seen);
        node->init();
        node->autorelease();
        return node;
    }
    void onExit() override {
        Node::onExit();
        *_seen = Director::getInstance()->getRunningScene();
    }

private:
    explicit ExitWatchNode(Scene** seen) : _seen(seen) {}
    // Points at a variable of the test, which must outlive the node because the exit writes
    // through it.
    Scene** _seen;
};

}  // namespace

class DirectorTest : public engine::testing::EngineTest {
protected:
    Trace trace;
};

TEST_F(DirectorTest, SceneChangeWaitsForTheNextFrameAndTheLastCallWins) {
    Director* director = Director::getInstance();
    WatchScene* first = WatchScene::create(&trace, "first");
    WatchScene* second = WatchScene::create(&trace, "second");
    director->replaceScene(first);
    director->replaceScene(second);
    // Neither call takes effect before the frame. The trace below then has no entry for "first",
    // so a replaced request is dropped without its scene ever entering.
    EXPECT_EQ(director->getRunningScene(), scene());
    stepFrames(1);
    EXPECT_EQ(director->getRunningScene(), second);
    EXPECT_EQ(trace, (Trace{"second:enter running"}));
}

TEST_F(DirectorTest, OldSceneExitsAsTheRunningSceneAndIsReleased) {
    Director* director = Director::getInstance();
    int deaths = 0;
    Scene* seenInChildExit = nullptr;
    WatchScene* first = WatchScene::create(&trace, "first");
    first->addChild(ProbeNode::create(nullptr, "child", &deaths));
    first->addChild(ExitWatchNode::create(&seenInChildExit));
    runScene(first);
    director->replaceScene(WatchScene::create(&trace, "second"));
    stepFrames(1);
    // The old scene leaves before the new one enters, and each is the running scene during its own
    // step. The child's exit sees the old scene too, so a lookup made there still works.
    EXPECT_EQ(trace, (Trace{"first:enter running", "first:exit running", "second:enter running"}));
    EXPECT_EQ(seenInChildExit, first);
    // The child was held by the old scene, so its death shows that the scene was let go within the
    // same frame.
    EXPECT_EQ(deaths, 1);
}

TEST_F(DirectorTest, FadeRunsInFrameTime) {
    Director* director = Director::getInstance();
    director->replaceScene(Scene::create(), Director::kDefaultFadeSeconds);
    // The fade lasts 0.3 seconds: one step of 0.1 leaves it going, and two more bring it to 0.3
    // and end it. Only the step lengths count, not the time the test takes.
    stepFrames(1, 0.1f);
    EXPECT_TRUE(director->isFading());
    EXPECT_FLOAT_EQ(director->fadeDuration(), 0.3f);
    stepFrames(2, 0.1f);
    EXPECT_FALSE(director->isFading());
}

TEST_F(DirectorTest, EndReleasesTheSceneAfterTheFrame) {
    Director* director = Director::getInstance();
    int deaths = 0;
    scene()->addChild(ProbeNode::create(nullptr, "child", &deaths));
    director->end();
    // The end is only noted here; the next frame carries it out and releases the scene with its
    // child.
    EXPECT_FALSE(director->isEnded());
    stepFrames(1);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(deaths, 1);
    const uint64_t frames = director->getTotalFrames();
    stepFrames(1);
    // Once ended, further steps are no longer counted as frames.
    EXPECT_EQ(director->getTotalFrames(), frames);
}

TEST_F(DirectorTest, AnimationStopAndStart) {
    Director* director = Director::getInstance();
    director->stopAnimation();
    EXPECT_FALSE(director->isAnimating());
    ProbeNode* node = ProbeNode::create(&trace, "n");
    scene()->addChild(node);
    node->scheduleUpdate();
    // Drops the entry from entering the scene, so only the update remains to be seen. It still
    // comes while animation is stopped, since the test steps the frame itself.
    trace.clear();
    stepFrames(1);
    EXPECT_EQ(trace, (Trace{"n:update"}));
    director->startAnimation();
    EXPECT_TRUE(director->consumeFirstFrameAfterStart());
    // The first read clears the flag, so it answers true once for each start.
    EXPECT_FALSE(director->consumeFirstFrameAfterStart());
}

TEST_F(DirectorTest, CoordinatesAndSettings) {
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getWinSize(), engine::Size(2048, 1536));
    // The y axis is turned over within the window height: 1536 - 36 = 1500, and the way back gives
    // 36 again.
    EXPECT_EQ(director->convertToGL(engine::Vec2(10, 36)), engine::Vec2(10, 1500));
    EXPECT_EQ(director->convertToUI(engine::Vec2(10, 1500)), engine::Vec2(10, 36));
    director->setAnimationInterval(-1);
    EXPECT_TRUE(logCapture().contains("animation interval"));
    // A negative interval is logged and refused, which leaves 1/60 in force.
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
    director->replaceScene(nullptr);
    EXPECT_TRUE(logCapture().contains("null scene"));
}
