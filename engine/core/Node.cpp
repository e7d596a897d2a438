/*
 * Keeps the tree of nodes and everything that hangs on it: child order, placement, stage state,
 * drawing and the links to the director's services. Adding a child sorts it in and, on a running
 * parent, enters it; removal runs the exit hooks, then the clean-up, then drops the reference.
 * Transforms and displayed colours are worked out on demand by walking the parents, while drawing
 * carries the same values downwards in a DrawState. Actions, timers and listeners are kept by the
 * director's managers under the node's pointer, so the node itself holds just the running and
 * paused flags.
 */
#include "engine/core/Node.h"

#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <cmath>

namespace velk {

namespace {

// Shared by every node, so arrival stamps order siblings whatever their history.
uint64_t gArrivalCounter = 0;

// The sort order of every child list. Stamps come from one rising counter, so two siblings do not
// tie and the order is fully determined.
bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// Multiplies two values on the 0..255 scale; adding 127 rounds to the nearest instead of down. 255
// leaves the other value unchanged, and 128 with 128 gives (16384 + 127) / 255 = 64.
uint8_t multiplyOpacity(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

Color3B multiplyColor(const Color3B& a, const Color3B& b) {
    return {multiplyOpacity(a.r, b.r), multiplyOpacity(a.g, b.g), multiplyOpacity(a.b, b.b)};
}

}  // namespace

Node::Node() = default;

// Children that someone else still retains live on, so their parent pointer is cleared before the
// release. The managers know this node by its address and must forget it before the memory goes.
Node::~Node() {
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    Director* director = Director::getInstance();
    director->getScheduler().unscheduleAllForTarget(this);
    director->getActionManager().removeAllActionsFromTarget(this);
    director->getEventDispatcher().removeEventListenersForTarget(this);
}

Node* Node::create() { return createWithInit<Node>(); }

bool Node::init() { return true; }

// ---- children -------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

// Goes through the virtual two-argument form, so an override of that one also sees children added
// with a tag or a name. The parent check leaves a child that belongs elsewhere untouched.
void Node::addChild(Node* child, int localZOrder, int tag) {
    addChild(child, localZOrder);
    if (child && child->_parent == this) child->setTag(tag);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChild(child, localZOrder);
    if (child && child->_parent == this) child->setName(name);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child == nullptr) {
        logError("Node::addChild: null child ignored");
        return;
    }
    if (child->_parent != nullptr) {
        logError("Node::addChild: child \"%s\" already has a parent; ignored", child->_name.c_str());
        return;
    }
    // The walk starts at this node, so adding a node to itself is refused too. A cycle would make
    // each loop over the parents endless.
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->_parent) {
        if (ancestor == child) {
            logError("Node::addChild: \"%s\" cannot become its own descendant", child->_name.c_str());
            return;
        }
    }
    child->retain();
    child->_parent = this;
    // The stamp must be set before insertChild, which sorts by it.
    child->_orderOfArrival = ++gArrivalCounter;
    insertChild(child, localZOrder);
    // Comes last, so onEnter already finds the parent, the z-order and the place among the
    // siblings.
    if (_running) child->onEnter();
}

// Needs a list that is already sorted and does not yet hold the child. With z-orders 0, 0, 5, a
// new child at 0 goes to index 2, after its equals and before the 5.
void Node::insertChild(Node* child, int localZOrder) {
    child->_localZOrder = localZOrder;
    auto at = std::upper_bound(_children.begin(), _children.end(), child, drawsBefore);
    _children.insert(at, child);
}

void Node::setLocalZOrder(int z) {
    if (z == _localZOrder) return;
    _localZOrder = z;
    if (_parent) _parent->resortChild(this);
}

// The child is taken out before the search, because its changed z-order would leave the list
// unsorted. It keeps its arrival stamp: of two siblings at 0, the older one moved to 1 and back to
// 0 is again drawn first. No enter or exit hooks run.
void Node::resortChild(Node* child) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    _children.erase(it);
    insertChild(child, child->_localZOrder);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(static_cast<size_t>(it - _children.begin()), cleanup);
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = _children[index];
    // Held across the exit hooks, which may run game code.
    RefPtr<Node> keep(child);
    // Exit and clean-up run while the child is still attached, so its hooks can still reach the
    // parent and the scene.
    if (_running) child->onExit();
    if (cleanup) child->cleanupSubtree();
    // The exit hooks may have moved the child already.
    auto it = std::find(_children.begin(), _children.end(), child);
    // Whoever took the child out has already given up this node's reference; a second release
    // would take one that belongs to someone else.
    if (it == _children.end()) return;
    _children.erase(it);
    child->_parent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Exit hooks may change the child list, so the loop runs over a retained copy and skips
    // children that have left in the meantime.
    std::vector<RefPtr<Node>> snapshot(_children.begin(), _children.end());
    for (const RefPtr<Node>& child : snapshot) {
        if (child->_parent == this) removeChild(child.get(), cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

// Each segment is looked up among the direct children of the node found so far, and the first miss
// ends the walk with null. Empty segments are skipped, so "a//b" and "a/b/" both find what "a/b"
// finds. A path without any name, such as "/", gives null rather than this node.
Node* Node::getChildByPath(const std::string& path) const {
    const Node* node = this;
    size_t start = 0;
    while (node && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) node = node->getChildByName(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node == this ? nullptr : const_cast<Node*>(node);
}

// Tests a child before its descendants, and finishes that child's subtree before the next sibling.
// This node itself is not tested.
Node* Node::findDescendantByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
        if (Node* found = child->findDescendantByName(name)) return found;
    }
    return nullptr;
}

// ---- placement ------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) { _position = position; }

void Node::setPosition3D(const Vec3& position) {
    // Uses the virtual setter, so subclasses that override setPosition also notice this change.
    setPosition(Vec2(position.x, position.y));
    _positionZ = position.z;
}

void Node::setAnchorPoint(const Vec2& anchor) { _anchorPoint = anchor; }

Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setContentSize(const Size& size) { _contentSize = size; }

// Both forms go through the virtual per-axis setters, which are the ones to override in order to
// catch each scale change.
void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

Rect Node::getBoundingBox() const { return getNodeToParentTransform().apply(Rect(Vec2::ZERO, _contentSize)); }

bool Node::isVisibleInHierarchy() const {
    for (const Node* node = this; node; node = node->_parent) {
        if (!node->_visible) return false;
    }
    return true;
}

// The parents' cascade flags decide, not the node's own, and the first parent with cascading off
// ends the walk, shutting out everything above it. Opacity 128 under a cascading parent of 128
// shows as 64.
uint8_t Node::getDisplayedOpacity() const {
    uint8_t opacity = _opacity;
    for (const Node* parent = _parent; parent && parent->_cascadeOpacity; parent = parent->_parent) {
        opacity = multiplyOpacity(opacity, parent->_opacity);
    }
    return opacity;
}

// Follows the opacity rule channel by channel, but with its own flag, so a parent can pass on one
// and not the other.
Color3B Node::getDisplayedColor() const {
    Color3B color = _color;
    for (const Node* parent = _parent; parent && parent->_cascadeColor; parent = parent->_parent) {
        color = multiplyColor(color, parent->_color);
    }
    return color;
}

// ---- transforms -----------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    // Clockwise rotation in a y-up space.
    float radians = degreesToRadians(_rotation);
    float c = 1.0f;
    float s = 0.0f;
    if (_rotation != 0.0f) {
        c = std::cos(radians);
        s = std::sin(radians);
    }
    // Scales first, then rotates. At 90 degrees c is 0 and s is 1, so the node's x axis ends up
    // pointing straight down, which is clockwise with y up.
    AffineTransform t(_scaleX * c, -_scaleX * s, _scaleY * s, _scaleY * c, 0.0f, 0.0f);
    Vec2 anchor = getAnchorPointInPoints();
    // Shifts the box so that the anchor lands on the position. A 100 by 50 node anchored at (0.5,
    // 0.5) and placed at (200, 100), unscaled and unrotated, has its anchor at (50, 25) and its
    // corner at (150, 75).
    Vec2 shifted = t.applyToVector(anchor);
    t.tx = _position.x - shifted.x;
    t.ty = _position.y - shifted.y;
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* parent = _parent; parent; parent = parent->_parent) {
        // The order matters: the node's own transform applies first, then each parent's, from the
        // nearest to the root.
        t = t.concat(parent->getNodeToParentTransform());
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

// The position already names the anchor's place in the parent's space, so the parent's transform
// is enough. A root returns its position as it is.
Vec2 Node::getWorldPosition() const { return _parent ? _parent->convertToWorldSpace(_position) : _position; }

bool Node::hitTest(const Vec2& worldPoint) const {
    AffineTransform toWorld = getNodeToWorldTransform();
    // A zero scale here or in a parent makes the determinant 0, and such a transform has no
    // inverse. Visibility is not looked at; isVisibleInHierarchy answers that.
    if (std::fabs(toWorld.determinant()) < 1e-12f) return false;
    Vec2 local = toWorld.invert().apply(worldPoint);
    return Rect(Vec2::ZERO, _contentSize).containsPoint(local);
}

// ---- stage ----------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are entered, so a child added by one of their hooks is entered by
    // addChild at once.
    _running = true;
    resume();
    std::vector<RefPtr<Node>> snapshot(_children.begin(), _children.end());
    for (const RefPtr<Node>& child : snapshot) {
        // Hooks may have moved the child, entered it already or taken this node off the stage, so
        // all three are checked again each time.
        if (child->_parent == this && !child->_running && _running) child->onEnter();
    }
}

void Node::onExit() {
    std::vector<RefPtr<Node>> snapshot(_children.begin(), _children.end());
    for (const RefPtr<Node>& child : snapshot) {
        if (child->_parent == this && child->_running) child->onExit();
    }
    pause();
    // Cleared last, so this node still counts as running while its children leave.
    _running = false;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    // The root may be this node itself; a detached tree whose root is a plain node gives null.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::cleanup() {
    Director* director = Director::getInstance();
    director->getActionManager().removeAllActionsFromTarget(this);
    director->getScheduler().unscheduleAllForTarget(this);
    director->getEventDispatcher().removeEventListenersForTarget(this);
}

// Cleans a node before its children and leaves the tree as it is. The retained copy keeps the loop
// valid if an overridden cleanup changes the child list.
void Node::cleanupSubtree() {
    cleanup();
    std::vector<RefPtr<Node>> snapshot(_children.begin(), _children.end());
    for (const RefPtr<Node>& child : snapshot) child->cleanupSubtree();
}

// ---- drawing --------------------------------------------------------------------------

DrawState Node::computeDrawState(const DrawState& parentState) const {
    DrawState state;
    state.transform = getNodeToParentTransform().concat(parentState.transform);
    // This node's cascade flags play no part here; they only shape what computeChildState hands
    // on.
    state.opacity = multiplyOpacity(_opacity, parentState.opacity);
    state.color = multiplyColor(_color, parentState.color);
    return state;
}

// 255 and white change nothing when multiplied, so with cascading off the children start afresh,
// free of this node and its parents. The transform is always passed on.
DrawState Node::computeChildState(const DrawState& ownState) const {
    DrawState state = ownState;
    if (!_cascadeOpacity) state.opacity = 255;
    if (!_cascadeColor) state.color = Color3B::WHITE;
    return state;
}

void Node::visit(Renderer& renderer, const DrawState& parentState) const {
    if (!_visible) return;
    DrawState own = computeDrawState(parentState);
    DrawState forChildren = computeChildState(own);
    size_t i = 0;
    // The list is sorted by z-order, so one index serves both loops: children at -1, 0 and 2 give
    // child, self, child, child. No copy is made, so the list must not change during drawing.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) {
        _children[i]->visit(renderer, forChildren);
    }
    draw(renderer, own);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, forChildren);
}

void Node::draw(Renderer&, const DrawState&) const {}

// ---- actions --------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (action == nullptr) {
        logError("Node::runAction: null action ignored");
        return nullptr;
    }
    return Director::getInstance()->getActionManager().addAction(action, this);
}

void Node::stopAllActions() { Director::getInstance()->getActionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    // An action started on another node is left alone, since the manager's removeAction is not
    // told which node asked.
    if (action && action->getOriginalTarget() == this) {
        Director::getInstance()->getActionManager().removeAction(action);
    }
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager().getNumberOfRunningActionsInTarget(this);
}

// ---- scheduling -----------------------------------------------------------------------

void Node::scheduleUpdate() { getScheduler().scheduleUpdate(this); }

void Node::unscheduleUpdate() { getScheduler().unscheduleUpdate(this); }

bool Node::isUpdateScheduled() const { return getScheduler().isUpdateScheduled(this); }

void Node::update(float) {}

void Node::scheduleSelector(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    getScheduler().schedule(selector, this, interval, repeat, delay);
}

void Node::unscheduleSelector(SEL_SCHEDULE selector) { getScheduler().unschedule(selector, this); }

bool Node::isSelectorScheduled(SEL_SCHEDULE selector) const {
    return getScheduler().isScheduled(selector, this);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    getScheduler().schedule(callback, this, interval, kRepeatForever, 0.0f, key);
}

// Zero repeats and a zero interval leave the delay as the only timing.
void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    getScheduler().schedule(callback, this, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return getScheduler().isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { getScheduler().unscheduleAllForTarget(this); }

// Just sets a flag that isActive() combines with the running state; nothing is unscheduled. Since
// onEnter calls resume(), a pause made off stage is lost on entering.
void Node::pause() { _paused = true; }

void Node::resume() { _paused = false; }

Scheduler& Node::getScheduler() const { return Director::getInstance()->getScheduler(); }

EventDispatcher& Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

}  // namespace velk
