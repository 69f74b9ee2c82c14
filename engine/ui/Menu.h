#pragma once

#include <initializer_list>

#include "base/Vector.h"
#include "scene/Layer.h"

namespace engine {

class MenuItem;
class TouchListener;

// A full-window holder of menu items that starts at the window's centre, so an item at
// (x, y) stands at (W/2 + x, H/2 + y). It follows one touch at a time through its own
// swallowing listener: the item under the finger is selected, and activated when the finger
// lifts on it.
class Menu : public Layer {
public:
    static Menu* create();
    template <class... Items>
    static Menu* create(MenuItem* item, Items*... items) {
        return createWithArray(Vector<MenuItem*>{item, items...});
    }
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const Vector<MenuItem*>& items);
    bool init() override;
    virtual bool initWithArray(const Vector<MenuItem*>& items);

    // Places the items in a row or a column in child order, by their scaled sizes, centred
    // on the menu's origin.
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // The item the tracked touch is on, or null.
    MenuItem* getSelectedItem() const { return _selectedItem; }
    bool isTrackingTouch() const { return _tracking; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

protected:
    Menu() = default;
    ~Menu() override;

    // The topmost visible, enabled item whose box holds the touch, or null.
    virtual MenuItem* getItemForTouch(Touch* touch) const;

private:
    void setSelectedItem(MenuItem* item);
    void stopTracking();

    bool _enabled = true;
    bool _tracking = false;
    MenuItem* _selectedItem = nullptr;
};

}  // namespace engine
