#pragma once

// What a table view asks its owner: how many cells, how big each one is, and the cell to show
// at an index (dequeued from the table or newly made). Per-index sizes come from
// tableCellSizeForIndex, whose default asks cellSizeForTable.

#include "engine/core/Types.h"

#include <sys/types.h>

namespace velk {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t /*idx*/) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView*) { return Size::ZERO; }
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
    // A visible cell is about to leave the container for reuse (scrolled out or reloaded).
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

}  // namespace velk
