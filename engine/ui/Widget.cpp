/*
 * Runs a widget's touches, copying and picture lookup. One listener, present while touch is
 * enabled, forwards the phases of a touch to the onTouch methods. Each phase goes first to the
 * containers above through interceptTouchEvent, where one may call cancelCurrentTouch, and then to
 * the widget's own handler; the takeover flag set there decides between ended and cancelled.
 * Cloning creates an instance through a virtual hook, then fills in common properties, special
 * properties and children in that order.
 */
#include "engine/ui/Widget.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Renderer.h"
#include "engine/core/Touch.h"
#include "engine/services/Log.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SpriteFrameCache.h"
#include "engine/ui/TextureCache.h"

#include <typeinfo>

namespace velk {

Widget::Widget() = default;

// The listener's callbacks capture a bare this, so the listener must be gone before the widget is.
Widget::~Widget() { unregisterTouchListener(); }

Widget* Widget::create() { return createWithInit<Widget>(); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

// ---- switches -------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        registerTouchListener();
    } else {
        // A touch in progress is dropped with the listener; do not stay pressed.
        unregisterTouchListener();
        setHighlighted(false);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

// Leaves the listener in place: the touch methods read the flag themselves. Disabling during a
// touch therefore turns its release into CANCELED.
void Widget::setEnabled(bool enabled) { _enabled = enabled; }

void Widget::setBright(bool bright) {
    _bright = bright;
    onPressStateChanged();
}

// The early return keeps onPressStateChanged to real changes, though onTouchMoved calls this on
// every move.
void Widget::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted) return;
    _highlighted = highlighted;
    onPressStateChanged();
}

void Widget::onEnter() {
    Node::onEnter();
    // Removal with clean-up drops node listeners; a widget re-added (pools, re-parenting) must
    // take touches again.
    if (_touchEnabled && (!_touchListener || !_touchListener->isRegistered())) registerTouchListener();
}

// Dropping the old listener first keeps a widget from ever answering one touch twice. The swallow
// setting is applied here because it may have changed while there was no listener.
void Widget::registerTouchListener() {
    unregisterTouchListener();
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(_swallowTouches);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    _touchListener = listener;
    getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void Widget::unregisterTouchListener() {
    if (!_touchListener) return;
    // The dispatcher may already have dropped the listener, for example on removal with clean-up;
    // then just the reference is left to release.
    if (_touchListener->isRegistered()) getEventDispatcher().removeEventListener(_touchListener.get());
    _touchListener.reset();
}

// ---- hit testing and touches ----------------------------------------------------------------

bool Widget::isTouchInside(const Vec2& worldPoint) const {
    if (!isVisibleInHierarchy() || !hitTest(worldPoint)) return false;
    // Checks the whole chain, as panels can be nested: an item scrolled out of an outer panel must
    // not react even if its inner panel still contains the point.
    for (const Node* up = getParent(); up != nullptr; up = up->getParent()) {
        const Layout* panel = dynamic_cast<const Layout*>(up);
        if (panel && panel->isClippingEnabled() && !panel->hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!_touchEnabled || !_enabled || !isTouchInside(touch->getLocation())) return false;
    // The container or the handler may remove this widget from its parent; the extra reference
    // keeps the members valid until the method returns. The other phases do the same.
    RefPtr<Widget> keepAlive(this);
    _touchTakenOver = false;
    _touchBeganPosition = touch->getLocation();
    _touchMovePosition = _touchBeganPosition;
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, touch);
    fireTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keepAlive(this);
    _touchMovePosition = touch->getLocation();
    // Comes before the highlight: a container that takes the touch over in this call sets
    // _touchTakenOver, and the widget must not light up again while the finger is still inside.
    // MOVED is still reported after a takeover.
    propagateTouchEvent(TouchEventType::MOVED, touch);
    setHighlighted(!_touchTakenOver && isTouchInside(_touchMovePosition));
    fireTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keepAlive(this);
    _touchEndPosition = touch->getLocation();
    propagateTouchEvent(TouchEventType::ENDED, touch);
    // Decided after the container has had its say, but before the widget's own hooks and handlers
    // run, since those may move, hide or disable the widget.
    bool inside = !_touchTakenOver && _enabled && isTouchInside(_touchEndPosition);
    setHighlighted(false);
    if (inside) {
        // The order is fixed: the subclass updates its state first, so the touch handler and then
        // the click handler see the new state.
        releaseUpEvent();
        fireTouchEvent(TouchEventType::ENDED);
        if (_clickCallback) {
            // Copied for the same reason as in fireTouchEvent: the handler may replace itself
            // while it runs.
            ClickCallback click = _clickCallback;
            click(this);
        }
    } else {
        fireTouchEvent(TouchEventType::CANCELED);
    }
    _touchTakenOver = false;
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keepAlive(this);
    _touchEndPosition = touch->getLocation();
    propagateTouchEvent(TouchEventType::CANCELED, touch);
    setHighlighted(false);
    fireTouchEvent(TouchEventType::CANCELED);
    _touchTakenOver = false;
}

void Widget::releaseUpEvent() {}

void Widget::fireTouchEvent(TouchEventType type) {
    if (!_touchCallback) return;
    // A copy: the handler may replace itself (alternating listeners) or drop the widget.
    TouchCallback callback = _touchCallback;
    callback(this, type);
}

// Finds the nearest ancestor that is a widget, passing over plain nodes in between.
Widget* Widget::findInterceptParent() const {
    for (Node* up = getParent(); up != nullptr; up = up->getParent())
        if (Widget* widget = dynamic_cast<Widget*>(up)) return widget;
    return nullptr;
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    if (!_propagateTouchEvents) return;
    if (Widget* parent = findInterceptParent()) {
        RefPtr<Widget> keepParent(parent);
        parent->interceptTouchEvent(type, this, touch);
    }
}

// The sender stays the widget that was touched, however many levels the event climbs. For a button
// in a panel in a scroll view, the panel hands it on and the scroll view can still cancel the
// button. A container with propagation off ends the climb.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Plain widgets pass it on; scroll views act on it.
    if (!_propagateTouchEvents) return;
    if (Widget* parent = findInterceptParent()) {
        RefPtr<Widget> keepParent(parent);
        parent->interceptTouchEvent(type, sender, touch);
    }
}

// ---- cloning --------------------------------------------------------------------------------

Widget* Widget::createCloneInstance() const { return Widget::create(); }

void Widget::copySpecialProperties(const Widget*) {}

// The handlers are copied as function objects: the copy is passed as the sender, but anything a
// handler captured, such as a pointer to the model, still refers to the original.
void Widget::copyProperties(const Widget* model) {
    setName(model->getName());
    setTag(model->getTag());
    setVisible(model->isVisible());
    setAnchorPoint(model->getAnchorPoint());
    setContentSize(model->getContentSize());
    setPosition(model->getPosition());
    setPositionZ(model->getPositionZ());
    setRotation(model->getRotation());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setLocalZOrder(model->getLocalZOrder());
    setOpacity(model->getOpacity());
    setColor(model->getColor());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    _enabled = model->_enabled;
    _bright = model->_bright;
    _swallowTouches = model->_swallowTouches;
    _propagateTouchEvents = model->_propagateTouchEvents;
    _touchCallback = model->_touchCallback;
    _clickCallback = model->_clickCallback;
    // Goes through the setter so that a listener is registered, and follows the swallow flag so
    // that the new listener picks it up. If touch was already in the same state the setter returns
    // early, hence the update on the next line.
    setTouchEnabled(model->_touchEnabled);
    if (_touchListener) _touchListener->setSwallowTouches(_swallowTouches);
}

Node* Widget::cloneNode(const Node* node) {
    if (const Widget* widget = dynamic_cast<const Widget*>(node)) return widget->clone();
    // An exact type test: a Node subclass that is not a widget would lose its own data if copied
    // as a plain Node, so it is left out along with its subtree.
    if (typeid(*node) != typeid(Node)) {
        logDebug("clone: child \"%s\" is not a widget; not copied", node->getName().c_str());
        return nullptr;
    }
    Node* copy = Node::create();
    if (!copy) return nullptr;
    copy->setName(node->getName());
    copy->setTag(node->getTag());
    copy->setVisible(node->isVisible());
    copy->setAnchorPoint(node->getAnchorPoint());
    copy->setContentSize(node->getContentSize());
    copy->setPosition(node->getPosition());
    copy->setRotation(node->getRotation());
    copy->setScaleX(node->getScaleX());
    copy->setScaleY(node->getScaleY());
    copy->setOpacity(node->getOpacity());
    copy->setCascadeOpacityEnabled(node->isCascadeOpacityEnabled());
    for (const Node* child : node->getChildren())
        if (Node* childCopy = cloneNode(child)) copy->addChild(childCopy, child->getLocalZOrder());
    return copy;
}

void Widget::copyClonedChildren(const Widget* model) {
    for (const Node* child : model->getChildren())
        if (Node* copy = cloneNode(child)) addChild(copy, child->getLocalZOrder());
}

// Common properties come before the special ones, so a subclass hook can rely on them or override
// them. Children come last, when the parent is complete.
Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    copy->copyProperties(this);
    copy->copySpecialProperties(this);
    copy->copyClonedChildren(this);
    return copy;
}

// ---- drawing helpers ------------------------------------------------------------------------

Color4B Widget::tintFor(const DrawState& state) const {
    Color3B c = state.color;
    // The dimmed look halves each colour channel (255 becomes 127) and leaves the opacity alone.
    if (!_bright) c = Color3B(c.r / 2, c.g / 2, c.b / 2);
    return Color4B(c, state.opacity);
}

void Widget::drawFrame(Renderer& renderer, const DrawState& state, const SpriteFrame* frame, const Rect& dest,
                       const Color4B& tint) {
    if (!frame || !frame->getTexture() || dest.size.width <= 0 || dest.size.height <= 0) return;
    renderer.drawTexturedQuad(*frame->getTexture(), frame->getRect(), dest, state.transform, tint);
}

// An empty name means no picture and gives null, while a name that cannot be found gives the
// placeholder, so a missing picture shows on screen. The LOCAL branch wraps the shared placeholder
// texture in a new frame each time.
SpriteFrame* Widget::frameFor(const std::string& name, TextureResType type) {
    if (name.empty()) return nullptr;
    if (type == TextureResType::PLIST)
        return SpriteFrameCache::getInstance().getSpriteFrameOrPlaceholder(name);
    if (SpriteFrame* frame = SpriteFrameCache::getInstance().getFrameForFile(name)) return frame;
    Texture2D* placeholder = TextureCache::getInstance().getPlaceholderTexture();
    return placeholder ? SpriteFrame::createWithTexture(placeholder) : nullptr;
}

}  // namespace velk
