/*
 * Gives the begin, change and end calls empty bodies, so a subclass has to define just the return
 * call.
 */
#include "ui/EditBoxDelegate.h"

namespace engine {

EditBoxDelegate::~EditBoxDelegate() = default;

void EditBoxDelegate::editBoxEditingDidBegin(EditBox*) {}

void EditBoxDelegate::editBoxTextChanged(EditBox*, const std::string&) {}

void EditBoxDelegate::editBoxEditingDidEnd(EditBox*) {}

}  // namespace engine
