#pragma once

#include <sys/types.h>

#include "base/Size.h"

namespace engine {

class TableView;
class TableViewCell;

// Supplies a TableView's cells. tableCellAtIndex should take a cell from dequeueCell when
// there is one.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // The size of every cell, for sources whose cells are all alike.
    virtual Size cellSizeForTable(TableView*) { return Size::ZERO; }
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t) { return cellSizeForTable(table); }
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

}  // namespace engine
