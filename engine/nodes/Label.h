#pragma once

#include <string>
#include <vector>

#include "base/Color4B.h"
#include "base/Size.h"
#include "scene/Node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// A text node. No font or picture is read: the size follows a fixed model so layouts are
// the same on every machine. Each ASCII code point advances half the font size, any other
// code point the whole size; lines are 1.2 font sizes high unless set; '\n' breaks a line,
// and with a width limit a line takes code points while they fit (at least one), inside
// words too. The size is (widest line, lines x line height), where each non-zero dimension
// replaces its side. A label passes its opacity and colour on to its children.
class Label : public Node {
public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // Glyphs of itemWidth x itemHeight cells, the first standing for startChar.
    static Label* createWithCharMap(const std::string& text, const std::string& charMapFile, int itemWidth,
                                    int itemHeight, int startChar);

    virtual bool initWithFont(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    virtual bool initWithCharMap(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                                 int startChar);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // In code points; each invalid byte counts as one.
    size_t getStringLength() const { return _codePoints.size(); }
    int getStringNumLines() const { return _numLines; }

    const std::string& getFontName() const { return _fontName; }
    float getFontSize() const { return _fontSize; }
    bool isCharMap() const { return _charMap; }
    const std::string& getCharMapFile() const { return _charMapFile; }
    // Cell index of each code point of a char-map label: its code minus the start char.
    const std::vector<int>& getGlyphIndices() const { return _glyphIndices; }

    // 0 means no limit; a non-zero dimension width takes precedence.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setLineHeight(float height);
    // The line height in use: the one set, else 1.2 font sizes.
    float getLineHeight() const;
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    // An outline never changes the size.
    void enableOutline(const Color4B& color, int outlineSize = -1);
    bool isOutlineEnabled() const { return _outlineEnabled; }
    const Color4B& getOutlineColor() const { return _outlineColor; }
    int getOutlineSize() const { return _outlineSize; }

protected:
    Label();

private:
    void updateContent();
    void layoutText();
    void layoutCharMap();
    float widthLimit() const;

    std::string _text;
    std::vector<char32_t> _codePoints;
    int _numLines = 0;

    std::string _fontName;
    float _fontSize = 0;
    bool _charMap = false;
    std::string _charMapFile;
    int _itemWidth = 0;
    int _itemHeight = 0;
    int _startChar = 0;
    std::vector<int> _glyphIndices;

    float _maxLineWidth = 0;
    float _lineHeight = 0;
    bool _lineHeightSet = false;
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;

    Color4B _textColor = Color4B::WHITE;
    bool _outlineEnabled = false;
    Color4B _outlineColor = Color4B::BLACK;
    int _outlineSize = 0;
};

}  // namespace engine
