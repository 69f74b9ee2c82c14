#pragma once

#include "base/Vector.h"
#include "ui/MenuItem.h"

namespace engine {

// Cycles through its sub-items, showing only the selected one; activating advances to the
// next (wrapping) before it calls back. Its size is the shown sub-item's.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create();
    template <class... Items>
    static MenuItemToggle* create(const MenuCallback& callback, Items*... items) {
        return createWithCallback(callback, Vector<MenuItem*>{items...});
    }
    static MenuItemToggle* createWithCallback(const MenuCallback& callback, const Vector<MenuItem*>& items);
    bool init() override;
    virtual bool initWithCallback(const MenuCallback& callback, const Vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const Vector<MenuItem*>& getSubItems() const { return _subItems; }
    // An index past the last sub-item is refused with a log line.
    void setSelectedIndex(unsigned int index);
    unsigned int getSelectedIndex() const { return _selectedIndex; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle() = default;

private:
    void showSelectedItem();

    Vector<MenuItem*> _subItems;
    unsigned int _selectedIndex = 0;
    MenuItem* _shownItem = nullptr;
};

}  // namespace engine
