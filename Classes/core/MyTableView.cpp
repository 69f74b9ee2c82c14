/*
 * Turns the end of a touch into a tap on a table cell when the finger lifts over the cell's
 * picture. The factories return a table already filled from its data source; later, onTouchEnded
 * takes the remembered cell, asks isOnPicture about the lift point and informs the delegate.
 */
#include "core/MyTableView.h"

#include <new>

#include "input/Touch.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDelegate.h"

using namespace engine;

MyTableView* MyTableView::create(TableViewDataSource* dataSource, const Size& viewSize, int tag) {
    return create(dataSource, viewSize, nullptr, tag);
}

MyTableView* MyTableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container, int tag) {
    auto* table = new (std::nothrow) MyTableView();
    if (table == nullptr) {
        return nullptr;
    }
    if (!table->initWithViewSize(viewSize, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    table->setTag(tag);
    table->setDataSource(dataSource);
    table->reloadData();
    return table;
}

void MyTableView::onTouchEnded(Touch* touch, Event* event) {
    if (!isVisible()) {
        return;
    }
    if (TableViewCell* cell = getTouchedCell()) {
        // The delegate may reload the table, which would recycle the cell under us.
        cell->retain();
        setTouchedCell(nullptr);
        TableViewDelegate* delegate = getDelegate();
        if (delegate != nullptr && isOnPicture(cell, touch->getLocation())) {
            delegate->tableCellUnhighlight(this, cell);
            delegate->tableCellTouched(this, cell);
        }
        cell->release();
    }
    // Goes straight to ScrollView, past TableView, so the tap decided above is the one reported
    // while scrolling still gets its end of touch.
    ScrollView::onTouchEnded(touch, event);
}

bool MyTableView::isOnPicture(TableViewCell* cell, const Vec2& location) const {
    if (cell->getChildren().empty()) {
        return false;
    }
    const Rect box = cell->getChildren().front()->getBoundingBox();
    // The box is in the cell's space and the touch in the world's, so its origin is converted
    // first.
    const Rect worldBox(cell->convertToWorldSpace(box.origin), box.size);
    return worldBox.containsPoint(location);
}
