#pragma once

// The scene-graph node every visible and invisible game object derives from. A node owns its
// children (adding retains, removing releases), sits in its parent's space through position,
// anchor, rotation and scale, and can run actions, scheduled callbacks and event listeners,
// which only advance while the node is on stage (running) and not paused.
//
// Node space has its origin at the lower-left corner of the content box; the anchor point
// (normalised, default (0, 0) for plain nodes) decides where that box sits relative to the
// position. Rotation is in degrees, positive clockwise.

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velk {

class Action;
class Director;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

// What a parent hands down while drawing, and what draw() receives for the node itself.
struct DrawState {
    AffineTransform transform;
    uint8_t opacity = 255;
    Color3B color = Color3B::WHITE;
};

class Node;
using SEL_SCHEDULE = void (Node::*)(float);

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Construct through create() (or a subclass's create), which runs init and autoreleases.
    Node();
    static Node* create();
    virtual bool init();

    // Children. Adding retains the child; removing releases it. Children are kept in draw
    // order: local z-order ascending, equal z-orders in order of arrival.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }

    // Removal with clean-up (the default) stops the node's and its subtree's actions,
    // scheduled callbacks and listeners; without clean-up they are kept for a re-add.
    void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    // Lookups are direct-children-only (first match in child order); a path "a/b/c" walks one
    // direct-child step per segment.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getChildByPath(const std::string& path) const;
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    template <class T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    template <class T>
    T* getChildByPath(const std::string& path) const {
        return dynamic_cast<T*>(getChildByPath(path));
    }
    // Recursive search, depth first; only for names known to be unique.
    Node* findDescendantByName(const std::string& name) const;

    // Identity.
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

    // Local z-order; changing it re-sorts the parent's children at once.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    // Arrival stamp (larger = added later); ties between equal z-orders are broken by it.
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }

    // Placement in the parent's space.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    // Depth is kept but does not change the drawing (orthographic view).
    void setPosition3D(const Vec3& position);
    Vec3 getPosition3D() const { return {_position.x, _position.y, _positionZ}; }
    void setPositionZ(float z) { _positionZ = z; }
    float getPositionZ() const { return _positionZ; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    // Clockwise degrees.
    virtual void setRotation(float degrees) { _rotation = degrees; }
    float getRotation() const { return _rotation; }
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    // The uniform scale; answers the x scale when the axes differ.
    float getScale() const { return _scaleX; }
    virtual void setScaleX(float scaleX) { _scaleX = scaleX; }
    virtual void setScaleY(float scaleY) { _scaleY = scaleY; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Bounding box of the content in the parent's space.
    Rect getBoundingBox() const;

    // Visibility: an invisible node and its subtree are not drawn and take no touches, but its
    // actions and callbacks still run.
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    // Visible itself and through every ancestor.
    bool isVisibleInHierarchy() const;

    // Opacity 0..255 and colour. With cascading on, the displayed opacity (colour) multiplies
    // into the children's; it is off by default.
    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    uint8_t getOpacity() const { return _opacity; }
    uint8_t getDisplayedOpacity() const;
    virtual void setCascadeOpacityEnabled(bool enabled) { _cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    Color3B getDisplayedColor() const;
    virtual void setCascadeColorEnabled(bool enabled) { _cascadeColor = enabled; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // Transforms and conversions. World space is the scene's space (design pixels, origin at
    // the lower-left corner of the window); the scene camera does not enter it.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the content box's corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // Where the node's anchor point lies in world space.
    Vec2 getWorldPosition() const;
    // Whether a world point falls inside the transformed content box; a node scaled to zero
    // has no area.
    bool hitTest(const Vec2& worldPoint) const;

    // Stage. onEnter runs when the node joins a running scene (parent first), onExit when it
    // leaves (children first); they call resume() and pause(). Overrides must call the base.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return _running; }
    // The scene the node belongs to, or null.
    Scene* getScene() const;

    // Stops every action, scheduled callback and listener of this node (not of the children).
    virtual void cleanup();

    // Drawing: visit walks the subtree in draw order (negative z, self, the rest), skipping
    // invisible nodes; draw renders the node itself. Both are const.
    virtual void visit(Renderer& renderer, const DrawState& parentState) const;
    virtual void draw(Renderer& renderer, const DrawState& state) const;
    // The state this node draws with, from its parent's state.
    DrawState computeDrawState(const DrawState& parentState) const;
    // The state this node hands to its children.
    DrawState computeChildState(const DrawState& ownState) const;

    // Actions (run only while the node is running and not paused).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Scheduling. The per-frame update calls update(dt). Member callbacks are keyed by their
    // member pointer; interval 0 means every frame. Scheduling an already-scheduled callback
    // only changes its interval. See Scheduler for the timing rules.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    virtual void update(float dt);
    template <class T>
    void schedule(void (T::*callback)(float), float interval = 0.0f) {
        scheduleSelector(static_cast<SEL_SCHEDULE>(callback), interval, kRepeatForever, 0.0f);
    }
    template <class T>
    void schedule(void (T::*callback)(float), float interval, unsigned repeat, float delay) {
        scheduleSelector(static_cast<SEL_SCHEDULE>(callback), interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*callback)(float), float delay) {
        scheduleSelector(static_cast<SEL_SCHEDULE>(callback), 0.0f, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*callback)(float)) {
        unscheduleSelector(static_cast<SEL_SCHEDULE>(callback));
    }
    template <class T>
    bool isScheduled(void (T::*callback)(float)) const {
        return isSelectorScheduled(static_cast<SEL_SCHEDULE>(callback));
    }
    // Function callbacks keyed by a text.
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Pausing is not recursive: it stops this node's update, callbacks, actions and listeners
    // only. The engine calls resume() on entering the stage and pause() on leaving it.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return _paused; }
    // Whether the node's timers, actions and listeners advance now.
    bool isActive() const { return _running && !_paused; }

    // Engine services, for subclasses written in the usual style.
    Scheduler& getScheduler() const;
    EventDispatcher& getEventDispatcher() const;

    static constexpr unsigned kRepeatForever = 0xfffffffeu;

protected:
    ~Node() override;

    void scheduleSelector(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay);
    void unscheduleSelector(SEL_SCHEDULE selector);
    bool isSelectorScheduled(SEL_SCHEDULE selector) const;

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(size_t index, bool cleanup);
    void resortChild(Node* child);
    void cleanupSubtree();

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    std::string _name;
    int _tag = kInvalidTag;
    int _localZOrder = 0;
    uint64_t _orderOfArrival = 0;

    Vec2 _position;
    float _positionZ = 0.0f;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _rotation = 0.0f;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;

    bool _visible = true;
    uint8_t _opacity = 255;
    bool _cascadeOpacity = false;
    Color3B _color = Color3B::WHITE;
    bool _cascadeColor = false;

    bool _running = false;
    bool _paused = false;
};

using NodePtr = RefPtr<Node>;

}  // namespace velk
