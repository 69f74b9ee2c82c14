/*
 * Moves the director and the run's clock forward together, one fixed frame at a time, and prints a
 * line when the running scene changes. Taps and strokes go through the same single step, so a
 * touch uses up frames as well and a scene change in the middle of one is still traced.
 */
#include "SceneFrames.h"

#include <cstdio>

#include "FrameClock.h"
#include "ScriptedStroke.h"
#include "menus/LogoScene.h"
#include "menus/StartLoadingScene.h"
#include "menus/StartScene.h"
#include "stage/GameScene.h"
#include "worldmap/ChooseMapScene.h"
#include "worldmap/LoadingScene.h"

namespace {

constexpr float kFrameTime = 1.0f / 60;

template <typename T>
bool is(engine::Scene* scene) {
    return dynamic_cast<T*>(scene) != nullptr;
}

// Tried in order with a dynamic_cast, so the first match names the scene, and a class derived from
// a listed one takes that one's name.
const struct {
    const char* name;
    bool (*matches)(engine::Scene*);
} kSceneNames[] = {
    {"LogoScene", is<LogoScene>},       {"StartScene", is<StartScene>}, {"ChooseMapScene", is<ChooseMapScene>},
    {"LoadingScene", is<LoadingScene>}, {"GameScene", is<GameScene>},   {"StartLoadingScene", is<StartLoadingScene>},
};

}  // namespace

void SceneFrames::step() {
    engine::Director* director = engine::Director::getInstance();
    director->stepFrame(kFrameTime);
    _clock->advanceFrame(kFrameTime);
    ++_frame;
    engine::Scene* running = director->getRunningScene();
    if (running != _scene) {
        _scene = running;
        std::printf("%5d  scene %s\n", _frame, sceneName(running));
    }
}

void SceneFrames::step(int count) {
    for (int i = 0; i < count; ++i) {
        step();
    }
}

bool SceneFrames::stepUntilLeaving(engine::Scene* scene, int bound) {
    for (int i = 0; i < bound && engine::Director::getInstance()->getRunningScene() == scene; ++i) {
        step();
    }
    // Asked again after the loop, so a change on the last permitted frame still counts as leaving.
    return engine::Director::getInstance()->getRunningScene() != scene;
}

// A path of n points takes n + 1 frames, the extra one for lifting the finger, so a tap takes two.
// Each event is sent before its frame is stepped.
void SceneFrames::draw(const FingerRecognizer::Path2D& points) {
    ScriptedStroke stroke(points);
    while (!stroke.isDone()) {
        stroke.step();
        step();
    }
}

void SceneFrames::tap(const engine::Vec2& point) { draw({toView(point)}); }

engine::Vec2 SceneFrames::worldPosition(const engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

FingerRecognizer::Point2D SceneFrames::toView(const engine::Vec2& point) {
    const engine::Vec2 view = engine::Director::getInstance()->convertToUI(point);
    return FingerRecognizer::Point2D(view.x, view.y);
}

const char* SceneFrames::sceneName(engine::Scene* scene) {
    if (!scene) {
        return "none";
    }
    for (const auto& entry : kSceneNames) {
        if (entry.matches(scene)) {
            return entry.name;
        }
    }
    return "a scene of no known kind";
}
