/*
 * Turns the heights given by the data source into a list of cell edges, and keeps just the cells
 * that overlap the view attached to the inner container. Loading, resizing, updating one cell and
 * container movement all lead to refreshVisibleCells(), which recycles the cells that left before
 * it asks for the ones that entered. An empty _offsets means "not loaded yet"; after a load it
 * holds one entry more than there are cells. While _refreshing is set, a reported container move
 * starts no second refresh. Presses and taps look up the attached cell under the point and pass it
 * to the delegate.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

namespace velk {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    TableView* table = createWithInit<TableView>();
    if (!table) return nullptr;
    table->_dataSource = dataSource;
    table->setContentSize(viewSize);
    return table;
}

bool TableView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == _fillOrder) return;
    _fillOrder = order;
    if (!_offsets.empty()) reloadData();
}

// Heights 40, 60 and 50 give the edges 0, 40, 100, 150, so cell 1 spans 40 to 100. With no data
// source or no cells the single 0 remains, which keeps back() valid and marks the table as loaded.
void TableView::computeOffsets() {
    _offsets.assign(1, 0.0f);
    ssize_t count = _dataSource ? std::max<ssize_t>(0, _dataSource->numberOfCellsInTableView(this)) : 0;
    for (ssize_t i = 0; i < count; ++i) {
        Size size = _dataSource->tableCellSizeForIndex(this, i);
        _offsets.push_back(_offsets.back() + std::max(0.0f, size.height));
    }
}

// For those edges and a container 150 high, cell 1 sits at 40 when filled bottom-up and at 150 -
// 100 = 50 when filled top-down. A bad index gives zero, which is also a real position, so check
// the range first.
Vec2 TableView::offsetFromIndex(ssize_t idx) const {
    if (idx < 0 || idx + 1 >= static_cast<ssize_t>(_offsets.size())) return Vec2::ZERO;
    if (_fillOrder == VerticalFillOrder::BOTTOM_UP) return Vec2(0, _offsets[static_cast<size_t>(idx)]);
    return Vec2(0, getInnerContainerSize().height - _offsets[static_cast<size_t>(idx) + 1]);
}

void TableView::reloadData() {
    unhighlight();
    // The indices are copied because recycle() erases from _usedCells and would break a loop
    // running over it.
    std::vector<ssize_t> visible;
    for (const auto& [idx, cell] : _usedCells) visible.push_back(idx);
    for (ssize_t idx : visible) recycle(idx);
    computeOffsets();
    _refreshing = true;
    setInnerContainerSize(Size(getContentSize().width, _offsets.back()));
    _refreshing = false;
    // Setting the offset to its own value puts it through the scroll view's limits again, now that
    // the content height may have changed.
    setContentOffset(getContentOffset());
    refreshVisibleCells();
}

void TableView::recycle(ssize_t idx) {
    auto found = _usedCells.find(idx);
    if (found == _usedCells.end()) return;
    // This reference keeps the cell alive after the map lets go of it. The data source is told
    // while the cell still has its index and its parent; both are cleared afterwards.
    RefPtr<TableViewCell> cell = found->second;
    _usedCells.erase(found);
    if (_highlighted == cell) unhighlight();
    if (_dataSource) _dataSource->tableCellWillRecycle(this, cell.get());
    // Kept without clean-up: a reused cell keeps its running animations.
    cell->removeFromParentAndCleanup(false);
    cell->reset();
    _freeCells.push_back(cell);
}

TableViewCell* TableView::dequeueCell() {
    if (_freeCells.empty()) return nullptr;
    TableViewCell* cell = _freeCells.back().get();
    // The caller adopts it through the pool, as if freshly created.
    cell->retain();
    cell->autorelease();
    // The list may hold the last reference, so it is dropped only after the retain above.
    _freeCells.pop_back();
    return cell;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    auto found = _usedCells.find(idx);
    return found == _usedCells.end() ? nullptr : found->second.get();
}

// The stored height is used again, so a cell that changes its height needs reloadData(). An index
// that is valid but out of view recycles nothing.
void TableView::updateCellAtIndex(ssize_t idx) {
    if (idx < 0 || idx + 1 >= static_cast<ssize_t>(_offsets.size())) return;
    recycle(idx);
    refreshVisibleCells();
}

void TableView::setContentOffset(const Vec2& offset, bool) {
    stopAutoScroll();
    setInnerContainerPosition(offset);
}

void TableView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    if (_offsets.empty()) return;
    _refreshing = true;
    setInnerContainerSize(Size(size.width, _offsets.back()));
    _refreshing = false;
    refreshVisibleCells();
}

// A loaded table with no cells still has one edge, so entering the stage again does not reload it.
void TableView::onEnter() {
    ScrollView::onEnter();
    if (_offsets.empty() && _dataSource) reloadData();
}

void TableView::onInnerContainerMoved() {
    if (!_refreshing && !_offsets.empty()) refreshVisibleCells();
}

void TableView::refreshVisibleCells() {
    if (!_dataSource || _refreshing) return;
    _refreshing = true;
    // With the container at y -60 and a view 100 high, the visible band is 60 to 160. The
    // comparisons below are strict, so a cell that ends exactly at 60 counts as out of view.
    float low = -getInnerContainerPosition().y;
    float high = low + getContentSize().height;
    ssize_t count = static_cast<ssize_t>(_offsets.size()) - 1;
    auto isVisible = [&](ssize_t idx) {
        float y = offsetFromIndex(idx).y;
        float h = _offsets[static_cast<size_t>(idx) + 1] - _offsets[static_cast<size_t>(idx)];
        return y < high && y + h > low;
    };
    std::vector<ssize_t> leaving;
    for (const auto& [idx, cell] : _usedCells)
        if (idx >= count || !isVisible(idx)) leaving.push_back(idx);
    // Leaving cells go first, so that the data source can dequeue them for the indices filled
    // below.
    for (ssize_t idx : leaving) recycle(idx);
    for (ssize_t idx = 0; idx < count; ++idx) {
        if (!isVisible(idx)) continue;
        auto used = _usedCells.find(idx);
        if (used != _usedCells.end()) {
            // A kept cell may still have to move: top-down positions depend on the container
            // height.
            used->second->setPosition(offsetFromIndex(idx));
            continue;
        }
        TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
        // A null cell leaves a gap, and the index is asked for again at the next refresh.
        if (!cell) continue;
        RefPtr<TableViewCell> keep(cell);
        cell->setIdx(idx);
        cell->setPosition(offsetFromIndex(idx));
        if (cell->getParent() != getInnerContainer()) {
            if (cell->getParent()) cell->removeFromParentAndCleanup(false);
            getInnerContainer()->addChild(cell);
        }
        // A cell handed out again must not also sit in the free list.
        _freeCells.erase(std::remove(_freeCells.begin(), _freeCells.end(), keep), _freeCells.end());
        _usedCells[idx] = keep;
    }
    _refreshing = false;
}

TableViewCell* TableView::cellAtWorldPoint(const Vec2& worldPoint) const {
    Vec2 local = getInnerContainer()->convertToNodeSpace(worldPoint);
    for (const auto& [idx, cell] : _usedCells) {
        float h = _offsets[static_cast<size_t>(idx) + 1] - _offsets[static_cast<size_t>(idx)];
        Rect box(cell->getPosition(), Size(getContentSize().width, h));
        if (box.containsPoint(local)) return cell.get();
    }
    return nullptr;
}

void TableView::unhighlight() {
    if (!_highlighted) return;
    // The member is emptied before the delegate is called, so a callback that leads back here does
    // not report the same cell twice.
    RefPtr<TableViewCell> cell = std::move(_highlighted);
    _highlighted.reset();
    if (_delegate) _delegate->tableCellUnhighlight(this, cell.get());
}

void TableView::onPress(const Vec2& worldPoint) {
    unhighlight();
    _highlighted = cellAtWorldPoint(worldPoint);
    if (_highlighted && _delegate) _delegate->tableCellHighlight(this, _highlighted.get());
}

void TableView::onDragStarted() { unhighlight(); }

void TableView::onTap(const Vec2& worldPoint) {
    unhighlight();
    // The cell is looked up afresh at the tap point, and the reference keeps it alive if the
    // delegate reloads the table.
    RefPtr<TableViewCell> cell(cellAtWorldPoint(worldPoint));
    if (cell && _delegate) _delegate->tableCellTouched(this, cell.get());
}

// The clone asks the same data source and starts unloaded, so it makes its own cells when it
// enters the stage.
Widget* TableView::createCloneInstance() const { return TableView::create(_dataSource, getContentSize()); }

}  // namespace velk
