/*
 * Fills and copies the child lists of group actions.
 */
#include "actions/ActionList.h"

#include <cstddef>

#include "base/Log.h"

namespace engine {

// Entries ahead of a null are already in the list when this returns false, so use the list only on
// true. Positions count from 0: a null second entry is logged as position 1.
bool collectActions(std::initializer_list<FiniteTimeAction*> actions, const char* group,
                    Vector<FiniteTimeAction*>& list) {
    size_t position = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            log("%s: null action at position %zu", group, position);
            return false;
        }
        list.pushBack(action);
        ++position;
    }
    return true;
}

Vector<FiniteTimeAction*> cloneActions(const Vector<FiniteTimeAction*>& actions) {
    Vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* action : actions) {
        copies.pushBack(action->clone());
    }
    return copies;
}

}  // namespace engine
