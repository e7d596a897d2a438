/*
 * Keeps an ordered list of items beside the scroll view's inner container and stacks them along
 * the scroll axis. Inserting, removing and changing the margin, gravity, direction or size all end
 * in forceDoLayout. That pass first forgets items whose parent is no longer the inner container,
 * then sizes the container, then places the items. The order in _items decides the stacking, and
 * jumpToItem relies on the positions the last layout left.
 */
#include "engine/ui/ListView.h"

#include "engine/services/Log.h"

#include <algorithm>

namespace velk {

ListView* ListView::create() { return createWithInit<ListView>(); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, static_cast<ssize_t>(_items.size()));
}

// A null item is ignored and one that already has a parent is refused, so inserting the same item
// twice has no effect. The index is clamped: with three items, -5 inserts at the front and 99
// appends.
void ListView::insertCustomItem(Widget* item, ssize_t index) {
    if (!item) return;
    if (item->getParent()) {
        logError("list view: item \"%s\" already has a parent; not added", item->getName().c_str());
        return;
    }
    index = std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(_items.size()));
    _items.insert(_items.begin() + index, RefPtr<Widget>(item));
    // The item must be a child of the inner container before the layout runs, because
    // dropDetachedItems would otherwise take it straight out of _items again.
    getInnerContainer()->addChild(item);
    forceDoLayout();
}

void ListView::removeItem(ssize_t index) {
    if (index < 0 || index >= static_cast<ssize_t>(_items.size())) return;
    // This reference keeps the item alive between leaving _items and leaving its parent.
    RefPtr<Widget> item = _items[static_cast<size_t>(index)];
    _items.erase(_items.begin() + index);
    item->removeFromParent();
    forceDoLayout();
}

// The item is not erased from _items here: once it has left the inner container, the layout finds
// its parent changed and drops it. The local reference holds the child until that is done.
void ListView::removeChild(Node* child, bool cleanup) {
    RefPtr<Node> keep(child);
    ScrollView::removeChild(child, cleanup);
    forceDoLayout();
}

void ListView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<RefPtr<Widget>> items;
    // Emptying _items first means a layout triggered during the removal finds no items, while the
    // local vector keeps them alive until the end. Other children of the inner container go as
    // well, unlike in removeAllItems.
    items.swap(_items);
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    forceDoLayout();
}

void ListView::dropDetachedItems() {
    Layout* inner = getInnerContainer();
    auto gone = [inner](const RefPtr<Widget>& item) { return item->getParent() != inner; };
    _items.erase(std::remove_if(_items.begin(), _items.end(), gone), _items.end());
}

// On an empty list the index becomes -1, which removeItem ignores.
void ListView::removeLastItem() { removeItem(static_cast<ssize_t>(_items.size()) - 1); }

void ListView::removeAllItems() {
    std::vector<RefPtr<Widget>> items;
    items.swap(_items);
    for (const RefPtr<Widget>& item : items) item->removeFromParent();
    forceDoLayout();
}

Widget* ListView::getItem(ssize_t index) const {
    if (index < 0 || index >= static_cast<ssize_t>(_items.size())) return nullptr;
    return _items[static_cast<size_t>(index)].get();
}

ssize_t ListView::getIndex(const Widget* item) const {
    for (size_t i = 0; i < _items.size(); ++i)
        if (_items[i].get() == item) return static_cast<ssize_t>(i);
    return -1;
}

Widget* ListView::getItemByTag(int tag) const {
    for (const RefPtr<Widget>& item : _items)
        if (item->getTag() == tag) return item.get();
    return nullptr;
}

Widget* ListView::getItemByName(const std::string& name) const {
    for (const RefPtr<Widget>& item : _items)
        if (item->getName() == name) return item.get();
    return nullptr;
}

void ListView::setItemsMargin(float margin) {
    _margin = margin;
    forceDoLayout();
}

void ListView::setGravity(Gravity gravity) {
    _gravity = gravity;
    forceDoLayout();
}

void ListView::setListDirection(Direction direction) {
    // The layout knows two axes, so NONE and BOTH become VERTICAL.
    setDirection(direction == Direction::HORIZONTAL ? Direction::HORIZONTAL : Direction::VERTICAL);
    forceDoLayout();
}

// The size across the stacking axis and the gravity offsets depend on the view, so a new size
// needs a new layout.
void ListView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    forceDoLayout();
}

void ListView::forceDoLayout() {
    Layout* inner = getInnerContainer();
    // The container does not exist until ScrollView::init creates it, and a size set before that
    // reaches this method.
    if (!inner) return;
    dropDetachedItems();
    const Size& view = getContentSize();
    bool vertical = getDirection() != Direction::HORIZONTAL;
    float total = 0;
    for (size_t i = 0; i < _items.size(); ++i) {
        const Widget* item = _items[i].get();
        total += vertical ? item->getContentSize().height * item->getScaleY()
                          : item->getContentSize().width * item->getScaleX();
        // The margin goes between items, not after the last: three items of 40 with margin 10 make
        // 140.
        if (i + 1 < _items.size()) total += _margin;
    }
    setInnerContainerSize(vertical ? Size(view.width, total) : Size(total, view.height));
    // Read after the resize, because setInnerContainerSize raises the container to at least the
    // view size. With items totalling 140 in a view 200 high, the cursor starts at 200, so a short
    // list hangs from the top.
    const Size& box = inner->getContentSize();
    float cursor = vertical ? box.height : 0.0f;
    for (const RefPtr<Widget>& item : _items) {
        Size size(item->getContentSize().width * item->getScaleX(),
                  item->getContentSize().height * item->getScaleY());
        Vec2 anchor = item->getAnchorPoint();
        Vec2 corner;  // lower-left corner of the item in the inner container
        if (vertical) {
            cursor -= size.height;
            corner.y = cursor;
            switch (_gravity) {
            case Gravity::LEFT: corner.x = 0; break;
            case Gravity::RIGHT: corner.x = box.width - size.width; break;
            // A gravity meant for the other axis ends up here and centres the item.
            default: corner.x = (box.width - size.width) / 2; break;
            }
            cursor -= _margin;
        } else {
            corner.x = cursor;
            switch (_gravity) {
            case Gravity::BOTTOM: corner.y = 0; break;
            case Gravity::TOP: corner.y = box.height - size.height; break;
            default: corner.y = (box.height - size.height) / 2; break;
            }
            cursor += size.width + _margin;
        }
        // A node is positioned by its anchor point, so the anchor's share of the scaled size is
        // added to the corner.
        item->setPosition(corner.x + anchor.x * size.width, corner.y + anchor.y * size.height);
    }
}

// Finds the container offset that puts a point of the item on a point of the view. With a view 200
// high, an item 50 high whose lower edge is at 300, and both y ratios 1, the item point is 350,
// the view point 200 and the wanted offset -150. An index out of range does nothing.
void ListView::jumpToItem(ssize_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor) {
    Widget* item = getItem(index);
    if (!item) return;
    stopAutoScroll();
    Size size(item->getContentSize().width * item->getScaleX(),
              item->getContentSize().height * item->getScaleY());
    Vec2 corner = item->getPosition() -
                  Vec2(item->getAnchorPoint().x * size.width, item->getAnchorPoint().y * size.height);
    Vec2 itemPoint = corner + Vec2(itemAnchor.x * size.width, itemAnchor.y * size.height);
    const Size& view = getContentSize();
    Vec2 viewPoint(positionRatioInView.x * view.width, positionRatioInView.y * view.height);
    Vec2 position = getInnerContainerPosition();
    Vec2 wanted = restrictToDirection(viewPoint - itemPoint);
    // The offset across the scroll axis keeps its present value.
    if (getDirection() == Direction::HORIZONTAL) position.x = wanted.x;
    else position.y = wanted.y;
    // A jump always lands inside the range, bouncing or not.
    getInnerContainer()->setPosition(clampOffset(position));
    // Sets the same, already clamped position again, this time with the moved notification.
    // Without the clamp above, an offset out of range would pass through here when bouncing is on.
    setInnerContainerPosition(getInnerContainer()->getPosition());
}

Widget* ListView::createCloneInstance() const { return ListView::create(); }

void ListView::copySpecialProperties(const Widget* model) {
    ScrollView::copySpecialProperties(model);
    const ListView* list = dynamic_cast<const ListView*>(model);
    if (!list) return;
    // Margin and gravity are stored without a layout; pushing an item later applies them.
    _margin = list->_margin;
    _gravity = list->_gravity;
}

void ListView::copyClonedChildren(const Widget* model) {
    const ListView* list = dynamic_cast<const ListView*>(model);
    if (!list) return;
    // Going through pushBackCustomItem puts each copy both in _items and in the container, and
    // lays the list out. An item whose clone is null is skipped.
    for (const RefPtr<Widget>& item : list->_items)
        if (Widget* copy = item->clone()) pushBackCustomItem(copy);
    // Non-item children of the inner container are not copied: a list owns only items.
}

}  // namespace velk
