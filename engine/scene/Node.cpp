/*
 * Keeps a tree of nodes and takes it through entering a scene, drawing, leaving and dumping. A
 * parent holds one reference to each child and puts off sorting its children until their order is
 * next read. Placement setters mark transforms stale; the local matrix is rebuilt on demand, and
 * visit hands staleness down from parent to child. Entering and leaving spread from a node to its
 * children, with addChild and detachChild doing the same for one child. Actions and timers live in
 * the director's managers, so cleanup and the destructor remove the node there.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/data/JsonWriter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {
namespace {

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;

// Shared by every node: arrival numbers only need to grow.
unsigned long long g_lastArrival = 0;

// Arrival numbers are handed out once each, so two children of one parent never tie and std::sort,
// which is not stable, still gives a fixed order. With (z 0, arrival 7), (z 0, arrival 3) and (z
// -1, arrival 9) the order is 9, 3, 7.
bool drawnBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder())
        return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// Children are visited while their parent walks them; callbacks (onEnter, onExit) may add or
// remove children, so those walks go over a retained copy.
class ChildSnapshot {
public:
    explicit ChildSnapshot(const std::vector<Node*>& children) : children_(children) {
        for (Node* child : children_) child->retain();
    }
    // This may be the last reference to a child that was removed during the walk, so such a child
    // is destroyed here and not in the middle of its own callback.
    ~ChildSnapshot() {
        for (Node* child : children_) child->release();
    }
    // A copy would release every child a second time without having retained it.
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    const std::vector<Node*>& nodes() const { return children_; }

private:
    std::vector<Node*> children_;
};

}  // namespace

Node::Node() = default;

Node* Node::create() {
    return createNode<Node>();
}

Node::~Node() {
    // A destroyed node must never be stepped or called back.
    if (Director* director = Director::getExistingInstance()) {
        // Both managers find a node by its address, so its entries have to go before the memory
        // does.
        director->getActionManager().forgetTarget(this);
        director->getScheduler().unscheduleAll(this);
    }
    // A child that is also retained elsewhere outlives this node, so its parent pointer is cleared
    // before its onExit runs and before the reference taken by addChild is given back.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        if (child->running_)
            child->onExit();
        child->release();
    }
}

bool Node::init() {
    return true;
}

void Node::coverWindow() {
    // With a window of 800 by 600 and position (0, 0), the lower-left corner sits at (0, 0) while
    // rotation and scale work about (400, 300).
    setContentSize(Director::getInstance().getWinSize());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
}

// ---- hierarchy

void Node::addChild(Node* child) {
    if (!child) {
        log("addChild: no child to add");
        return;
    }
    // The child keeps the z and tag it was given before. Both short forms end in the virtual
    // three-argument overload, so a subclass that overrides that one sees these additions too.
    addChild(child, child->localZOrder_, child->tag_);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("addChild: no child to add");
        return;
    }
    addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("addChild: no child to add");
        return;
    }
    // A node sits in one child list at most: to move it, remove it from its old parent first, and
    // retain it meanwhile if that parent holds the last reference.
    if (child == this || child->parent_) {
        log("addChild: \"%s\" already has a parent; it is not added again", child->name_.c_str());
        return;
    }
    child->retain();
    // The tag must be set before insertChild, which files the child in the tag index under its
    // current tag.
    child->tag_ = tag;
    insertChild(child, localZOrder);
    // A parent already in a running scene has had its own callbacks, so the child gets both at
    // once. Otherwise they come later, when the parent enters.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = ++g_lastArrival;
    // The newest arrival sorts last unless a child of higher z is already there.
    if (!childrenNeedSort_ && !children_.empty() && children_.back()->localZOrder_ > z)
        childrenNeedSort_ = true;
    children_.push_back(child);
    indexTag(child);
    child->worldDirty_ = true;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this)
        return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The child leaves the scene while still attached, so its onExit can reach its parent and
    // siblings. Cleanup follows, which also stops actions or timers that onExit started.
    if (child->running_)
        child->onExit();
    if (cleanup)
        child->cleanup();
    // Game code in onExit may already have taken it away.
    if (child->parent_ != this)
        return;
    child->parent_ = nullptr;
    unindexTag(child);
    // Removing all children goes from the back: search from there.
    auto found = std::find(children_.rbegin(), children_.rend(), child);
    // The base of a reverse iterator points one past its element, so stepping once further first
    // makes base() point at the child itself.
    if (found != children_.rend())
        children_.erase(std::next(found).base());
    // This can destroy the child, so it comes last.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // The loop rereads the live list on each pass instead of a copy, because onExit may remove
    // siblings or add new children; added ones are removed as well.
    while (!children_.empty()) {
        Node* child = children_.back();
        if (child->parent_ != this) {  // cannot happen; never loop on it
            children_.pop_back();
            continue;
        }
        detachChild(child, cleanup);
    }
    childrenByTag_.clear();
    childrenNeedSort_ = false;
}

void Node::removeFromParent(bool cleanup) {
    // The parent may hold the last reference, in which case this node is destroyed by the call and
    // must not be used afterwards.
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::indexTag(Node* child) {
    if (child->tag_ == -1)
        return;
    childrenByTag_[child->tag_].push_back(child);
}

void Node::unindexTag(Node* child) {
    if (child->tag_ == -1)
        return;
    // The lookup uses the child's current tag, so this has to run before the tag changes.
    auto it = childrenByTag_.find(child->tag_);
    if (it == childrenByTag_.end())
        return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), child), list.end());
    // Dropping empty lists keeps the index from growing with tags no longer in use.
    if (list.empty())
        childrenByTag_.erase(it);
}

Node* Node::getChildByTag(int tag) const {
    auto it = childrenByTag_.find(tag);
    if (it == childrenByTag_.end())
        return nullptr;
    // Usually one; with several, the first in drawing order.
    Node* first = nullptr;
    // The list is in the order the tags were indexed and does not follow later z changes, so the
    // children are compared here.
    for (Node* child : it->second) {
        if (!first || drawnBefore(child, first))
            first = child;
    }
    return first;
}

const std::vector<Node*>& Node::getChildren() const {
    // The returned reference is the live list: adding, removing or reordering children during a
    // walk over it can invalidate the iterators.
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenNeedSort_)
        return;
    std::sort(children_.begin(), children_.end(), drawnBefore);
    childrenNeedSort_ = false;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this)
        return;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++g_lastArrival;
    // The list will be sorted in full before its next use, and a binary search in an unsorted list
    // would give a meaningless place.
    if (childrenNeedSort_)
        return;
    // Still sorted but for this child: move it to its new place instead of sorting all.
    children_.erase(std::find(children_.begin(), children_.end(), child));
    children_.insert(std::upper_bound(children_.begin(), children_.end(), child, drawnBefore),
                     child);
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_)
        return;
    if (parent_) {
        // Going through the parent renews the arrival number and keeps the child list in order; a
        // node without a parent has no list to maintain.
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

void Node::setTag(int tag) {
    if (tag == tag_)
        return;
    // The index is keyed by tag, so the node is taken out under the old tag and filed again under
    // the new one.
    if (parent_)
        parent_->unindexTag(this);
    tag_ = tag;
    if (parent_)
        parent_->indexTag(this);
}

// ---- placement

void Node::setPosition(Vec2 position) {
    if (position == position_)
        return;
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    if (anchor == anchor_)
        return;
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    if (size == contentSize_)
        return;
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX == scaleX_ && scaleY == scaleY_)
        return;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, scaleY_);
}

void Node::setScaleY(float scaleY) {
    setScale(scaleX_, scaleY);
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_)
        return;
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == ignoreAnchorForPosition_)
        return;
    ignoreAnchorForPosition_ = ignore;
    markTransformDirty();
}

void Node::markTransformDirty() {
    // Descendants are not marked here: their local matrices are unaffected, and visit tells them
    // that an ancestor moved.
    localDirty_ = true;
    worldDirty_ = true;
}

// ---- transforms

const AffineTransform& Node::getNodeToParentTransform() const {
    // The matrix is cached until a placement setter marks it dirty, so repeated calls cost
    // nothing.
    if (!localDirty_)
        return localTransform_;
    const float anchorX = anchor_.x * contentSize_.width;
    const float anchorY = anchor_.y * contentSize_.height;
    // Positive rotation turns clockwise on screen: rotate by -rotation in the y-up space.
    float cosine = 1.0f, sine = 0.0f;
    // Nodes without rotation skip the trigonometry and keep exact values of 1 and 0.
    if (rotation_ != 0.0f) {
        const float radians = -rotation_ * kRadiansPerDegree;
        cosine = std::cos(radians);
        sine = std::sin(radians);
    }
    // translate(position [+ anchor]) * rotate * scale * translate(-anchor), multiplied out.
    AffineTransform& t = localTransform_;
    // For position (100, 50), size 40 by 20, anchor (0.5, 0.5), scale 2 and no rotation, the
    // anchor is (20, 10), a and d are 2, and the translation is (60, 30). The anchor then maps to
    // 2 * 20 + 60 = 100 and 2 * 10 + 30 = 50, the position.
    t.a = cosine * scaleX_;
    t.b = sine * scaleX_;
    t.c = -sine * scaleY_;
    t.d = cosine * scaleY_;
    t.tx = position_.x - (t.a * anchorX + t.c * anchorY);
    t.ty = position_.y - (t.b * anchorX + t.d * anchorY);
    // Adding the unscaled anchor back puts the corner at the position when the scale is 1 and
    // there is no rotation. In the example above the translation becomes (80, 40), so the content
    // grows about (120, 60).
    if (ignoreAnchorForPosition_) {
        t.tx += anchorX;
        t.ty += anchorY;
    }
    localDirty_ = false;
    return localTransform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, up to the root. This uses current placement and not
    // the transform cached by visit, so it is right even between frames.
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_)
        transform = ancestor->getNodeToParentTransform() * transform;
    return transform;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

bool Node::hitTest(Vec2 worldPoint) const {
    const AffineTransform toWorld = getNodeToWorldTransform();
    if (!toWorld.isInvertible())
        return false;
    // Taking the point into node space tests the turned rectangle itself, not the larger upright
    // box around it. Visibility plays no part; callers check that themselves.
    return Rect(0, 0, contentSize_.width, contentSize_.height)
        .containsPoint(toWorld.inverse().apply(worldPoint));
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- actions

Action* Node::runAction(Action* action) {
    if (!action) {
        log("runAction: no action to run on \"%s\"", name_.c_str());
        return nullptr;
    }
    Director::getInstance().getActionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action running on another node is left alone.
    if (action && action->getTarget() == this)
        Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance().getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

int Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActions(this);
}

// ---- timers

void Node::scheduleUpdate() {
    Director::getInstance().getScheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    Director::getInstance().getScheduler().unscheduleUpdate(this);
}

void Node::update(float /*dt*/) {}

void Node::schedule(const std::string& key, std::function<void(float)> callback, float interval) {
    Director::getInstance().getScheduler().schedule(this, key, std::move(callback), interval);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> callback, float delay) {
    Director::getInstance().getScheduler().scheduleOnce(this, key, std::move(callback), delay);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance().getScheduler().unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance().getScheduler().unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(this, key);
}

// ---- life in a running scene

void Node::onEnter() {
    // Set before the children are walked, so that a child added by one of their callbacks is
    // entered by addChild; the snapshot does not contain it.
    running_ = true;
    if (children_.empty())
        return;
    ChildSnapshot snapshot(getChildren());
    for (Node* child : snapshot.nodes()) {
        // Skip children removed by an earlier sibling's onEnter.
        if (child->parent_ == this && !child->running_)
            child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    if (children_.empty())
        return;
    ChildSnapshot snapshot(getChildren());
    for (Node* child : snapshot.nodes()) {
        if (child->parent_ == this)
            child->onEnterTransitionDidFinish();
    }
}

void Node::onExit() {
    // Cleared first, so a child added during the walk is not entered into a scene that is being
    // left.
    running_ = false;
    if (children_.empty())
        return;
    ChildSnapshot snapshot(getChildren());
    for (Node* child : snapshot.nodes()) {
        // A child removed by a sibling's onExit has already had its own from detachChild.
        if (child->parent_ == this && child->running_)
            child->onExit();
    }
}

void Node::cleanup() {
    // Only actions and timers go; the children stay attached and the node can be used again.
    stopAllActions();
    unscheduleAllCallbacks();
    if (children_.empty())
        return;
    ChildSnapshot snapshot(getChildren());
    for (Node* child : snapshot.nodes()) {
        if (child->parent_ == this)
            child->cleanup();
    }
}

Scene* Node::getScene() const {
    // The scene is the root of the tree, so a node whose topmost ancestor is not a Scene, such as
    // one not yet added, gives null. A scene at the root gives itself.
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// ---- drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    if (!visible_) {
        // Not drawn now, so its world transform goes stale: recompute when it shows again.
        if (parentDirty)
            worldDirty_ = true;
        // The children are not visited either. The flag set above makes this node dirty on its
        // next visible visit, which refreshes them in turn.
        return;
    }
    // The result is passed to the children, so moving one node recomputes its whole visible
    // subtree while untouched branches reuse their cached matrices.
    const bool dirty = parentDirty || worldDirty_ || localDirty_;
    if (dirty) {
        worldTransform_ = parentToWorld * getNodeToParentTransform();
        worldDirty_ = false;
    }
    sortChildrenIfNeeded();
    // No snapshot is taken here, unlike in onEnter and onExit, so drawing code must not add,
    // remove or reorder children of a node being visited.
    const size_t count = children_.size();
    size_t i = 0;
    // Sorting puts the negative z values in front, and the second loop goes on from the same
    // index. With z values -1, 0 and 2, the -1 child is drawn, then this node, then 0 and 2.
    for (; i < count && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, worldTransform_, dirty);
    draw(renderer, worldTransform_);
    for (; i < count; ++i) children_[i]->visit(renderer, worldTransform_, dirty);
}

void Node::draw(Renderer& /*renderer*/, const AffineTransform& /*nodeToWorld*/) {}

// ---- dump

std::string Node::dumpJson() const {
    std::string out;
    out.reserve(512);
    // Starting from the parent's world transform keeps the boxes in world coordinates even when
    // the dump begins in the middle of a tree.
    dumpInto(out, parent_ ? parent_->getNodeToWorldTransform() : AffineTransform::identity());
    return out;
}

void Node::appendDumpFields(std::string& /*out*/) const {}

void Node::dumpInto(std::string& out, const AffineTransform& parentToWorld) const {
    // Worked out afresh instead of read from the cache, so nodes that were never visited, or are
    // hidden, still report their current place.
    const AffineTransform world = parentToWorld * getNodeToParentTransform();
    const Rect box = world.apply(Rect(0, 0, contentSize_.width, contentSize_.height));
    out += "{\"type\":";
    appendJsonString(out, getTypeName());
    appendJsonKey(out, "name");
    appendJsonString(out, name_);
    appendJsonKey(out, "tag");
    appendJsonNumber(out, tag_);
    appendJsonKey(out, "z");
    appendJsonNumber(out, localZOrder_);
    appendJsonKey(out, "x");
    appendJsonNumber(out, position_.x);
    appendJsonKey(out, "y");
    appendJsonNumber(out, position_.y);
    appendJsonKey(out, "sx");
    appendJsonNumber(out, scaleX_);
    appendJsonKey(out, "sy");
    appendJsonNumber(out, scaleY_);
    appendJsonKey(out, "rot");
    appendJsonNumber(out, rotation_);
    appendJsonKey(out, "ax");
    appendJsonNumber(out, anchor_.x);
    appendJsonKey(out, "ay");
    appendJsonNumber(out, anchor_.y);
    appendJsonKey(out, "w");
    appendJsonNumber(out, contentSize_.width);
    appendJsonKey(out, "h");
    appendJsonNumber(out, contentSize_.height);
    appendJsonKey(out, "visible");
    appendJsonBool(out, visible_);
    appendJsonKey(out, "opacity");
    appendJsonNumber(out, opacity_);
    appendJsonKey(out, "color");
    appendJsonNumbers(out, color_.r, color_.g, color_.b);
    appendJsonKey(out, "actions");
    appendJsonNumber(out, getNumberOfRunningActions());
    appendJsonKey(out, "box");
    appendJsonNumbers(out, box.getMinX(), box.getMinY(), box.getMaxX(), box.getMaxY());

    // The subclass fields are gathered apart so that their commas can be put right: a text of
    // "a":1, loses its last comma and gains one in front, and an empty text adds nothing.
    std::string extra;
    appendDumpFields(extra);
    while (!extra.empty() && extra.back() == ',') extra.pop_back();
    if (!extra.empty()) {
        if (extra.front() != ',')
            out.push_back(',');
        out += extra;
    }

    appendJsonKey(out, "children");
    out.push_back('[');
    bool first = true;
    for (const Node* child : getChildren()) {
        if (!first)
            out.push_back(',');
        first = false;
        // Passing the world transform down spares each child the walk up to the root.
        child->dumpInto(out, world);
    }
    out += "]}";
}

}  // namespace engine
