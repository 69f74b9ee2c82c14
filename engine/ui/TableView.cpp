/*
 * Lays out a scrolling table by keeping cells only for the indices in view. reloadData retires the
 * shown cells, measures the cells into _cellPositions and sets the content size and offset; the
 * offset change comes back through scrollViewDidScroll, which runs layoutVisibleCells, the same
 * path a drag takes. Cells move between _cellsUsed and _cellsFreed, while _indices mirrors the
 * indices in use. Touch handlers run beside this and keep one retained cell as the candidate for a
 * tap.
 */
#include "ui/TableView.h"

#include <algorithm>

#include "base/Log.h"
#include "input/Touch.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace engine {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    auto* table = new TableView();
    if (!table->initWithViewSize(viewSize, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    // The source has to be set before the reload, which asks it for the count, sizes and first
    // cells while create is still running.
    table->setDataSource(dataSource);
    table->reloadData();
    return table;
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) {
        return false;
    }
    setDirection(Direction::VERTICAL);
    // The qualified call is needed because TableView::setDelegate stores the table's own delegate
    // instead. Without this registration no offset change would reach layoutVisibleCells.
    ScrollView::setDelegate(this);
    return true;
}

TableView::~TableView() { clearRetained(_touchedCell); }

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (_fillOrder != order) {
        _fillOrder = order;
        if (!_cellsUsed.empty()) {
            reloadData();
        }
    }
}

void TableView::setTouchedCell(TableViewCell* cell) { setRetained(_touchedCell, cell); }

void TableView::reloadData() {
    // Iterates over a copy, since moveCellOutOfSight erases from _cellsUsed.
    Vector<TableViewCell*> shown = _cellsUsed;
    for (TableViewCell* cell : shown) {
        moveCellOutOfSight(cell);
    }
    updateCellPositions();
    // Setting the offset lays the cells out.
    updateContentSize();
}

void TableView::updateCellPositions() {
    ssize_t count = _dataSource ? _dataSource->numberOfCellsInTableView(this) : 0;
    if (count < 0) {
        log("table: negative cell count %zd read as 0", count);
        count = 0;
    }
    // One entry more than there are cells, so back() is valid even for an empty table. Vertical
    // cells of 40, 60 and 50 give {0, 40, 100, 150}: cell i spans entries i to i + 1.
    _cellPositions.assign(static_cast<size_t>(count) + 1, 0);
    float position = 0;
    for (ssize_t i = 0; i < count; ++i) {
        _cellPositions[static_cast<size_t>(i)] = position;
        const Size size = _dataSource->tableCellSizeForIndex(this, i);
        position += isHorizontal() ? size.width : size.height;
    }
    _cellPositions.back() = position;
}

void TableView::updateContentSize() {
    const Size& view = getViewSize();
    const float length = _cellPositions.back();
    setContentSize(isHorizontal() ? Size(length, view.height) : Size(view.width, length));
    // _laidOutDirection begins as NONE, so the first reload goes to the start of the content, as
    // does a later change of direction. For vertical content of 150 in a view of 100 that is y =
    // -50, which shows the top. Other reloads keep the scroll position, clamped because the
    // content may have shrunk.
    if (getDirection() != _laidOutDirection) {
        _laidOutDirection = getDirection();
        setContentOffset(isHorizontal() ? Vec2::ZERO : Vec2(0, minContainerOffset().y));
    } else {
        setContentOffset(clampOffset(getContentOffset()));
    }
}

float TableView::stackingCoordinate(const Vec2& containerPoint) const {
    if (isHorizontal()) {
        return containerPoint.x;
    }
    if (_fillOrder == VerticalFillOrder::TOP_DOWN) {
        // Container y grows upwards while top-down cells are counted from the top: with a total of
        // 150, y = 130 lies 20 into the stack.
        return _cellPositions.back() - containerPoint.y;
    }
    return containerPoint.y;
}

ssize_t TableView::indexAtPoint(const Vec2& containerPoint) const {
    const float s = stackingCoordinate(containerPoint);
    const ssize_t count = cellCount();
    if (count == 0 || s < 0 || s > _cellPositions.back()) {
        return TableViewCell::kInvalidIndex;
    }
    // Finds the first cell start beyond s and steps back one. With {0, 40, 100, 150}, s = 40 gives
    // cell 1, so a shared edge belongs to the later cell. The final entry is left out of the
    // search so that s = 150 still gives cell 2.
    auto next = std::upper_bound(_cellPositions.begin() + 1, _cellPositions.end() - 1, s);
    return static_cast<ssize_t>(next - _cellPositions.begin()) - 1;
}

Vec2 TableView::offsetFromIndex(ssize_t idx) const {
    const auto i = static_cast<size_t>(idx);
    if (isHorizontal()) {
        return Vec2(_cellPositions[i], 0);
    }
    if (_fillOrder == VerticalFillOrder::TOP_DOWN) {
        // The cell is placed by its lower edge, which is its end in top-down order: cell 0 of {0,
        // 40, 100, 150} sits at y = 150 - 40 = 110.
        return Vec2(0, _cellPositions.back() - _cellPositions[i + 1]);
    }
    return Vec2(0, _cellPositions[i]);
}

void TableView::scrollViewDidScroll(ScrollView*) {
    // Layout comes first, so the delegate finds the cells already matching the new offset.
    layoutVisibleCells();
    if (_tableViewDelegate) {
        _tableViewDelegate->scrollViewDidScroll(this);
    }
}

void TableView::scrollViewDidZoom(ScrollView*) {
    if (_tableViewDelegate) {
        _tableViewDelegate->scrollViewDidZoom(this);
    }
}

void TableView::layoutVisibleCells() {
    const ssize_t count = cellCount();
    Node* container = getContainer();
    const float scale = isHorizontal() ? container->getScaleX() : container->getScaleY();
    if (!_dataSource || count == 0 || scale == 0) {
        return;
    }
    // The stretch of the container the view shows, in container units.
    const Vec2 offset = getContentOffset();
    const float viewLength = isHorizontal() ? getViewSize().width : getViewSize().height;
    // The offset is the container's position, so its negative is where the view starts. Offset -50
    // with a view of 100 shows 50 to 150 at scale 1, and 25 to 75 at scale 2. In top-down order
    // with a total of 150, the stretch 50 to 150 turns into 0 to 100.
    float low = -(isHorizontal() ? offset.x : offset.y) / scale;
    float high = low + viewLength / scale;
    if (!isHorizontal() && _fillOrder == VerticalFillOrder::TOP_DOWN) {
        const float total = _cellPositions.back();
        low = total - low;
        high = total - high;
        std::swap(low, high);
    }
    // A cell is in sight when it overlaps the stretch by more than an edge.
    const auto first = static_cast<ssize_t>(std::upper_bound(_cellPositions.begin() + 1, _cellPositions.end(), low) -
                                            (_cellPositions.begin() + 1));
    // The search for first runs over cell ends, this one over cell starts. For {0, 40, 100, 150}
    // and the stretch 0 to 100 they give 0 and 1; cell 2 only touches the edge. When the view is
    // dragged wholly past the content, last falls below first and no cell is shown.
    const auto last = static_cast<ssize_t>(std::lower_bound(_cellPositions.begin(), _cellPositions.end() - 1, high) -
                                           _cellPositions.begin() - 1);

    Vector<TableViewCell*> shown = _cellsUsed;
    // Departing cells are queued before new ones are requested, so the data source can dequeue
    // them in this same pass.
    for (TableViewCell* cell : shown) {
        if (cell->getIdx() < first || cell->getIdx() > last) {
            moveCellOutOfSight(cell);
        }
    }
    for (ssize_t idx = first; idx <= last; ++idx) {
        // Cells already shown are left alone. An index for which the source gave no cell is not in
        // the set, so the next layout asks again.
        if (_indices.count(idx) == 0) {
            updateCellAtIndex(idx);
        }
    }
}

TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) {
        return nullptr;
    }
    TableViewCell* cell = _cellsFreed.front();
    // The queue held the only reference; the caller gets the usual autoreleased one.
    cell->retain();
    _cellsFreed.erase(0);
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    if (_indices.count(idx) == 0) {
        return nullptr;
    }
    for (TableViewCell* cell : _cellsUsed) {
        if (cell->getIdx() == idx) {
            return cell;
        }
    }
    return nullptr;
}

void TableView::updateCellAtIndex(ssize_t idx) {
    if (!_dataSource || idx < 0 || idx >= cellCount()) {
        return;
    }
    if (TableViewCell* old = cellAtIndex(idx)) {
        // Queued before the source is asked, which lets the source reuse this cell.
        moveCellOutOfSight(old);
    }
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    if (!cell) {
        log("table: the data source gave no cell for index %zd", idx);
        return;
    }
    showCell(idx, cell);
}

void TableView::showCell(ssize_t idx, TableViewCell* cell) {
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(offsetFromIndex(idx));
    cell->setIdx(idx);
    if (cell->getParent() != getContainer()) {
        getContainer()->addChild(cell);
    }
    // The source may return a cell that is still queued; a shown cell must not stay available to
    // dequeueCell.
    _cellsFreed.eraseObject(cell);
    if (!_cellsUsed.contains(cell)) {
        _cellsUsed.pushBack(cell);
    }
    _indices.insert(idx);
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
    if (_tableViewDelegate) {
        // The delegate is told first, while the cell still has its index and its place in the
        // container.
        _tableViewDelegate->tableCellWillRecycle(this, cell);
    }
    // Joins the queue before leaving _cellsUsed and the container, so that a reference remains
    // throughout. The index must also leave _indices before reset() forgets it.
    _cellsFreed.pushBack(cell);
    _indices.erase(cell->getIdx());
    _cellsUsed.eraseObject(cell);
    cell->reset();
    if (cell->getParent() == getContainer()) {
        getContainer()->removeChild(cell, true);
    }
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) {
        return false;
    }
    const ssize_t idx = indexAtPoint(getContainer()->convertTouchToNodeSpace(touch));
    TableViewCell* cell = idx == TableViewCell::kInvalidIndex ? nullptr : cellAtIndex(idx);
    // Retained, because the cell may be recycled while the finger is down. The touch is accepted
    // even with no cell under it, as it can still scroll.
    setTouchedCell(cell);
    if (cell && _tableViewDelegate) {
        _tableViewDelegate->tableCellHighlight(this, cell);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    // The base class goes first because it decides whether the touch has become a scroll, which
    // isTouchMoved then reports.
    ScrollView::onTouchMoved(touch, event);
    if (_touchedCell && isTouchMoved()) {
        TableViewCell* cell = _touchedCell;
        ScopedRetain hold(cell);
        setTouchedCell(nullptr);
        if (_tableViewDelegate) {
            _tableViewDelegate->tableCellUnhighlight(this, cell);
        }
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    // A touch that scrolled gave up its cell in onTouchMoved, so it cannot end as a tap.
    if (TableViewCell* cell = _touchedCell) {
        // Keeps the cell alive through both callbacks, even if one of them reloads the table.
        ScopedRetain hold(cell);
        setTouchedCell(nullptr);
        if (_tableViewDelegate && getViewRect().containsPoint(touch->getLocation())) {
            _tableViewDelegate->tableCellUnhighlight(this, cell);
            _tableViewDelegate->tableCellTouched(this, cell);
        }
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    if (TableViewCell* cell = _touchedCell) {
        ScopedRetain hold(cell);
        setTouchedCell(nullptr);
        if (_tableViewDelegate) {
            _tableViewDelegate->tableCellUnhighlight(this, cell);
        }
    }
}

void TableView::onExit() {
    ScrollView::onExit();
    setTouchedCell(nullptr);
}

}  // namespace engine
