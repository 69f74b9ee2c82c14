/*
 * Drives a menu button with injected touches and direct calls, then checks its scale, colour,
 * size, children, label and callback count. The fixture drops the user singleton before and after
 * a test and registers the sprite frames by which buttons are built. addButton places the button
 * under the touch point with a callback that counts into _fired. Time moves only when a test steps
 * it, so a check made straight after a touch sees the state before the next frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "audio/AudioEngine.h"
#include "core/MyButton.h"
#include "core/UserInfo.h"
#include "nodes/Label.h"
#include "storage/KeyValueStore.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"
#include "testing/TouchInjector.h"
#include "ui/Menu.h"

namespace {

using engine::Color3B;
using engine::Label;
using engine::Node;
using engine::Size;
using engine::Vec2;

const char* const kButtonFrame = "b001.png";
const Size kFrameSize(200, 100);
// soundsPlayed compares whole log entries with this text, arguments included, so it has to match
// the form in which the audio engine logs the call.
const char* const kSoundCall = "playEffect(sound/s024.mp3, false, 1, 0, 1)";
const Color3B kGrey(126, 126, 126);

// Looks at direct children only and returns the first label, or null if there is none.
Label* findLabel(const Node* content) {
    for (Node* child : content->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child)) {
            return label;
        }
    }
    return nullptr;
}

class MyButtonTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UserInfo::destroyInstance();
        engine::testing::registerSpriteFrame(kButtonFrame, kFrameSize);
        engine::testing::registerSpriteFrame("box01.png", Size(60, 60));
        engine::testing::registerSpriteFrame("icon.png", Size(90, 90));
    }

    void TearDown() override {
        UserInfo::destroyInstance();
        EngineTest::TearDown();
    }

    // In a menu at the window's centre, where the touches go.
    MyButton* addButton(float scale = 1) {
        MyButton* button = MyButton::create(kButtonFrame);
        button->setScale(scale);
        button->setCallback([this](engine::Ref*) { ++_fired; });
        scene()->addChild(engine::Menu::create(button));
        return button;
    }

    // This is the stored key behind UserInfo's effects switch. Tests turn it on so that a count of
    // zero sounds cannot be put down to muted effects.
    static void setEffectsOn(bool on) { engine::KeyValueStore::getInstance()->setBoolForKey("isPlayEffectMusic", on); }

    static long soundsPlayed() {
        const auto& calls = engine::AudioEngine::getInstance()->getCallLog();
        return std::count(calls.begin(), calls.end(), kSoundCall);
    }

    // Half of a 2048 x 1536 window. A 200 x 100 button centred there covers x 924 to 1124 and y
    // 718 to 818 at scale 1, so kOutside misses it.
    const Vec2 kCentre = Vec2(1024, 768);
    const Vec2 kOutside = Vec2(10, 10);
    engine::testing::TouchInjector _touch;
    int _fired = 0;
};

TEST_F(MyButtonTest, PressShrinksFromTheRestScaleAndLeavingSpringsBack) {
    MyButton* button = addButton(0.5f);
    _touch.began(0, kCentre);
    stepSeconds(0.1f);
    // 0.425 is 0.85 of the rest scale 0.5: the shrink is relative, and a fixed target of 0.85
    // would fail here.
    EXPECT_NEAR(button->getScale(), 0.425f, 1e-4f);

    _touch.moved(0, kOutside);
    stepSeconds(0.1f);
    EXPECT_NEAR(button->getScale(), 0.5f, 1e-4f);
    EXPECT_EQ(_fired, 0);
}

TEST_F(MyButtonTest, PressDuringTheSpringBackKeepsTheRestScale) {
    MyButton* button = addButton(0.5f);
    _touch.began(0, kCentre);
    stepSeconds(0.1f);
    _touch.moved(0, kOutside);
    // Three frames leave the button part of the way back, which the assertion below confirms. If
    // the next press took the current scale, under 0.49, as the rest scale, it would shrink to
    // under 0.4165 and later spring back short of 0.5.
    stepFrames(3);
    ASSERT_LT(button->getScale(), 0.49f);

    _touch.moved(0, kCentre);
    stepSeconds(0.1f);
    EXPECT_NEAR(button->getScale(), 0.425f, 1e-4f);
    _touch.moved(0, kOutside);
    stepSeconds(0.1f);
    EXPECT_NEAR(button->getScale(), 0.5f, 1e-4f);
}

TEST_F(MyButtonTest, ActivationRestoresTheScaleAtOnceAndFiresWithoutASoundOfItsOwn) {
    // The callback plays the click sound, so the button playing it too would sound twice.
    setEffectsOn(true);
    MyButton* button = addButton(0.8f);

    _touch.began(0, kCentre);
    stepFrames(2);
    _touch.ended(0, kCentre);
    // No frame runs between the release and these checks, so the scale has to be set directly and
    // the shrink stopped, not animated back.
    EXPECT_FLOAT_EQ(button->getScale(), 0.8f);
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(_fired, 1);
    EXPECT_EQ(soundsPlayed(), 0);
}

TEST_F(MyButtonTest, DisabledButtonIsGreyIgnoresPressesAndGetsItsColourBack) {
    setEffectsOn(true);
    MyButton* button = addButton();
    button->setColor(Color3B::RED);

    button->setEnabled(false);
    // The second call must not save the grey as the colour to restore, or enabling the button
    // below would give grey instead of red.
    button->setEnabled(false);
    EXPECT_EQ(button->getColor(), kGrey);
    EXPECT_EQ(button->getButtonBg()->getDisplayedColor(), kGrey);

    // These calls bypass the menu, so the button itself has to refuse them while disabled.
    button->selected();
    stepSeconds(0.1f);
    button->activate();
    EXPECT_FLOAT_EQ(button->getScale(), 1);
    EXPECT_EQ(_fired, 0);
    EXPECT_EQ(soundsPlayed(), 0);

    button->setEnabled(true);
    EXPECT_EQ(button->getColor(), Color3B::RED);
    // Set while the button is enabled, the new colour shows at the next disabling.
    button->setDisabledColor(Color3B::BLUE);
    button->setEnabled(false);
    EXPECT_EQ(button->getColor(), Color3B::BLUE);
}

TEST_F(MyButtonTest, SetNodeWithItsOwnContentKeepsItAndANewNodeReplacesIt) {
    MyButton* button = MyButton::create(kButtonFrame, "Go", Size(300, 120), 40, Color3B::RED);
    ASSERT_NE(button, nullptr);
    scene()->addChild(button);
    Node* content = button->getButtonBg()->getParent();

    // Old and new content are the same node here. It has to remain the only child, with its
    // background and label still reachable, instead of being removed as the old content.
    button->setNode(content);
    ASSERT_EQ(button->getChildrenCount(), 1u);
    EXPECT_EQ(button->getChildren().front(), content);
    EXPECT_NE(button->getButtonBg(), nullptr);
    button->setContent("Stop");
    EXPECT_EQ(findLabel(content)->getString(), "Stop");

    Node* other = Node::create();
    other->setContentSize(Size(50, 40));
    button->setNode(other);
    // Nodes held only by the autorelease pool go here, so the calls below would run into any
    // pointer still kept to the old content.
    drainPool();
    ASSERT_EQ(button->getChildrenCount(), 1u);
    EXPECT_EQ(button->getChildren().front(), other);
    EXPECT_EQ(button->getContentSize(), Size(50, 40));
    EXPECT_EQ(button->getButtonBg(), nullptr);
    // Nothing is checked after this call: it only has to return without using the label that left
    // with the old content.
    button->setContent("gone with the old content");
}

TEST_F(MyButtonTest, NumberFormsShowTheirDigitsAndShrinkOnlyLargeNumbers) {
    struct Case {
        const char* name;
        MyButton* button;
        const char* digits;
        float scale;
    };
    // The limit applies only to the form with a button frame: 2500 shrinks its label to 0.7 while
    // 1000 stays at 1. The price form keeps scale 1 even for 2500.
    const Case cases[] = {
        {"price 2500", MyButton::createWithBuy(2500, "icon.png"), "2500", 1},
        {"number 2500", MyButton::createWithBuy(kButtonFrame, 2500, "icon.png"), "2500", 0.7f},
        {"number 1000", MyButton::createWithBuy(kButtonFrame, 1000, "icon.png"), "1000", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.button, nullptr);
        Label* label = findLabel(c.button->getButtonBg()->getParent());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.digits);
        EXPECT_FLOAT_EQ(label->getScale(), c.scale);
    }
    // The price form gets no button frame. With the 90 x 90 icon its content is as high as the
    // icon and twice as wide.
    EXPECT_EQ(cases[0].button->getContentSize(), Size(180, 90));
}

TEST_F(MyButtonTest, AMissingPictureFailsTheButton) {
    EXPECT_EQ(MyButton::create("none.png"), nullptr);
    EXPECT_EQ(MyButton::create("none.png", "Go", Size(300, 120), 40, Color3B::RED), nullptr);
    // The button frame exists here and only the icon is unknown, which still has to give null, not
    // a button without its icon.
    EXPECT_EQ(MyButton::createWithBuy(kButtonFrame, "none.png"), nullptr);
    EXPECT_EQ(MyButton::createWithBuy(100, "none.png"), nullptr);
    EXPECT_EQ(MyButton::createWithBuy("none.png", 100, "icon.png"), nullptr);
}

}  // namespace
