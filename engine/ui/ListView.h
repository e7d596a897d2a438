#pragma once

// A scroll view that stacks its items: vertically from the top (or horizontally from the
// left), with a margin between items and a gravity across the stacking direction. Every change
// of the items lays them out at once, so sizes and positions can be read (and jumped to) in
// the same step.

#include "engine/ui/ScrollView.h"

#include <sys/types.h>

#include <vector>

namespace velk {

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();
    bool init() override;

    // Items
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeItem(ssize_t index);
    void removeLastItem();
    // Takes every item out; callers holding references keep them alive.
    void removeAllItems();
    const std::vector<RefPtr<Widget>>& getItems() const { return _items; }
    Widget* getItem(ssize_t index) const;
    // -1 when the widget is not an item.
    ssize_t getIndex(const Widget* item) const;
    // Items live on the inner container, so the node lookups of the list itself do not see
    // them; these do (first match in item order, null when none).
    Widget* getItemByTag(int tag) const;
    Widget* getItemByName(const std::string& name) const;

    // Arrangement
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _margin; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setListDirection(Direction direction);
    // Lays the items out now (also after an item changed its own size).
    void forceDoLayout() override;
    void doLayout() { forceDoLayout(); }
    void requestDoLayout() { forceDoLayout(); }

    // Moves without animation so that the item's point at [itemAnchor] (0..1 of its box) lies
    // at [positionRatioInView] (0..1 of the view), as far as the scroll range allows.
    void jumpToItem(ssize_t index, const Vec2& positionRatioInView, const Vec2& itemAnchor);

    void setContentSize(const Size& size) override;

    // Node removals through the list take the items out too; an item that removes itself
    // from the container leaves the item list at the next layout.
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void copyClonedChildren(const Widget* model) override;

private:
    // Drops items that were taken off the container behind the list's back.
    void dropDetachedItems();

    std::vector<RefPtr<Widget>> _items;
    float _margin = 0.0f;
    Gravity _gravity = Gravity::CENTER_HORIZONTAL;
};

}  // namespace velk
