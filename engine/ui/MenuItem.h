#pragma once

#include <functional>

#include "scene/Node.h"

namespace engine {

using MenuCallback = std::function<void(Ref* sender)>;

// Something a Menu can select and activate. It is centred on its position and passes no
// opacity on to its children.
class MenuItem : public Node {
public:
    static MenuItem* create();
    static MenuItem* create(const MenuCallback& callback);
    bool init() override;
    virtual bool initWithCallback(const MenuCallback& callback);

    // Calls back when enabled; the item stays alive through the call.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    void setCallback(const MenuCallback& callback) { _callback = callback; }

protected:
    MenuItem();

private:
    MenuCallback _callback;
    bool _enabled = true;
    bool _selected = false;
};

}  // namespace engine
