#pragma once

// A clipping panel whose children live on an inner container that is dragged (or scrolled by
// the mouse wheel) inside the view. Touches that begin on touch-enabled items are handed up to
// the view; once a drag passes a small threshold the view takes the touch over and the item
// ends it as cancelled, so scrolling a list never fires an item's button.
//
// The inner container's position is the content offset: (0, 0) shows its lower-left corner,
// the range runs from (view size - inner size) up to (0, 0). With bouncing off, every offset
// is clamped to that range; with it on, a drag may overshoot and springs back.

#include "engine/ui/Layout.h"

namespace velk {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setBounceEnabled(bool enabled);
    bool isBounceEnabled() const { return _bounce; }
    void setInertiaScrollEnabled(bool enabled) { _inertia = enabled; }
    void setScrollBarOpacity(uint8_t opacity) { _scrollBarOpacity = opacity; }
    uint8_t getScrollBarOpacity() const { return _scrollBarOpacity; }
    void setScrollBarEnabled(bool enabled) { _scrollBarEnabled = enabled; }

    // Inner container
    Layout* getInnerContainer() const { return _inner.get(); }
    // Never smaller than the view.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;
    Vec2 getMinContainerOffset() const;
    Vec2 getMaxContainerOffset() const { return Vec2::ZERO; }
    bool isScrolling() const { return _dragging; }

    // Jumps without animation.
    void jumpToTop();
    void jumpToBottom();
    void jumpToPercentVertical(float percent);
    void stopAutoScroll() { _velocity = Vec2::ZERO; }

    // Mouse wheel: positive scrolls the content up (shows what lies below).
    void scrollByWheel(float delta);
    // Hands a wheel turn at a world point to the topmost visible scroll view under it in the
    // tree below [root]; false when none is there. The desktop backend calls it.
    static bool dispatchMouseWheel(Node* root, const Vec2& worldPoint, float delta);

    // Children go to the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setContentSize(const Size& size) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void update(float dt) override;
    void onEnter() override;
    void visit(Renderer& renderer, const DrawState& parentState) const override;

protected:
    // Called after every change of the inner container's position or size.
    virtual void onInnerContainerMoved() {}
    // A press and a release that did not turn into a drag (table views pick a cell).
    virtual void onPress(const Vec2&) {}
    virtual void onTap(const Vec2&) {}
    virtual void onDragStarted() {}

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void copyClonedChildren(const Widget* model) override;

    Vec2 clampOffset(const Vec2& offset) const;
    Vec2 restrictToDirection(const Vec2& delta) const;

private:
    void startTracking(Touch* touch, Widget* sender);
    void trackMove(Touch* touch, Widget* sender);
    void stopTracking(Touch* touch, bool cancelled);

    RefPtr<Layout> _inner;
    Direction _direction = Direction::VERTICAL;
    bool _bounce = false;
    bool _inertia = true;
    bool _scrollBarEnabled = true;
    uint8_t _scrollBarOpacity = 100;

    int _trackedTouch = -1;
    int _dragTouch = -1;  // the last touch that became a drag, until the next one starts
    bool _dragging = false;
    bool _followedThroughItem = false;
    Vec2 _lastLocation;
    Vec2 _velocity;
    float _sinceMove = 0.0f;
};

}  // namespace velk
