/*
 * Makes an autoreleased cell, or returns null when init fails.
 */
#include "ui/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    if (cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

}  // namespace engine
