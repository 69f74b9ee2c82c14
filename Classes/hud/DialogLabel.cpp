/*
 * Puts spoken lines and gesture hints on screen and decides when they hold the level up. In init()
 * the id range picks the form: 61 to 69 give an animated finger, 42 to 58 a speech bubble, other
 * ids the help panel; the text overload builds a free-text panel. The forms with a panel capture
 * touches, and a tap on it plays a closing animation ending in callback(), where the tutorial
 * chain goes on. Finger hints take no touches and replay strokes by timer. onEnter() raises the
 * level's isDialogShowing flag; a plain dialogue lowers it in onExit(), a numbered one when
 * closed.
 */
#include "hud/DialogLabel.h"

#include <cstring>
#include <new>

#include "actions/CallFunc.h"
#include "actions/FadeOut.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "base/Log.h"
#include "core/Global.h"
#include "hero/Cat.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "nodes/Label.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/ParticleSystem.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "skeleton/Bone.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/TrackEntry.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const char* const kFont = "fonts/JDJYX.TTF";
constexpr float kFontSize = 45;
constexpr float kLineHeight = 65;

const char* const kHelpPanelFrame = "helptipbg.png";
const Size kHelpPanelSize(2048, 347);
const Vec2 kHelpTextInset(100, 75);
constexpr float kHelpLineWidth = 1500;
const char* const kGuideSkeleton = "player/catguide/catguide.json";
const char* const kGuideAtlas = "player/catguide/catguide.atlas";
constexpr float kGuideScale = 0.5f;

const char* const kBubbleFrame = "u0100.png";
constexpr float kBubbleLineWidth = 500;
const Size kBubbleMargin(60, 80);
constexpr float kBubbleY = -20;

const char* const kTextPanelFrame = "u3047.png";
const Size kTextPanelMargin(200, 175);
constexpr float kTextPanelY = 25;
constexpr int kBackZOrder = -1;

const char* const kFingerSkeleton = "light/finger/finger.json";
const char* const kFingerAtlas = "light/finger/finger.atlas";
constexpr float kFingerScale = 1.5f;
const char* const kFingerParticle = "Effect/TouchEffect.plist";
const char* const kFingerBone = "bone";

constexpr int kFirstHint = 61;
constexpr int kLastHint = 69;
constexpr int kFirstBubble = 42;
constexpr int kLastBubble = 58;
// Dialogues from this id on neither stop the hero nor the level loop.
constexpr int kFirstFreeId = 60;

// How each finger hint moves: a looping animation, or a stroke replayed every few seconds.
struct FingerLook {
    int id;
    const char* animation;
    bool loop;
    float replaySeconds;
    bool particle;
};
// buildFingerHint() uses the lookup's result unchecked, so each id from kFirstHint to kLastHint
// needs a row. A row with replaySeconds above 0 also needs an animation name, because that name
// picks the timer.
const FingerLook kFingerLooks[] = {
    {61, "candle", true, 0, true},   {62, "fire", true, 0, true},    {63, "seed", false, 5.0f, true},
    {64, "star", false, 4.5f, true}, {65, "cat", false, 4.5f, true}, {66, nullptr, false, 0, false},
    {67, nullptr, false, 0, true},   {68, nullptr, false, 0, true},  {69, nullptr, false, 0, true},
};
constexpr int kCatHint = 65;
constexpr float kCatHintScale = 0.67f;
constexpr int kPulseHint = 66;
constexpr float kPulseScale = 0.8f;
constexpr float kPulseSeconds = 0.2f;
// A stroke's end hides the finger until its next replay.
const char* const kHiddenAfter[] = {"seed", "star", "cat", "fire"};

constexpr int kTapPriority = -3;
constexpr float kCloseSeconds = 0.2f;
constexpr float kCloseScale = 0.01f;
constexpr float kRemoveAutoSeconds = 3.0f;

const FingerLook* fingerLookOf(int id) {
    for (const FingerLook& look : kFingerLooks) {
        if (look.id == id) {
            return &look;
        }
    }
    return nullptr;
}

Label* textLabel(const std::string& text, float lineWidth) {
    Label* label = Label::createWithTTF(text, kFont, kFontSize);
    label->setMaxLineWidth(lineWidth);
    label->setLineHeight(kLineHeight);
    return label;
}

// A missing frame leaves a bare node of the panel's size, so the dialogue can still be
// tapped away.
Node* panelNode(const char* frame, const Size& size) {
    Node* panel = NineSliceSprite::createWithSpriteFrameName(frame);
    if (!panel) {
        panel = Node::create();
        // The centre anchor makes the bare node's box, which onTouchBegan() tests, lie evenly
        // around its position.
        panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
    panel->setContentSize(size);
    return panel;
}

}  // namespace

// The result is autoreleased, so it has to be added to a parent to live on. If init() fails the
// object is deleted here and the caller gets null.
DialogLabel* DialogLabel::create(SPEAK_TYPE type, int textId, bool magic) {
    auto* label = new (std::nothrow) DialogLabel();
    if (label != nullptr && label->init(type, textId, magic)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

DialogLabel* DialogLabel::create(SPEAK_TYPE type, const std::string& text) {
    auto* label = new (std::nothrow) DialogLabel();
    if (label != nullptr && label->init(type, text)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool DialogLabel::init(SPEAK_TYPE type, int id, bool magic) {
    if (!Node::init()) {
        return false;
    }
    // The builders read textId, so it is set before the branch below; speakType is read later, in
    // onEnter() and onExit().
    textId = id;
    speakType = type;
    magicPose = magic;
    if (id >= kFirstHint && id <= kLastHint) {
        buildFingerHint();
    } else if (id >= kFirstBubble && id <= kLastBubble) {
        buildBubble();
    } else {
        buildHelpPanel();
    }
    return true;
}

// textId stays 0 in this form. No chain step exists for 0, so closing the panel just clears the
// dialogue flag.
bool DialogLabel::init(SPEAK_TYPE type, const std::string& text) {
    if (!Node::init()) {
        return false;
    }
    speakType = type;
    buildTextPanel(text);
    return true;
}

DialogLabel::~DialogLabel() {
    // The listener's lambdas capture this and it is registered by priority, not tied to the node,
    // so it has to be taken out by hand before the object goes. It is null for finger hints and
    // after a failed init().
    if (touchListener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener);
    }
}

// Reads the panel found by tag on each call, not the size passed to setContentSize(), which
// buildTextPanel() does not set.
const Size& DialogLabel::getContentSize() const {
    const Node* panel = getChildByTag(kPanelTag);
    return panel ? panel->getContentSize() : Size::ZERO;
}

void DialogLabel::buildHelpPanel() {
    Node* panel = panelNode(kHelpPanelFrame, kHelpPanelSize);
    addChild(panel, 0, kPanelTag);
    setContentSize(panel->getContentSize());
    Label* text = textLabel(Global::readXml(textId), kHelpLineWidth);
    // With a top-left anchor the text grows downwards from x = 100, y = 347 - 75 = 272. Lines of
    // up to 1500 end at x = 1600, which leaves 448 of the 2048 wide panel for the guide at the
    // right.
    text->setAnchorPoint(Vec2(0, 1));
    text->setPosition(kHelpTextInset.x, panel->getContentSize().height - kHelpTextInset.y);
    panel->addChild(text);
    addGuideCat(panel);
    listenToTaps();
}

void DialogLabel::addGuideCat(Node* panel) {
    SkeletonNode* guide = SkeletonNode::createWithFiles(kGuideSkeleton, kGuideAtlas, kGuideScale);
    if (!guide) {
        log("DialogLabel: the guide's skeleton %s cannot be read", kGuideSkeleton);
        return;
    }
    // The zero step poses the skeleton before its bounding box is measured on the next line. Half
    // the box's width then sets the guide against the panel's right edge: a box 300 wide gives x =
    // 2048 - 150 = 1898.
    guide->update(0);
    guide->setPosition(panel->getContentSize().width - guide->getBoundingBox().size.width / 2, 0);
    guide->setAnimation(0, "talk", true);
    if (magicPose) {
        // The pose runs on track 1, so it plays along with the talking on track 0 instead of
        // replacing it.
        guide->setAnimation(1, "magic", true);
    }
    panel->addChild(guide);
}

void DialogLabel::buildBubble() {
    // The text is laid out first because the bubble is sized from it: a text of 400 by 130 gets a
    // bubble of 460 by 210. The text is a child of the dialogue, not of the bubble, and the
    // bubble's z-order of -1 puts it behind the text although it is added later.
    Label* text = textLabel(Global::readXml(textId), kBubbleLineWidth);
    text->setPosition(0, 0);
    addChild(text);
    const Size textSize = text->getContentSize();
    Node* bubble =
        panelNode(kBubbleFrame, Size(textSize.width + kBubbleMargin.width, textSize.height + kBubbleMargin.height));
    bubble->setPosition(0, kBubbleY);
    addChild(bubble, kBackZOrder, kPanelTag);
    setContentSize(bubble->getContentSize());
    listenToTaps();
}

void DialogLabel::buildTextPanel(const std::string& content) {
    Label* text = textLabel(content, kHelpLineWidth);
    text->setPosition(0, 0);
    addChild(text);
    const Size textSize = text->getContentSize();
    Node* panel = panelNode(kTextPanelFrame,
                            Size(textSize.width + kTextPanelMargin.width, textSize.height + kTextPanelMargin.height));
    panel->setPosition(0, kTextPanelY);
    addChild(panel, kBackZOrder, kPanelTag);
    listenToTaps();
}

// Builds a hint without a panel and without a touch listener, so the player can make the gesture
// while it shows. If the skeleton cannot be read, the particle may still appear and the replay
// timers find nothing to play.
void DialogLabel::buildFingerHint() {
    const FingerLook* look = fingerLookOf(textId);
    fingerSkeleton = SkeletonNode::createWithFiles(kFingerSkeleton, kFingerAtlas, kFingerScale);
    if (fingerSkeleton) {
        addChild(fingerSkeleton);
        fingerSkeleton->setEndListener([this](int track) { onFingerEnd(track); });
        if (look->animation) {
            fingerSkeleton->setAnimation(0, look->animation, look->loop);
        }
    } else {
        log("DialogLabel: the finger's skeleton %s cannot be read", kFingerSkeleton);
    }
    if (look->particle) {
        addFingerParticle();
    }
    // The first stroke starts at once above; the timer repeats it, for example every 5 seconds for
    // id 63. Each animation has its own callback because a scheduled method receives just the
    // elapsed time, not a name.
    if (look->replaySeconds > 0) {
        if (std::strcmp(look->animation, "seed") == 0) {
            schedule(&DialogLabel::seedUpdate, look->replaySeconds);
        } else if (std::strcmp(look->animation, "star") == 0) {
            schedule(&DialogLabel::starUpdate, look->replaySeconds);
        } else {
            schedule(&DialogLabel::catUpdate, look->replaySeconds);
        }
    }
    if (textId == kCatHint) {
        setScale(kCatHintScale);
    }
    if (textId == kPulseHint) {
        // One pulse takes 0.4 seconds: 0.2 down to 0.8 and 0.2 back to 1. The scales are absolute,
        // so they would override a fixed scale like the one id 65 gets.
        runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(kPulseSeconds, kPulseScale), ScaleTo::create(kPulseSeconds, 1.0f))));
    }
}

void DialogLabel::addFingerParticle() {
    touchParticle = ParticleSystem::create(kFingerParticle);
    if (!touchParticle) {
        return;
    }
    touchParticle->setPosition(0, 0);
    addChild(touchParticle);
    // particleEffectUpdate() uses both the skeleton and the particle unchecked, so it is scheduled
    // when both exist. This needs buildFingerHint() to create the skeleton first. Without a
    // skeleton the particle rests at the origin.
    if (fingerSkeleton) {
        schedule(&DialogLabel::particleEffectUpdate);
    }
}

// Hides finger and sparkle when one of the names in kHiddenAfter ends; replayStroke() shows them
// again. For id 63 the finger is thus gone from the end of a stroke until the next 5 second tick.
void DialogLabel::onFingerEnd(int track) {
    const TrackEntry* ending = fingerSkeleton->getCurrent(track);
    if (!ending) {
        return;
    }
    for (const char* name : kHiddenAfter) {
        if (ending->getAnimationName() == name) {
            fingerSkeleton->setVisible(false);
            if (touchParticle) {
                touchParticle->setVisible(false);
            }
            return;
        }
    }
}

void DialogLabel::replayStroke(const char* animation) {
    if (!fingerSkeleton) {
        return;
    }
    // Visibility is restored after the animation is set, so an end event raised by replacing the
    // old stroke cannot leave the new one hidden.
    fingerSkeleton->setAnimation(0, animation, false);
    fingerSkeleton->setVisible(true);
    if (touchParticle) {
        touchParticle->setVisible(true);
    }
}

void DialogLabel::seedUpdate(float) { replayStroke("seed"); }

void DialogLabel::starUpdate(float) { replayStroke("star"); }

void DialogLabel::catUpdate(float) { replayStroke("cat"); }

// The sparkle follows the fingertip.
void DialogLabel::particleEffectUpdate(float) {
    const Bone* tip = fingerSkeleton->findBone(kFingerBone);
    if (!tip) {
        return;
    }
    // The bone's position is in the skeleton's own space. Going through world space accounts for
    // the skeleton's scale of 1.5 before the point is expressed in this node, the particle's
    // parent.
    const Vec2 world = fingerSkeleton->convertToWorldSpace(Vec2(tip->getWorldX(), tip->getWorldY()));
    touchParticle->setPosition(convertToNodeSpace(world));
}

// While a dialogue stands every touch on the screen ends at it; only a tap on its panel counts.
void DialogLabel::listenToTaps() {
    touchListener = TouchListener::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    // The negative priority ranks this listener ahead of those attached to nodes, so swallowing
    // keeps touches from the controls and the level.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touchListener, kTapPriority);
}

// Returns true even for a touch beside the panel or with no panel at all, since an unclaimed touch
// would pass on to the game.
bool DialogLabel::onTouchBegan(Touch* touch, Event*) {
    const Node* panel = getChildByTag(kPanelTag);
    if (!panel) {
        return true;
    }
    Rect box = panel->getBoundingBox();
    box.origin = convertToWorldSpace(box.origin);
    // isClosing guards the 0.2 seconds of the closing animation: a second tap in that time would
    // run callback(), and with it the chain step, twice.
    if (box.containsPoint(touch->getLocation()) && !isClosing) {
        isClosing = true;
        runAction(
            Sequence::create(Spawn::create(ScaleTo::create(kCloseSeconds, kCloseScale), FadeOut::create(kCloseSeconds)),
                             CallFunc::create([this] { callback(); })));
    }
    return true;
}

void DialogLabel::onTouchMoved(Touch*, Event*) {}

void DialogLabel::onTouchEnded(Touch*, Event*) {}

// Null when no scene runs, when it has no child with the map tag, or when that child is not a
// MapLayer.
MapLayer* DialogLabel::levelLayer() {
    Scene* running = Director::getInstance()->getRunningScene();
    return running ? dynamic_cast<MapLayer*>(running->getChildByTag(GameScene::TAG_MAP)) : nullptr;
}

void DialogLabel::onEnter() {
    Node::onEnter();
    MapLayer* level = levelLayer();
    if (!level) {
        return;
    }
    // A plain dialogue raises the flag but leaves the hero alone. Otherwise the id decides: 42
    // stops hero and level, while hint 61 does neither.
    if (speakType == SPEAK_PLAIN) {
        level->isDialogShowing = true;
    } else if (textId < kFirstFreeId) {
        if (Cat* hero = level->getCat()) {
            hero->setAttackStatus(Cat::STATUS_STAND, Cat::ATTACK_FREE);
            hero->setStatus(Cat::STATUS_STAND);
        }
        level->isDialogShowing = true;
    }
}

void DialogLabel::onExit() {
    Node::onExit();
    // A numbered dialogue leaves the flag alone here, because its successor in the chain may
    // already be on screen and need it raised.
    if (speakType == SPEAK_PLAIN) {
        clearDialogFlag(levelLayer());
    }
}

// This way out skips callback(), so no chain step runs; a plain dialogue still lowers the flag in
// onExit().
void DialogLabel::setRemoveAuto() { scheduleOnce(&DialogLabel::remove, kRemoveAutoSeconds); }

void DialogLabel::remove(float) { removeFromParent(); }

void DialogLabel::clearDialogFlag(MapLayer* level) {
    if (level) {
        level->isDialogShowing = false;
    }
}
