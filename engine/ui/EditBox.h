#pragma once

#include <string>

#include "base/Color3B.h"
#include "base/Color4B.h"
#include "base/Size.h"
#include "scene/Node.h"

namespace engine {

class EditBoxDelegate;
class NineSliceSprite;

// A one-line text field. There is no keyboard: the host (or a test) plays the user's part
// through beginEditing, typeText and endEditing, which keep to the maximum length and tell
// the delegate in order. Setting the text from code tells nobody.
class EditBox : public Node {
public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };

    static constexpr int kDefaultFontSize = 20;
    // No limit.
    static constexpr int kNoMaxLength = -1;

    // The backgrounds may be null; each one given is a child stretched to the box's size,
    // only the normal one visible.
    static EditBox* create(const Size& size, NineSliceSprite* normal, NineSliceSprite* pressed = nullptr,
                           NineSliceSprite* disabled = nullptr);
    virtual bool initWithSizeAndBackground(const Size& size, NineSliceSprite* normal, NineSliceSprite* pressed,
                                           NineSliceSprite* disabled);

    void setText(const std::string& text) { _text = text; }
    const std::string& getText() const { return _text; }
    void setPlaceHolder(const std::string& placeHolder) { _placeHolder = placeHolder; }
    const std::string& getPlaceHolder() const { return _placeHolder; }
    void setFontColor(const Color3B& color) { _fontColor = Color4B(color, 255); }
    void setFontColor(const Color4B& color) { _fontColor = color; }
    const Color4B& getFontColor() const { return _fontColor; }
    void setFontSize(int size) { _fontSize = size; }
    int getFontSize() const { return _fontSize; }
    // In code points; zero or less means no limit.
    void setMaxLength(int maxLength) { _maxLength = maxLength; }
    int getMaxLength() const { return _maxLength; }
    void setReturnType(KeyboardReturnType type) { _returnType = type; }
    KeyboardReturnType getReturnType() const { return _returnType; }
    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputMode getInputMode() const { return _inputMode; }
    // Not retained.
    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }

    NineSliceSprite* getNormalBackground() const { return _normal; }
    NineSliceSprite* getPressedBackground() const { return _pressed; }
    NineSliceSprite* getDisabledBackground() const { return _disabled; }

    // The user's side. Typing begins editing when it has not begun, appends what still
    // fits under the maximum length and reports a change only when the text changed.
    void beginEditing();
    void typeText(const std::string& text);
    // Ends editing, then presses return; nothing when not editing.
    void endEditing();
    bool isEditing() const { return _editing; }

protected:
    EditBox();

private:
    NineSliceSprite* addBackground(NineSliceSprite* background, bool visible);
    std::string fitToMaxLength(const std::string& text) const;

    std::string _text;
    std::string _placeHolder;
    Color4B _fontColor = Color4B::WHITE;
    int _fontSize = kDefaultFontSize;
    int _maxLength = kNoMaxLength;
    KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
    InputMode _inputMode = InputMode::ANY;
    EditBoxDelegate* _delegate = nullptr;
    NineSliceSprite* _normal = nullptr;
    NineSliceSprite* _pressed = nullptr;
    NineSliceSprite* _disabled = nullptr;
    bool _editing = false;
};

}  // namespace engine
