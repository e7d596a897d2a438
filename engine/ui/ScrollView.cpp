/*
 * Scrolls an inner container under a clipped view by drag, wheel, jump and leftover speed.
 * Children added to the view go into that container, whose position is the scroll offset. Touches
 * come in directly or are handed up by items through interceptTouchEvent; both ways use
 * startTracking, trackMove and stopTracking. After release, update lets the content glide on or
 * pulls it back into range. init has to succeed first, because most methods use the container
 * without checking it.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/InputObserver.h"
#include "engine/core/Renderer.h"
#include "engine/core/Touch.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velk {

namespace {
constexpr float kDragThreshold = 10.0f;  // design pixels before a press becomes a drag
// Distance the container moves for one unit of wheel delta.
constexpr float kWheelStep = 60.0f;
constexpr float kDeceleration = 0.06f;  // share of the speed left after one second
}  // namespace

ScrollView* ScrollView::create() { return createWithInit<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _inner = Layout::create();
    if (!_inner) return false;
    // The base method is named explicitly because this class's own addChild forwards to _inner and
    // would add the container to itself.
    Layout::addChild(_inner.get(), 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // Gliding, spring-back and the time since the last move all depend on update being called.
    scheduleUpdate();
}

// ---- children -------------------------------------------------------------------------------

void ScrollView::addChild(Node* child) { _inner->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { _inner->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    _inner->addChild(child, localZOrder, tag);
}
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    _inner->addChild(child, localZOrder, name);
}

// Children of the container are removed from it, and other nodes are passed to the base. A request
// to remove the container itself is ignored, since the view cannot work without it.
void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && child->getParent() == _inner.get()) _inner->removeChild(child, cleanup);
    else if (child != _inner.get()) Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildren() { _inner->removeAllChildren(); }

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _inner->removeAllChildrenWithCleanup(cleanup); }

// ---- geometry -------------------------------------------------------------------------------

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // The container is still null if a size is set before init creates it. Applying its own size
    // again stretches it to a larger view and brings the offset into the new range.
    if (_inner) setInnerContainerSize(_inner->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    // The container is at least as large as the view on both axes, so content smaller than the
    // view leaves nothing to scroll.
    Size inner(std::max(size.width, view.width), std::max(size.height, view.height));
    // Keep the same content at the top edge of the view while the height changes.
    float fromTop = _inner->getContentSize().height + _inner->getPositionY();
    _inner->setContentSize(inner);
    Vec2 position = _inner->getPosition();
    // With a view 200 high, a container 300 high at y -100 shows its top, and fromTop is 200.
    // Growing it to 500 gives y -300, which still shows the top.
    position.y = fromTop - inner.height;
    _inner->setPosition(clampOffset(position));
    onInnerContainerMoved();
}

const Size& ScrollView::getInnerContainerSize() const { return _inner->getContentSize(); }

const Vec2& ScrollView::getInnerContainerPosition() const { return _inner->getPosition(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    // With bouncing on, the position may lie outside the range; update pulls it back later.
    _inner->setPosition(_bounce ? position : clampOffset(position));
    onInnerContainerMoved();
}

void ScrollView::setBounceEnabled(bool enabled) {
    _bounce = enabled;
    // Setting the present position again clamps it now that bouncing is off.
    if (!enabled) setInnerContainerPosition(_inner->getPosition());
}

// Gives the lowest offset; the highest is 0. A view 200 high over a container 500 high gives -300,
// which shows the top, while 0 shows the bottom. Horizontally, 0 shows the left edge.
Vec2 ScrollView::getMinContainerOffset() const {
    const Size& view = getContentSize();
    const Size& inner = _inner->getContentSize();
    return Vec2(std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height));
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    Vec2 low = getMinContainerOffset();
    // The lower bound is at most 0, so the bounds are in the order std::clamp requires.
    return Vec2(std::clamp(offset.x, low.x, 0.0f), std::clamp(offset.y, low.y, 0.0f));
}

Vec2 ScrollView::restrictToDirection(const Vec2& delta) const {
    switch (_direction) {
    case Direction::NONE: return Vec2::ZERO;
    case Direction::VERTICAL: return Vec2(0, delta.y);
    case Direction::HORIZONTAL: return Vec2(delta.x, 0);
    case Direction::BOTH: return delta;
    }
    return delta;
}

void ScrollView::jumpToTop() {
    _velocity = Vec2::ZERO;
    setInnerContainerPosition(Vec2(_inner->getPositionX(), getMinContainerOffset().y));
}

void ScrollView::jumpToBottom() {
    _velocity = Vec2::ZERO;
    setInnerContainerPosition(Vec2(_inner->getPositionX(), 0));
}

void ScrollView::jumpToPercentVertical(float percent) {
    if (!std::isfinite(percent)) percent = 0;
    percent = std::clamp(percent, 0.0f, 100.0f);
    _velocity = Vec2::ZERO;
    // 0 percent is the top and 100 the bottom. With a lowest offset of -300, 25 percent gives
    // -225.
    setInnerContainerPosition(Vec2(_inner->getPositionX(), getMinContainerOffset().y * (1 - percent / 100)));
}

// ---- input ----------------------------------------------------------------------------------

void ScrollView::scrollByWheel(float delta) {
    _velocity = Vec2::ZERO;
    // The one wheel value is put on both axes, and the direction then drops what does not apply. A
    // delta of 1 moves a vertical view by 60.
    Vec2 step = restrictToDirection(Vec2(delta * kWheelStep, delta * kWheelStep));
    // The wheel stops at the edges even when bouncing is on.
    _inner->setPosition(clampOffset(_inner->getPosition() + step));
    onInnerContainerMoved();
}

namespace {
// Searches depth first, from the last child to the first and before the node itself, so a view
// nested in another is found ahead of the outer one. A hidden node rules out its whole subtree.
ScrollView* topmostScrollView(Node* node, const Vec2& point) {
    if (!node || !node->isVisible()) return nullptr;
    const std::vector<Node*>& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (ScrollView* found = topmostScrollView(*it, point)) return found;
    ScrollView* view = dynamic_cast<ScrollView*>(node);
    return view && view->isTouchInside(point) ? view : nullptr;
}
}  // namespace

bool ScrollView::dispatchMouseWheel(Node* root, const Vec2& worldPoint, float delta) {
    // The observer is told before the search, so it also hears wheel input that no view takes.
    if (InputObserver* observer = Director::getInstance()->getEventDispatcher().getInputObserver())
        observer->wheelDelivered(worldPoint, delta);
    ScrollView* view = topmostScrollView(root, worldPoint);
    // If the view found has direction NONE, the search does not go on to another one.
    if (!view || view->getDirection() == Direction::NONE) return false;
    view->scrollByWheel(delta);
    return true;
}

void ScrollView::startTracking(Touch* touch, Widget*) {
    _trackedTouch = touch->getId();
    _dragTouch = -1;
    _lastLocation = touch->getLocation();
    _dragging = false;
    // Pressing stops content that is still gliding.
    _velocity = Vec2::ZERO;
    _sinceMove = 0;
    onPress(touch->getLocation());
}

void ScrollView::trackMove(Touch* touch, Widget* sender) {
    // Several items (overlapping, not swallowing) may hand up the same move: use it once.
    if (touch->getId() != _trackedTouch || touch->getLocation() == _lastLocation) return;
    if (!_dragging) {
        // Travel is measured from where the touch began and only along the scroll direction, so
        // moving 30 sideways over a vertical view does not start a drag.
        Vec2 travel = restrictToDirection(touch->getLocation() - touch->getStartLocation());
        if (travel.length() < kDragThreshold) return;
        _dragging = true;
        _dragTouch = touch->getId();
        // The item that was pressed loses its touch once the gesture has become a drag, so it does
        // not treat the release as a press of its own.
        if (sender && sender != this) sender->cancelCurrentTouch();
        onDragStarted();
    }
    // _lastLocation stays at the press point until the threshold is passed, so the first step of a
    // drag covers all the travel so far.
    Vec2 delta = restrictToDirection(touch->getLocation() - _lastLocation);
    _lastLocation = touch->getLocation();
    Vec2 position = _inner->getPosition();
    Vec2 clamped = clampOffset(position);
    // Overshooting (bounce on) drags at half speed.
    if (_bounce && (clamped.x != position.x || clamped.y != position.y)) delta = delta * 0.5f;
    setInnerContainerPosition(position + delta);
    // Several moves can arrive between two updates, leaving _sinceMove at 0. The floor avoids a
    // division by zero: a step of 5 then counts as 300 per second.
    float dt = std::max(_sinceMove, 1.0f / 60.0f);
    _velocity = delta / dt;
    _sinceMove = 0;
}

// Ends tracking once per touch: a second call with the same touch finds _trackedTouch already at
// -1. A tap is reported if no drag began and the touch was not cancelled. _dragTouch stays set, so
// that items which deliver their end of the touch later can still be cancelled.
void ScrollView::stopTracking(Touch* touch, bool cancelled) {
    if (touch->getId() != _trackedTouch) return;
    _trackedTouch = -1;
    if (!_dragging) {
        if (!cancelled) onTap(touch->getLocation());
        _velocity = Vec2::ZERO;
    } else if (!_inertia || _sinceMove > 0.1f) {
        // With inertia off, or after the finger has rested for more than 0.1 seconds, the content
        // stops where it is. Otherwise _velocity is left for update to use.
        _velocity = Vec2::ZERO;
    }
    _dragging = false;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // A touch an item (that does not swallow) already handed up is followed through
    // interceptTouchEvent; the view still claims it so nothing below hears it as well.
    if (_trackedTouch == touch->getId()) {
        _followedThroughItem = true;
        return true;
    }
    // Tracking starts only if the base class accepts the touch.
    if (!Widget::onTouchBegan(touch, event)) return false;
    _followedThroughItem = false;
    startTracking(touch, this);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    // Moves of this touch already arrive through the item, so handling them here would do the work
    // twice.
    if (_followedThroughItem) return;
    trackMove(touch, this);
    Widget::onTouchMoved(touch, event);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    // Reading the flag also clears it, so the next touch starts without it.
    if (std::exchange(_followedThroughItem, false)) return;
    // This check must come before stopTracking, which resets _dragging.
    if (_dragging) cancelCurrentTouch();
    stopTracking(touch, false);
    Widget::onTouchEnded(touch, event);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    if (std::exchange(_followedThroughItem, false)) return;
    stopTracking(touch, true);
    Widget::onTouchCancelled(touch, event);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // A view with touch off (a list nested in another) leaves the drag to the views above.
    if (!isTouchEnabled()) {
        Widget::interceptTouchEvent(type, sender, touch);
        return;
    }
    // Every item that claimed a touch this view turned into a drag ends it as cancelled.
    if (type != TouchEventType::BEGAN && touch->getId() == _dragTouch && sender && sender != this)
        sender->cancelCurrentTouch();
    switch (type) {
    case TouchEventType::BEGAN:
        // Forgetting the old id keeps the items under the new touch from being cancelled for a
        // drag that is over.
        if (touch->getId() == _dragTouch) _dragTouch = -1;  // the id is reused by a new touch
        // A press is followed only if no other touch is tracked and it lies inside the view, so an
        // item reaching beyond the view cannot start a drag from there.
        if (_trackedTouch < 0 && isTouchInside(touch->getLocation())) startTracking(touch, sender);
        break;
    case TouchEventType::MOVED: trackMove(touch, sender); break;
    case TouchEventType::ENDED: stopTracking(touch, false); break;
    case TouchEventType::CANCELED: stopTracking(touch, true); break;
    }
    Widget::interceptTouchEvent(type, sender, touch);
}

void ScrollView::update(float dt) {
    // The time also counts during a drag, because trackMove and stopTracking read it; the
    // container itself is left alone until the touch ends.
    _sinceMove += dt;
    if (_dragging || _trackedTouch >= 0) return;
    Vec2 position = _inner->getPosition();
    Vec2 clamped = clampOffset(position);
    bool outside = clamped.x != position.x || clamped.y != position.y;
    if (outside) {
        // Spring back into range.
        float pull = std::min(1.0f, dt * 12.0f);
        // Covers a share of the remaining distance each time: at 60 updates a second the share is
        // 0.2, so an overshoot of 30 becomes 24. The cap of 1 makes a very long frame land on the
        // edge rather than pass it.
        Vec2 next = position + (clamped - position) * pull;
        // Closing the gap by a share would never quite finish, so the last half unit is skipped.
        if (next.distance(clamped) < 0.5f) next = clamped;
        _velocity = Vec2::ZERO;
        // Set directly, because setInnerContainerPosition would jump to the edge at once with
        // bouncing off.
        _inner->setPosition(next);
        onInnerContainerMoved();
        return;
    }
    if (_velocity.lengthSquared() < 1.0f) {
        _velocity = Vec2::ZERO;
        return;
    }
    Vec2 next = position + _velocity * dt;
    // Raising the factor to dt makes the slowdown independent of the frame rate: a speed of 1000
    // falls to 60 after one second, however many updates that takes.
    _velocity = _velocity * std::pow(kDeceleration, dt);
    Vec2 limited = clampOffset(next);
    if (!_bounce && (limited.x != next.x || limited.y != next.y)) _velocity = Vec2::ZERO;
    // With bouncing on, the glide may carry the content past the edge; the next update then drops
    // the speed and springs it back.
    setInnerContainerPosition(_bounce ? next : limited);
}

// ---- drawing --------------------------------------------------------------------------------

void ScrollView::visit(Renderer& renderer, const DrawState& parentState) const {
    // The base visit has removed its clip when it returns, and the bar is drawn afterwards, over
    // the content.
    Layout::visit(renderer, parentState);
    if (!isVisible() || !_scrollBarEnabled || _scrollBarOpacity == 0) return;
    const Size& view = getContentSize();
    const Size& inner = _inner->getContentSize();
    // A bar appears only for vertical scrolling with content taller than the view. The check also
    // keeps the division below from being by zero.
    if (_direction != Direction::VERTICAL || inner.height <= view.height + 0.5f) return;
    DrawState own = computeDrawState(parentState);
    // The bar's share of the view equals the view's share of the content: 200 over 500 gives a bar
    // 80 high. At offset -150 the fraction is 0.5, so the bar sits at y 60 of the 120 it can
    // travel.
    float barHeight = std::max(20.0f, view.height * view.height / inner.height);
    float shown = -_inner->getPositionY() / (inner.height - view.height);  // 0 at the bottom
    float y = std::clamp(shown, 0.0f, 1.0f) * (view.height - barHeight);
    uint8_t alpha = static_cast<uint8_t>(_scrollBarOpacity * own.opacity / 255);
    renderer.drawSolidQuad(Rect(view.width - 6, y, 4, barHeight), own.transform, Color4B(60, 60, 60, alpha));
}

// ---- cloning --------------------------------------------------------------------------------

Widget* ScrollView::createCloneInstance() const { return ScrollView::create(); }

void ScrollView::copySpecialProperties(const Widget* model) {
    Layout::copySpecialProperties(model);
    const ScrollView* view = dynamic_cast<const ScrollView*>(model);
    if (!view) return;
    _direction = view->_direction;
    _bounce = view->_bounce;
    _inertia = view->_inertia;
    _scrollBarEnabled = view->_scrollBarEnabled;
    _scrollBarOpacity = view->_scrollBarOpacity;
    // Size and position are put straight on the container, without the clamping and the moved
    // notification of the setters. Speed and touch state are not copied.
    _inner->setContentSize(view->_inner->getContentSize());
    _inner->setPosition(view->_inner->getPosition());
}

void ScrollView::copyClonedChildren(const Widget* model) {
    const ScrollView* view = dynamic_cast<const ScrollView*>(model);
    if (!view) return;
    // The container already exists in the copy, so its children are cloned into it one by one with
    // their z-order. A child whose clone is null is left out.
    for (const Node* child : view->_inner->getChildren())
        if (Node* copy = cloneNode(child)) _inner->addChild(copy, child->getLocalZOrder());
}

}  // namespace velk
