#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace engine {

class Action;
class Node;

// Steps the running actions once a frame: targets in the order they first got an action,
// each target's actions in the order they were run. A target with actions is kept alive;
// targets that are paused or not running are skipped. Actions added during a frame's
// action phase first step in the next frame.
class ActionManager : public Ref {
public:
    ActionManager() = default;
    ~ActionManager() override;

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void update(float dt);

private:
    struct Element {
        Node* target;
        // Removed actions leave a null until the element is compacted.
        std::vector<Action*> actions;
        bool dead = false;
    };

    Element* findElement(const Node* target) const;
    void detachAction(Element* element, size_t index);
    void stepElement(Element* element, size_t count, float dt);
    void compactUnlessUpdating();
    void compact();

    std::vector<Element*> _elements;
    std::unordered_map<const Node*, Element*> _byTarget;
    bool _updating = false;
    bool _dirty = false;
};

}  // namespace engine
