#pragma once

#include "engine.h"
#include "gesture/Point2D.h"

class FrameClock;

// Steps frames of a run's clock at 60 per second, through the real touch path for taps and
// strokes, and prints each scene as it starts to run.
class SceneFrames {
public:
    explicit SceneFrames(FrameClock* clock) : _clock(clock) {}

    void step();
    void step(int count);
    // Steps until the running scene is no longer the given one; false when it stays.
    bool stepUntilLeaving(engine::Scene* scene, int bound);
    // Points in view coordinates, one a frame.
    void draw(const FingerRecognizer::Path2D& points);
    // A point in world coordinates.
    void tap(const engine::Vec2& point);
    int frame() const { return _frame; }

    static FingerRecognizer::Point2D toView(const engine::Vec2& point);
    static engine::Vec2 worldPosition(const engine::Node* node);
    // The parent's first child of the type, or null.
    template <typename T>
    static T* childOf(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) {
                return found;
            }
        }
        return nullptr;
    }
    static const char* sceneName(engine::Scene* scene);

private:
    FrameClock* _clock;
    int _frame = 0;
    engine::Scene* _scene = nullptr;
};
