#pragma once

#include <cstdint>
#include <memory>

#include "base/Vec2.h"
#include "gesture/InputKind.h"
#include "gesture/Point2D.h"
#include "scene/Layer.h"

namespace engine {
class MotionStreak;
class Ref;
}  // namespace engine

namespace FingerRecognizer {
class GeometricRecognizer;
}  // namespace FingerRecognizer

// Turns one finger at a time into a click, a double click or a recognised gesture, and calls its owner back.
// Points and bounds reach the owner in scene coordinates; strokes are recognised in view coordinates, the
// space the templates are written in.
class CTouchManager : public engine::Layer {
public:
    enum TOUCH_TYPE {
        TOUCH_CHOOSE_LEVEL = 0,
        TOUCH_MAGIC = 1,
        TOUCH_NORMAL = 2,
    };

    // Member functions of the owner, cast to its Ref base.
    using ClickCallback = void (engine::Ref::*)(int kind, engine::Vec2 end);
    using GestureCallback = void (engine::Ref::*)(int kind, engine::Vec2 begin, engine::Vec2 end, float minX,
                                                  float maxX, float minY, float maxY);

    // The owner adds the manager as its child and outlives it; it is not retained.
    static CTouchManager* create(TOUCH_TYPE type, engine::Ref* owner, ClickCallback click, GestureCallback gesture);
    virtual bool init(TOUCH_TYPE type, engine::Ref* owner, ClickCallback click, GestureCallback gesture);
    ~CTouchManager() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // Writes the stroke held at this moment as the template builder getGestureTimeBackRight.
    void customTemplate();

protected:
    CTouchManager() = default;

private:
    static int64_t MilliSecondNow();

    bool isFollowed(const engine::Touch* touch) const;
    bool ownerClaimsArea(const engine::Vec2& location) const;
    void hitLevelButton();
    void clickLevelEffect(const engine::Vec2& position);
    void startTrail(const engine::Touch* touch);
    void removeTrail();
    void endEffects();
    void EffectFollow(const engine::Touch* touch);
    void growBounds(const engine::Vec2& location);
    void FingerRecord(const engine::Touch* touch);
    bool isStroke() const;
    void armClickTimer();
    void settlePendingClick();
    void FingerJudge();
    void Click(float elapsed);
    void DoubleClick();
    void DoSomething();
    void callOwner();
    void clearStroke();

    TOUCH_TYPE touchType = TOUCH_CHOOSE_LEVEL;
    engine::Vec2 beginPos;
    engine::Vec2 endPos;
    FingerRecognizer::E_INPUT_KIND inputKind = FingerRecognizer::INPUT_CLICK;
    int64_t beginTime = 0;
    bool clickPending = false;
    std::unique_ptr<FingerRecognizer::GeometricRecognizer> recognizer;
    engine::Node* effectNode = nullptr;
    FingerRecognizer::Path2D points;
    engine::Ref* owner = nullptr;
    ClickCallback clickCallback = nullptr;
    GestureCallback gestureCallback = nullptr;
    engine::MotionStreak* streak = nullptr;
    engine::Node* clickEffectNode = nullptr;
    bool levelButtonHit = false;
    float minX = 0;
    float maxX = 0;
    float minY = 0;
    float maxY = 0;
    bool fingerDown = false;
    int followedTouchId = 0;
};
