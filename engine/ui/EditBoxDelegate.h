#pragma once

#include <string>

namespace engine {

class EditBox;

// Told about a user's editing of an edit box, in this order: editing begins, the text
// changes (any number of times), editing ends, then the return key.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate();

    virtual void editBoxEditingDidBegin(EditBox* editBox);
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text);
    virtual void editBoxEditingDidEnd(EditBox* editBox);
    virtual void editBoxReturn(EditBox* editBox) = 0;
};

}  // namespace engine
