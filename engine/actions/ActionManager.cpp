/*
 * Keeps one element per target, in an ordered list for stepping and a map for lookup, and holds a
 * reference to the target and to each of its actions. Removing an action only empties its slot and
 * sets _dirty; compact() later closes the gaps and frees elements left with no action. During
 * update() that cleanup waits until the stepping is over, so callbacks can add or remove actions
 * without shifting the indices in use.
 */
#include "actions/ActionManager.h"

#include <algorithm>

#include "actions/Action.h"
#include "base/Log.h"
#include "scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
}

ActionManager::Element* ActionManager::findElement(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) {
        log("action manager: addAction without an action or a target");
        return;
    }
    Element* element = findElement(target);
    // An element emptied earlier in the same update is still in the map. A new action reuses it,
    // which keeps the target's place in the order and saves the element from the next compact().
    if (!element) {
        element = new Element{target, {}};
        target->retain();
        _elements.push_back(element);
        _byTarget[target] = element;
    }
    if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
        log("action manager: the action already runs on this target");
        return;
    }
    // Retained and listed before the start, so code run by startWithTarget() can already find the
    // action by its tag.
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::detachAction(Element* element, size_t index) {
    Action* action = element->actions[index];
    // The slot is emptied before stop(), so calls made from there no longer find the action.
    // Erasing it instead would shift the actions behind it under a running loop. The release comes
    // last because it may free the action.
    element->actions[index] = nullptr;
    _dirty = true;
    action->stop();
    action->release();
}

void ActionManager::compactUnlessUpdating() {
    if (!_updating && _dirty) {
        compact();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    for (Element* element : _elements) {
        auto it = std::find(element->actions.begin(), element->actions.end(), action);
        if (it != element->actions.end()) {
            detachAction(element, static_cast<size_t>(it - element->actions.begin()));
            compactUnlessUpdating();
            // compact() may have erased entries from _elements, so the loop must not go on.
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Element* element = findElement(target);
    if (!element) {
        return;
    }
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i]) {
            detachAction(element, i);
        }
    }
    compactUnlessUpdating();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Element* element = findElement(target);
    if (!element) {
        return;
    }
    for (size_t i = 0; i < element->actions.size(); ++i) {
        // Only the first action with the tag goes; later ones that share it stay.
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            detachAction(element, i);
            compactUnlessUpdating();
            return;
        }
    }
}

void ActionManager::removeAllActions() {
    for (Element* element : _elements) {
        for (size_t i = 0; i < element->actions.size(); ++i) {
            if (element->actions[i]) {
                detachAction(element, i);
            }
        }
    }
    compactUnlessUpdating();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Element* element = findElement(target)) {
        for (Action* action : element->actions) {
            if (action && action->getTag() == tag) {
                return action;
            }
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = findElement(target);
    if (!element) {
        return 0;
    }
    // Slots emptied during the current update are still in the vector and must not count.
    return static_cast<size_t>(
        std::count_if(element->actions.begin(), element->actions.end(), [](const Action* a) { return a != nullptr; }));
}

void ActionManager::update(float dt) {
    _updating = true;
    // What is run during this phase waits for the next frame.
    std::vector<size_t> counts(_elements.size());
    for (size_t i = 0; i < _elements.size(); ++i) {
        // If a target starts with 2 actions and a callback adds a third, the third sits at index 2
        // and the count of 2 leaves it out. New targets fall beyond counts.size() in the same way.
        counts[i] = _elements[i]->actions.size();
    }
    for (size_t i = 0; i < counts.size(); ++i) {
        // Fetched by index, because a callback that adds a target can reallocate _elements.
        Element* element = _elements[i];
        if (!element->dead && element->target->isRunning() && !element->target->isPaused()) {
            stepElement(element, counts[i], dt);
        }
    }
    // Cleared before compact(), so removals set off by the releases in there can compact in their
    // turn.
    _updating = false;
    if (_dirty) {
        compact();
    }
}

void ActionManager::stepElement(Element* element, size_t count, float dt) {
    for (size_t i = 0; i < count; ++i) {
        Action* action = element->actions[i];
        if (!action) {
            continue;
        }
        // The step may remove this very action and drop the manager's reference; the hold keeps it
        // alive until the step has returned.
        ScopedRetain hold(action);
        action->step(dt);
        // The step may have stopped this action or others of the target.
        if (element->actions[i] == action && action->isDone()) {
            detachAction(element, i);
        }
    }
}

void ActionManager::compact() {
    // Reset first, so removals made while targets are released below can mark the manager dirty
    // again.
    _dirty = false;
    std::vector<Node*> released;
    for (Element* element : _elements) {
        auto& actions = element->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty()) {
            element->dead = true;
        }
    }
    // Stable, because the order of _elements is the stepping order. A partition also keeps the
    // dead pointers intact at the end, where the loop below still needs them; remove_if would not.
    auto live = std::stable_partition(_elements.begin(), _elements.end(), [](Element* e) { return !e->dead; });
    for (auto it = live; it != _elements.end(); ++it) {
        _byTarget.erase((*it)->target);
        released.push_back((*it)->target);
        delete *it;
    }
    _elements.erase(live, _elements.end());
    // Releasing may free a target whose destructor comes back here, so it goes last.
    for (Node* target : released) {
        target->release();
    }
}

}  // namespace engine
