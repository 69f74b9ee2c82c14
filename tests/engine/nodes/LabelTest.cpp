/*
 * Checks how a label computes its size, line count and glyph indices from its text, using fixed
 * advances instead of real font metrics. Most of the work is a table of texts and limits that one
 * test feeds through a new label per row. The other tests change a living label and expect its
 * size to follow without an explicit refresh, and cover logging, character maps and what children
 * inherit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodes/Label.h"
#include "nodes/Sprite.h"
#include "testing/EngineTest.h"

using engine::Label;
using engine::Size;

namespace {

constexpr float kFontSize = 20;  // ASCII advances 10, other code points 20; lines are 24 high.

// One row of input and expected layout. A zero maxLineWidth means no wrapping, and a zero side in
// dimensions leaves that side to be computed from the text.
struct SizeCase {
    const char* name;
    std::string text;
    float maxLineWidth;
    Size dimensions;
    float lineHeight;  // 0 keeps the default
    Size expected;
    int lines;
};

// Wrapping counts code points, not words: "abcde" at width 25 fits two letters of 10 per line,
// giving lines of 2, 2 and 1, so the size is 20 by 72. A width in dimensions both wraps and
// becomes the result: 12 letters in 100 split into 10 and 2, reported as 100 by 48. Each byte of a
// malformed sequence counts as one code point 20 wide, so the three surrogate bytes give 60. Some
// literals are split because a hex escape would otherwise swallow a following letter such as b.
const std::vector<SizeCase> kSizeCases = {
    {"ascii", "abc", 0, {}, 0, {30, 24}, 1},
    {"cjk", "\xE4\xBD\xA0\xE5\xA5\xBD", 0, {}, 0, {40, 24}, 1},
    {"mixed",
     "a\xE4\xBD\xA0"
     "b",
     0,
     {},
     0,
     {40, 24},
     1},
    {"four-byte code point", "\xF0\x9F\x98\x80", 0, {}, 0, {20, 24}, 1},
    {"line breaks", "ab\ncde", 0, {}, 0, {30, 48}, 2},
    {"trailing break opens a line", "a\n", 0, {}, 0, {10, 48}, 2},
    {"empty", "", 0, {}, 0, {0, 0}, 0},
    {"empty ignores dimensions", "", 0, {100, 50}, 0, {0, 0}, 0},
    {"wraps inside a word", "abcde", 25, {}, 0, {20, 72}, 3},
    {"wraps cjk", "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C", 45, {}, 0, {40, 48}, 2},
    {"exact fit stays on one line", "abc", 30, {}, 0, {30, 24}, 1},
    {"spaces are not trimmed", "hello world", 30, {}, 0, {30, 96}, 4},
    {"a line takes at least one code point",
     "\xE4\xBD\xA0"
     "a",
     5,
     {},
     0,
     {20, 48},
     2},
    {"a break restarts the line", "abc\nde", 20, {}, 0, {20, 72}, 3},
    {"dimension width wraps and sets the width", "abcdefghijkl", 0, {100, 0}, 0, {100, 48}, 2},
    {"dimension width beats max width", "abcdef", 20, {40, 0}, 0, {40, 48}, 2},
    {"dimensions replace both sides", "abc", 0, {100, 50}, 0, {100, 50}, 1},
    {"dimension height alone", "abc", 0, {0, 100}, 0, {30, 100}, 1},
    {"line height set", "a\nb", 0, {}, 30, {10, 60}, 2},
    {"lone high byte",
     "a\xFF"
     "b",
     0,
     {},
     0,
     {40, 24},
     1},
    {"stray continuation byte", "\x80", 0, {}, 0, {20, 24}, 1},
    {"truncated sequence counts each byte", "\xE4\xB8", 0, {}, 0, {40, 24}, 1},
    {"truncated sequence at the end", "ab\xE4", 0, {}, 0, {40, 24}, 1},
    {"lead byte before ascii",
     "\xE4"
     "a",
     0,
     {},
     0,
     {30, 24},
     1},
    {"overlong form", "\xC0\xAF", 0, {}, 0, {40, 24}, 1},
    {"surrogate", "\xED\xA0\x80", 0, {}, 0, {60, 24}, 1},
    {"above the last code point", "\xF4\x90\x80\x80", 0, {}, 0, {80, 24}, 1},
    {"bad bytes wrap like others", "\xFF\xFF", 20, {}, 0, {20, 48}, 2},
};

}  // namespace

class LabelTest : public engine::testing::EngineTest {};

TEST_F(LabelTest, SizeFollowsTheTextModel) {
    for (const SizeCase& c : kSizeCases) {
        // Names the row in a failure message, since the whole table runs inside one test.
        SCOPED_TRACE(c.name);
        Label* label = Label::createWithTTF(c.text, "fonts/absent.ttf", kFontSize, c.dimensions);
        ASSERT_NE(label, nullptr);
        label->setMaxLineWidth(c.maxLineWidth);
        if (c.lineHeight > 0) {
            label->setLineHeight(c.lineHeight);
        }
        EXPECT_FLOAT_EQ(label->getContentSize().width, c.expected.width);
        EXPECT_FLOAT_EQ(label->getContentSize().height, c.expected.height);
        EXPECT_EQ(label->getStringNumLines(), c.lines);
        EXPECT_EQ(label->getString(), c.text);
    }
}

TEST_F(LabelTest, SizeFollowsLaterChanges) {
    Label* label = Label::createWithSystemFont("abcd", "Arial", kFontSize);
    label->setString("abcdef");
    EXPECT_EQ(label->getContentSize(), Size(60, 24));
    // Six letters of 10 break into two lines of three; setting the limit back to 0 turns wrapping
    // off again.
    label->setMaxLineWidth(30);
    EXPECT_EQ(label->getContentSize(), Size(30, 48));
    label->setMaxLineWidth(0);
    EXPECT_EQ(label->getContentSize(), Size(60, 24));
    // The outline leaves the measured size alone.
    label->enableOutline(engine::Color4B::BLACK, 3);
    EXPECT_EQ(label->getContentSize(), Size(60, 24));
}

TEST_F(LabelTest, InvalidBytesAreLoggedOncePerText) {
    Label* label = Label::createWithTTF("ok", "fonts/absent.ttf", kFontSize);
    // Creation has logged nothing, so the single line counted below comes from the bad bytes.
    EXPECT_TRUE(logCapture().lines().empty());
    label->setString("\xFF\xFE\xE4");
    EXPECT_EQ(label->getStringLength(), 3u);
    // These setters change the layout of the same text, which must not log the bad bytes again.
    label->setMaxLineWidth(10);
    label->setLineHeight(5);
    ASSERT_EQ(logCapture().lines().size(), 1u);
    EXPECT_TRUE(logCapture().contains("invalid UTF-8"));
}

TEST_F(LabelTest, CharMapIndexesGlyphsFromTheStartChar) {
    Label* label = Label::createWithCharMap("12:5", "fonts/digits.png", 20, 30, '0');
    ASSERT_NE(label, nullptr);
    // An index is the character's distance from the start character. The colon follows '9' in
    // ASCII, so it maps to 10, and four cells of 20 by 30 give 80 by 30.
    EXPECT_EQ(label->getGlyphIndices(), (std::vector<int>{1, 2, 10, 5}));
    EXPECT_EQ(label->getContentSize(), Size(80, 30));

    label->setString("9");
    EXPECT_EQ(label->getGlyphIndices(), std::vector<int>{9});
    EXPECT_EQ(label->getContentSize(), Size(20, 30));

    label->setString("");
    EXPECT_TRUE(label->getGlyphIndices().empty());
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
}

TEST_F(LabelTest, PassesOpacityAndColourToChildren) {
    Label* label = Label::createWithTTF("score", "fonts/absent.ttf", kFontSize);
    engine::Sprite* icon = engine::Sprite::create();
    label->addChild(icon);
    label->setOpacity(102);
    label->setColor(engine::Color3B::RED);
    // The icon's own opacity and colour are never set, so the values it displays come from the
    // label.
    EXPECT_EQ(icon->getDisplayedOpacity(), 102);
    EXPECT_EQ(icon->getDisplayedColor(), engine::Color3B::RED);
}
