/*
 * Holds a text field's state and plays a user's editing into it as a begin, type, end sequence
 * reported to the delegate. Typing starts the session itself when none is open. Each step stores
 * its new state before it calls the delegate, so a delegate that reads the box or calls back into
 * it finds the change already made.
 */
#include "ui/EditBox.h"

#include "base/Utf8.h"
#include "nodes/NineSliceSprite.h"
#include "ui/EditBoxDelegate.h"

namespace engine {

EditBox::EditBox() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

EditBox* EditBox::create(const Size& size, NineSliceSprite* normal, NineSliceSprite* pressed,
                         NineSliceSprite* disabled) {
    auto* box = new EditBox();
    if (box->initWithSizeAndBackground(size, normal, pressed, disabled)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

bool EditBox::initWithSizeAndBackground(const Size& size, NineSliceSprite* normal, NineSliceSprite* pressed,
                                        NineSliceSprite* disabled) {
    setContentSize(size);
    _normal = addBackground(normal, true);
    _pressed = addBackground(pressed, false);
    _disabled = addBackground(disabled, false);
    return true;
}

NineSliceSprite* EditBox::addBackground(NineSliceSprite* background, bool visible) {
    if (!background) {
        return nullptr;
    }
    background->setContentSize(getContentSize());
    background->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    background->setVisible(visible);
    addChild(background);
    // The parent check keeps a pointer just for a background that addChild really attached to this
    // box.
    return background->getParent() == this ? background : nullptr;
}

std::string EditBox::fitToMaxLength(const std::string& text) const {
    // With a limit of 5, "abcd" joined with "xyz" comes back as "abcdx"; a limit of 0 or -1
    // returns the text whole.
    return _maxLength > 0 ? Utf8::truncate(text, static_cast<size_t>(_maxLength)) : text;
}

void EditBox::beginEditing() {
    if (_editing) {
        return;
    }
    _editing = true;
    if (_delegate) {
        // The delegate may drop the last reference to the box.
        ScopedRetain hold(this);
        _delegate->editBoxEditingDidBegin(this);
    }
}

void EditBox::typeText(const std::string& text) {
    ScopedRetain hold(this);
    beginEditing();
    // The limit covers the joined text, so a longer text set from code is cut, and reported as
    // changed, at the next typing.
    const std::string typed = fitToMaxLength(_text + text);
    if (typed != _text) {
        _text = typed;
        if (_delegate) {
            _delegate->editBoxTextChanged(this, _text);
        }
    }
}

void EditBox::endEditing() {
    if (!_editing) {
        return;
    }
    _editing = false;
    ScopedRetain hold(this);
    if (_delegate) {
        _delegate->editBoxEditingDidEnd(this);
    }
    // Tested again because the call above may have cleared the delegate.
    if (_delegate) {
        _delegate->editBoxReturn(this);
    }
}

}  // namespace engine
