/*
 * Drives an EditBox from code, by typing, setting text and starting or ending editing, and
 * compares the delegate calls it makes with an exact expected list. The fixture's delegate writes
 * each call down as a short text, so one vector comparison checks both which calls came and in
 * what order. The last test leaves the delegate aside and looks at the background sprites.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodes/NineSliceSprite.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"
#include "ui/EditBox.h"
#include "ui/EditBoxDelegate.h"

using engine::EditBox;
using engine::Size;

namespace {

// Ignores the box passed to it, so the record cannot tell two boxes apart; tests attach it to one
// box.
class RecordingDelegate : public engine::EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("begin"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        calls.push_back("changed:" + text);
        // Removes the node from inside the callback, while typeText is still running. The pointer
        // is cleared so that a later change does not use a node that may be gone.
        if (removeOnChange) {
            removeOnChange->removeFromParent();
            removeOnChange = nullptr;
        }
    }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("end"); }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }

    std::vector<std::string> calls;
    engine::Node* removeOnChange = nullptr;
};

}  // namespace

class EditBoxTest : public engine::testing::EngineTest {
protected:
    // The sprite frame is registered first because the background is created from its name. The
    // delegate is a member of the fixture, so the address given to the box stays good for the
    // whole test body.
    EditBox* makeBox() {
        engine::testing::registerSpriteFrame("field.png", Size(24, 24));
        EditBox* box = EditBox::create(Size(400, 60), engine::NineSliceSprite::createWithSpriteFrameName("field.png"));
        box->setDelegate(&delegate);
        scene()->addChild(box);
        return box;
    }

    RecordingDelegate delegate;
};

TEST_F(EditBoxTest, TypingKeepsToTheMaxLengthAndTellsTheDelegateInOrder) {
    EditBox* box = makeBox();
    box->setMaxLength(5);
    box->typeText("abc");
    // Three UTF-8 characters of three bytes each. The limit of 5 counts characters, not bytes:
    // after "abc" two of them fit and the third is cut, leaving 9 bytes.
    box->typeText("\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96");
    // The box is already full, so nothing is added and no change is reported.
    box->typeText("x");
    box->endEditing();
    // Ending twice must report "end" and "return" once.
    box->endEditing();

    const std::string expectedText = "abc\xE4\xBD\xA0\xE5\xA5\xBD";
    EXPECT_EQ(box->getText(), expectedText);
    // "begin" comes first although the test never calls beginEditing: typing starts the editing by
    // itself.
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"begin", "changed:abc", "changed:" + expectedText, "end", "return"}));
}

TEST_F(EditBoxTest, TextSetInCodeTellsNobody) {
    EditBox* box = makeBox();
    box->setMaxLength(3);
    // Five characters against a limit of 3: the limit holds for typing, not for text set in code.
    box->setText("hello");
    EXPECT_EQ(box->getText(), "hello");
    EXPECT_TRUE(delegate.calls.empty());

    // 0 lifts the limit, so the "!" below still goes in as the sixth character. The second
    // beginEditing adds no second "begin".
    box->setMaxLength(0);
    box->beginEditing();
    box->beginEditing();
    box->typeText("!");
    EXPECT_EQ(box->getText(), "hello!");
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"begin", "changed:hello!"}));
}

// After typeText the box may no longer exist, so the test looks at the scene and the record and
// not at the box. No "end" or "return" is expected, even after another frame.
TEST_F(EditBoxTest, DelegateMayRemoveTheBoxWhileTyping) {
    EditBox* box = makeBox();
    delegate.removeOnChange = box;
    box->typeText("a");
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    stepFrames(1);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"begin", "changed:a"}));
}

TEST_F(EditBoxTest, BackgroundsStretchToTheBox) {
    engine::testing::registerSpriteFrame("field.png", Size(24, 24));
    engine::testing::registerSpriteFrame("field_on.png", Size(24, 24));
    auto* normal = engine::NineSliceSprite::createWithSpriteFrameName("field.png");
    auto* pressed = engine::NineSliceSprite::createWithSpriteFrameName("field_on.png");
    // The disabled background is left out and stays null. Both given sprites are 24 by 24 and only
    // the normal one starts out visible.
    EditBox* box = EditBox::create(Size(400, 60), normal, pressed);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), Size(400, 60));
    EXPECT_EQ(normal->getParent(), box);
    EXPECT_EQ(normal->getContentSize(), Size(400, 60));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_EQ(box->getDisabledBackground(), nullptr);

    // A null background is allowed and gives a box without children.
    EditBox* bare = EditBox::create(Size(100, 40), nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getChildrenCount(), 0u);
}
