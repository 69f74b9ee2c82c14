/*
 * Builds a menu button around a single content node and animates it through press, release and
 * activation. Each factory passes an init overload to build; that init creates its pictures, calls
 * beginInit, fills a content node and hands it to finishInit, which installs it through setNode.
 * From then on selected shrinks the button, while unselected and activate bring it back to the
 * _restScale that selected recorded. Disabling saves the button's colour in _colorBackup, and
 * enabling puts it back.
 */
#include "core/MyButton.h"

#include <new>

#include "actions/ScaleTo.h"
#include "base/Log.h"
#include "core/GameConstants.h"
#include "nodes/Label.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/Sprite.h"

using namespace engine;

namespace {

// Marks the zoom among the button's actions, so that selected and unselected can find and stop it
// without touching others.
constexpr int kZoomActionTag = 0x4d42;
constexpr float kPressedScale = 0.85f;
constexpr float kZoomSeconds = 0.1f;
const Color3B kDisabledColor(126, 126, 126);

// The text sits a little left of the stretched frame's centre.
constexpr float kTextOffsetX = -10;

const char* const kPriceBoxFrame = "box01.png";
const Size kPriceBoxSize(180, 90);
const Vec2 kPriceLabelPosition(60, 45);
const Vec2 kPriceIconPosition(135, 45);
constexpr float kPriceIconWidth = 45;

const char* const kNumberCharMap = "number/u0000.png";
constexpr int kNumberCharWidth = 35;
constexpr int kNumberCharHeight = 50;
constexpr int kNumberFirstChar = '0';
// Label and icon of the number form stand this far left and right of the centre.
constexpr float kNumberSpread = 50;
// Longer numbers are shrunk so they stay inside the background.
constexpr int kLargeNumber = 1000;
constexpr float kLargeNumberScale = 0.7f;

Vec2 centreOf(const Size& size) { return Vec2(size.width / 2, size.height / 2); }

// A plain holder whose colour and opacity reach its pictures, so a disabled button greys them.
Node* makeContent() {
    Node* content = Node::create();
    content->setCascadeColorEnabled(true);
    content->setCascadeOpacityEnabled(true);
    return content;
}

// The picture with its lower-left corner at the content's origin; the content takes its size.
void addBackground(Node* content, Node* background) {
    background->setPosition(centreOf(background->getContentSize()));
    content->addChild(background, 0, MyButton::kBackgroundTag);
    content->setContentSize(background->getContentSize());
}

Label* makeNumberLabel(int number) {
    Label* label = Label::createWithCharMap(std::to_string(number), kNumberCharMap, kNumberCharWidth, kNumberCharHeight,
                                            kNumberFirstChar);
    if (label != nullptr) {
        label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    }
    return label;
}

}  // namespace

// A failed init deletes the object directly, which is right only because it joins the autorelease
// pool after success. The lambdas capture by reference; that holds because build runs them before
// it returns.
template <class Init>
MyButton* MyButton::build(Init init) {
    auto* button = new (std::nothrow) MyButton();
    if (button == nullptr) {
        return nullptr;
    }
    if (!init(button)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

MyButton* MyButton::create(const std::string& frameName) {
    return build([&](MyButton* button) { return button->init(frameName); });
}

MyButton* MyButton::create(const std::string& frameName, const std::string& text, const Size& size, int fontSize,
                           const Color3B& color) {
    return build([&](MyButton* button) { return button->init(frameName, text, size, fontSize, color); });
}

MyButton* MyButton::createWithBuy(const std::string& backgroundFrame, const std::string& iconFrame) {
    return build([&](MyButton* button) { return button->initWithBuy(backgroundFrame, iconFrame); });
}

MyButton* MyButton::createWithBuy(int price, const std::string& iconFrame) {
    return build([&](MyButton* button) { return button->initWithBuy(price, iconFrame); });
}

MyButton* MyButton::createWithBuy(const std::string& backgroundFrame, int number, const std::string& iconFrame) {
    return build([&](MyButton* button) { return button->initWithBuy(backgroundFrame, number, iconFrame); });
}

bool MyButton::init(const std::string& frameName) {
    Sprite* background = Sprite::createWithSpriteFrameName(frameName);
    // A false return here makes build delete the button, before any content node has been made.
    if (!beginInit() || background == nullptr) {
        return false;
    }
    Node* content = makeContent();
    addBackground(content, background);
    return finishInit(content);
}

bool MyButton::init(const std::string& frameName, const std::string& text, const Size& size, int fontSize,
                    const Color3B& color) {
    NineSliceSprite* background = NineSliceSprite::createWithSpriteFrameName(frameName);
    Label* label = Label::createWithTTF(text, GAME_FONT, static_cast<float>(fontSize));
    if (!beginInit() || background == nullptr || label == nullptr) {
        return false;
    }
    // Resized before addBackground, which centres the picture by its current size and gives the
    // content that same size.
    background->setContentSize(size);
    Node* content = makeContent();
    addBackground(content, background);
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // In a 200 by 80 button the label's middle lands at (90, 40).
    label->setPosition(size.width / 2 + kTextOffsetX, size.height / 2);
    label->setColor(color);
    content->addChild(label);
    // Stored before finishInit without being lost: setNode clears the label only when it replaces
    // earlier content, and a new button has none.
    _textLabel = label;
    return finishInit(content);
}

bool MyButton::initWithBuy(const std::string& backgroundFrame, const std::string& iconFrame) {
    Sprite* background = Sprite::createWithSpriteFrameName(backgroundFrame);
    Sprite* icon = Sprite::createWithSpriteFrameName(iconFrame);
    if (!beginInit() || background == nullptr || icon == nullptr) {
        return false;
    }
    Node* content = makeContent();
    addBackground(content, background);
    icon->setPosition(centreOf(background->getContentSize()));
    content->addChild(icon);
    return finishInit(content);
}

bool MyButton::initWithBuy(int price, const std::string& iconFrame) {
    NineSliceSprite* box = NineSliceSprite::createWithSpriteFrameName(kPriceBoxFrame);
    Sprite* icon = Sprite::createWithSpriteFrameName(iconFrame);
    Label* label = makeNumberLabel(price);
    if (!beginInit() || box == nullptr || icon == nullptr || label == nullptr) {
        return false;
    }
    // At 180 by 90 the fixed label and icon positions both lie on the box's middle line, y = 45.
    box->setContentSize(kPriceBoxSize);
    Node* content = makeContent();
    addBackground(content, box);
    label->setPosition(kPriceLabelPosition);
    label->setColor(Color3B::WHITE);
    content->addChild(label);
    icon->setPosition(kPriceIconPosition);
    // One factor from the width serves both axes, so the icon keeps its proportions: a picture 90
    // wide gets 0.5. A zero width skips the division and leaves the scale as it was.
    const float iconWidth = icon->getContentSize().width;
    if (iconWidth > 0) {
        icon->setScale(kPriceIconWidth / iconWidth);
    }
    content->addChild(icon);
    _textLabel = label;
    return finishInit(content);
}

// The label is not kept in _textLabel, so setContent has no effect on the number shown here.
bool MyButton::initWithBuy(const std::string& backgroundFrame, int number, const std::string& iconFrame) {
    Sprite* background = Sprite::createWithSpriteFrameName(backgroundFrame);
    Sprite* icon = Sprite::createWithSpriteFrameName(iconFrame);
    Label* label = makeNumberLabel(number);
    if (!beginInit() || background == nullptr || icon == nullptr || label == nullptr) {
        return false;
    }
    Node* content = makeContent();
    addBackground(content, background);
    const Vec2 centre = centreOf(background->getContentSize());
    // On a background 300 wide the label's middle is at x = 100 and the icon's at x = 200.
    label->setPosition(centre.x - kNumberSpread, centre.y);
    // 1000 itself keeps full size; 1001 is the first number drawn at 0.7.
    if (number > kLargeNumber) {
        label->setScale(kLargeNumberScale);
    }
    content->addChild(label);
    icon->setPosition(centre.x + kNumberSpread, centre.y);
    content->addChild(icon);
    return finishInit(content);
}

// The button starts with no callback, which its owner supplies later. The middle anchor makes the
// zoom shrink it about its centre instead of towards a corner.
bool MyButton::beginInit() {
    if (!MenuItem::initWithCallback(nullptr)) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

// The qualified setEnabled bypasses the override, so no colour is swapped before _colorBackup and
// _disabledColor have their values. Cascading is switched on for the button as well as the
// content, since a colour set on the button has to pass through both to reach the pictures.
bool MyButton::finishInit(Node* content) {
    MenuItem::setEnabled(true);
    _restScale = 1;
    _colorBackup = Color3B::WHITE;
    _disabledColor = kDisabledColor;
    setNode(content);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Null empties the button but leaves its content size unchanged. A refused node leaves the old
// content, and its label, in place.
void MyButton::setNode(Node* node) {
    if (node == _content) {
        return;
    }
    if (node != nullptr && node->getParent() != nullptr) {
        log("MyButton: content refused, it already has a parent");
        return;
    }
    if (node != nullptr) {
        setContentSize(node->getContentSize());
        addChild(node);
        node->setPosition(Vec2::ZERO);
        node->setAnchorPoint(Vec2::ZERO);
    }
    if (_content != nullptr) {
        // The label lives inside the old content and goes with it.
        _textLabel = nullptr;
        removeChild(_content, true);
    }
    _content = node;
}

void MyButton::setContent(const std::string& text) {
    if (_textLabel != nullptr) {
        _textLabel->setString(text);
    }
}

// Colours the direct children, not the button itself, so this colour is not the one setEnabled
// saves and restores.
void MyButton::setButtonColor(const Color3B& color) {
    for (Node* child : getChildren()) {
        child->setColor(color);
    }
}

Node* MyButton::getButtonBg() const { return _content != nullptr ? _content->getChildByTag(kBackgroundTag) : nullptr; }

void MyButton::selected() {
    if (!isEnabled()) {
        return;
    }
    MenuItem::selected();
    // The current scale counts as the rest scale only when no zoom is running. Pressed again at
    // 0.9 on the way back to 1, the button still aims for 0.85; taking 0.9 as the rest scale would
    // aim for 0.765 and shrink it further with repeated taps.
    if (Action* zoom = getActionByTag(kZoomActionTag)) {
        stopAction(zoom);
    } else {
        _restScale = getScale();
    }
    runZoom(_restScale * kPressedScale);
}

void MyButton::unselected() {
    if (!isEnabled()) {
        return;
    }
    MenuItem::unselected();
    // A press zoom may still be running after a quick tap; stopped here, it cannot pull against
    // the zoom back.
    stopActionByTag(kZoomActionTag);
    runZoom(_restScale);
}

// Ends every action on the button, not just the zoom, and snaps to the rest scale without
// animation before MenuItem::activate runs.
void MyButton::activate() {
    if (!isEnabled()) {
        return;
    }
    stopAllActions();
    setScale(_restScale);
    MenuItem::activate();
}

// Colours are swapped only on a real change of state; otherwise disabling twice would save the
// disabled colour as the one to restore. A colour set on the button while it is disabled is
// overwritten on enabling. The base call comes last because the comparison needs the old state.
void MyButton::setEnabled(bool enabled) {
    if (enabled != isEnabled()) {
        if (enabled) {
            setColor(_colorBackup);
        } else {
            _colorBackup = getColor();
            setColor(_disabledColor);
        }
    }
    MenuItem::setEnabled(enabled);
}

// A zoom takes 0.1 seconds whatever the distance, and must carry the tag for a later press or
// release to stop it.
void MyButton::runZoom(float scale) {
    Action* zoom = ScaleTo::create(kZoomSeconds, scale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}
