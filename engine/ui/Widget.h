#pragma once

// Base of every designer widget (images, buttons, texts, panels, lists). A widget is a node
// that can take touches: with touch enabled it claims a touch that begins inside its
// transformed box (visible through every ancestor, inside every clipping panel around it),
// swallows it by default, and reports began, moved, and then ended when released inside or
// cancelled otherwise. A scroll view around it may take the touch over for a drag; the widget
// then gets cancelled instead of ended.
//
// "Bright" (normal or dimmed look) and "enabled" (reacts or not) are separate switches.
// clone() copies the widget, its whole subtree and its handlers; the copy is independent.

#include "engine/core/Node.h"
#include "engine/ui/SpriteFrame.h"
#include "engine/ui/Texture2D.h"

#include <functional>

namespace velk {

class EventListenerTouchOneByOne;
class Event;

enum class TextureResType { LOCAL, PLIST };  // image file, or sprite-frame name

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    Widget();
    static Widget* create();
    bool init() override;

    // Touch switches
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // Whether touch events are also handed to the scroll view around this widget (on by
    // default), so a drag that starts on an item still scrolls the list.
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    // Look and reaction
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    virtual void setBright(bool bright);
    bool isBright() const { return _bright; }
    // Pressed look while a claimed touch is inside.
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

    // Handlers. The touch handler hears every phase; the click handler hears "ended" only.
    void addTouchEventListener(const TouchCallback& callback) { _touchCallback = callback; }
    void addClickEventListener(const ClickCallback& callback) { _clickCallback = callback; }
    const TouchCallback& getTouchEventListener() const { return _touchCallback; }

    // Hit testing: inside the transformed box, visible through every ancestor, and inside
    // every clipping panel above it.
    virtual bool isTouchInside(const Vec2& worldPoint) const;
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // A scroll view around this widget took the current touch over (a drag); the widget will
    // end it as cancelled.
    void cancelCurrentTouch() {
        _touchTakenOver = true;
        setHighlighted(false);
    }

    // Deep copy with handlers; the copy is autoreleased, not on stage, and independent.
    Widget* clone() const;

    // Called on the scroll view (or other container) above a widget for each phase of a touch
    // the widget claimed, before the widget's own handler for began/moved.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    void onEnter() override;

protected:
    ~Widget() override;

    // Cloning hooks: a fresh instance of the same kind, then its own properties.
    virtual Widget* createCloneInstance() const;
    virtual void copySpecialProperties(const Widget* model);
    // Children copied by clone(); containers with internal children override.
    virtual void copyClonedChildren(const Widget* model);
    void copyProperties(const Widget* model);
    static Node* cloneNode(const Node* node);

    // Look hooks
    virtual void onPressStateChanged() {}

    // Touch phases, overridable (the list and table views handle their own drags).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    void propagateTouchEvent(TouchEventType type, Touch* touch);
    void fireTouchEvent(TouchEventType type);
    // Released inside without a takeover: checkboxes toggle here.
    virtual void releaseUpEvent();

    // Draw helpers for widgets that show a picture stretched over their content box.
    static void drawFrame(Renderer& renderer, const DrawState& state, const SpriteFrame* frame,
                          const Rect& dest, const Color4B& tint);
    Color4B tintFor(const DrawState& state) const;
    // Picture lookup shared by images, buttons, boxes and bars; null when unknown (logged).
    static SpriteFrame* frameFor(const std::string& name, TextureResType type);

private:
    void registerTouchListener();
    void unregisterTouchListener();
    Widget* findInterceptParent() const;

    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _touchTakenOver = false;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
    RefPtr<EventListenerTouchOneByOne> _touchListener;
};

using WidgetPtr = RefPtr<Widget>;

}  // namespace velk
