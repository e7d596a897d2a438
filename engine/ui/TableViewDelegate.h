#pragma once

// What a table view tells its owner about taps: a cell pressed (highlight), let go or dragged
// away (unhighlight), and tapped without a drag (touched).

namespace velk {

class TableView;
class TableViewCell;

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
};

}  // namespace velk
