/*
 * Computes a label's content size and line count from its text by arithmetic alone. Setters that
 * affect the size store their value and call updateContent, which picks the text or the char-map
 * layout. Both layouts read the code points that setString decoded, so the text is decoded once
 * per change, not once per layout.
 */
#include "nodes/Label.h"

#include <algorithm>

#include "base/Log.h"
#include "base/Utf8.h"

namespace engine {

namespace {

// Advances are counted in half font sizes so that sums and comparisons stay exact.
constexpr long kAsciiAdvanceHalves = 1;
// In halves of the font size: at size 20 an ASCII code point advances 10 and any other 20.
constexpr long kOtherAdvanceHalves = 2;
constexpr double kLineHeightPerFontSize = 1.2;
constexpr char32_t kLineBreak = U'\n';
constexpr char32_t kFirstNonAscii = 0x80;

long advanceHalves(char32_t codePoint) {
    return codePoint < kFirstNonAscii ? kAsciiAdvanceHalves : kOtherAdvanceHalves;
}

// The sum stays an integer until this one conversion, so long lines gather no rounding error from
// adding fractions.
double widthOfHalves(long halves, float fontSize) { return static_cast<double>(halves) * 0.5 * fontSize; }

}  // namespace

Label::Label() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    if (label->initWithFont(text, fontFile, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // Takes the same path as a TTF label; the font name is only stored and does not influence the
    // size.
    return createWithTTF(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithCharMap(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                                int startChar) {
    auto* label = new Label();
    if (label->initWithCharMap(text, charMapFile, itemWidth, itemHeight, startChar)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

// setString comes last because it lays the text out at once and needs the mode, font size and
// dimensions already in place.
bool Label::initWithFont(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                         TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _charMap = false;
    _fontName = fontName;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    setString(text);
    return true;
}

bool Label::initWithCharMap(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                            int startChar) {
    _charMap = true;
    _charMapFile = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startChar = startChar;
    setString(text);
    return true;
}

// Decodes the text and lays it out again, even when the text is unchanged. Invalid bytes are kept
// as code points, so they take up width and count in the string length; they are logged once per
// call, not once per byte.
void Label::setString(const std::string& text) {
    _text = text;
    _codePoints.clear();
    size_t invalidBytes = 0;
    for (const Utf8::CodePoint& codePoint : Utf8::decode(text)) {
        _codePoints.push_back(codePoint.value);
        invalidBytes += codePoint.valid ? 0 : 1;
    }
    if (invalidBytes > 0) {
        log("label: %zu invalid UTF-8 bytes in a text of %zu bytes, each counts as a replacement character",
            invalidBytes, text.size());
    }
    updateContent();
}

void Label::setMaxLineWidth(float width) {
    _maxLineWidth = width;
    updateContent();
}

void Label::setLineHeight(float height) {
    _lineHeight = height;
    // A separate flag rather than a zero test, so a height of 0 can be set on purpose.
    _lineHeightSet = true;
    updateContent();
}

float Label::getLineHeight() const {
    return _lineHeightSet ? _lineHeight : static_cast<float>(_fontSize * kLineHeightPerFontSize);
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(width, height);
    updateContent();
}

// Alignment, like the outline, has no part in the size, so no new layout is needed.
void Label::setAlignment(TextHAlignment hAlignment) { _hAlignment = hAlignment; }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    _outlineEnabled = true;
    _outlineColor = color;
    _outlineSize = outlineSize;
}

float Label::widthLimit() const { return _dimensions.width != 0 ? _dimensions.width : _maxLineWidth; }

void Label::updateContent() {
    if (_charMap) {
        layoutCharMap();
    } else {
        layoutText();
    }
}

// Breaks lines greedily, one code point at a time. With font size 20 and a limit of 25, "abc" puts
// a and b on the first line (20 wide); c would make it 30, so it starts a second. The result is 20
// wide and 48 high, two lines of 24.
void Label::layoutText() {
    // Empty text has zero size even when dimensions are set, and no lines.
    if (_codePoints.empty()) {
        _numLines = 0;
        setContentSize(Size::ZERO);
        return;
    }
    const double limit = widthLimit();
    // Starts with one open line, so max_element below always has an element. A trailing line break
    // leaves an empty last line that still counts towards the height.
    std::vector<long> lineHalves{0};
    size_t codePointsInLine = 0;
    for (char32_t codePoint : _codePoints) {
        if (codePoint == kLineBreak) {
            lineHalves.push_back(0);
            codePointsInLine = 0;
            continue;
        }
        const long advance = advanceHalves(codePoint);
        // The count check lets a code point wider than the limit stand alone on a line instead of
        // opening empty lines before it. A line that exactly meets the limit still fits.
        if (limit > 0 && codePointsInLine > 0 && widthOfHalves(lineHalves.back() + advance, _fontSize) > limit) {
            lineHalves.push_back(0);
            codePointsInLine = 0;
        }
        lineHalves.back() += advance;
        ++codePointsInLine;
    }
    _numLines = static_cast<int>(lineHalves.size());
    const long widest = *std::max_element(lineHalves.begin(), lineHalves.end());
    Size size(static_cast<float>(widthOfHalves(widest, _fontSize)),
              static_cast<float>(static_cast<double>(_numLines) * getLineHeight()));
    // Fixed dimensions replace the measured side only; the line count still reports every line,
    // even those beyond a fixed height.
    if (_dimensions.width != 0) {
        size.width = _dimensions.width;
    }
    if (_dimensions.height != 0) {
        size.height = _dimensions.height;
    }
    setContentSize(size);
}

// One row of equal cells: four code points in 16 x 20 cells give 64 x 20. Width limit, line height
// and dimensions are not consulted, and a line break takes a cell like any other code point.
void Label::layoutCharMap() {
    _glyphIndices.clear();
    for (char32_t codePoint : _codePoints) {
        // With a start char of 48, the digit 7 (code 55) gets index 7.
        _glyphIndices.push_back(static_cast<int>(codePoint) - _startChar);
    }
    if (_codePoints.empty()) {
        _numLines = 0;
        setContentSize(Size::ZERO);
        return;
    }
    _numLines = 1;
    setContentSize(
        Size(static_cast<float>(_codePoints.size()) * static_cast<float>(_itemWidth), static_cast<float>(_itemHeight)));
}

}  // namespace engine
