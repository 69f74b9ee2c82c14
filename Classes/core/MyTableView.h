#pragma once

#include "base/Size.h"
#include "ui/TableView.h"

// The game's scrolling list: a cell counts as tapped only when the finger is lifted on the
// picture (first child) of the cell it went down on.
class MyTableView : public engine::TableView {
public:
    static MyTableView* create(engine::TableViewDataSource* dataSource, const engine::Size& viewSize, int tag);
    // The container may be null.
    static MyTableView* create(engine::TableViewDataSource* dataSource, const engine::Size& viewSize,
                               engine::Node* container, int tag);

    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    MyTableView() = default;

private:
    bool isOnPicture(engine::TableViewCell* cell, const engine::Vec2& location) const;
};
