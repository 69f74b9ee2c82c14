#pragma once

#include <initializer_list>

#include "actions/FiniteTimeAction.h"
#include "base/Vector.h"

namespace engine {

// The list a group action (a sequence, a spawn) is made from. A null entry refuses the whole
// list, with a log line that names the group and the position, because a group with a hole
// would run something other than what the caller wrote.
bool collectActions(std::initializer_list<FiniteTimeAction*> actions, const char* group,
                    Vector<FiniteTimeAction*>& list);

// A fresh copy of each action, in the same order.
Vector<FiniteTimeAction*> cloneActions(const Vector<FiniteTimeAction*>& actions);

}  // namespace engine
