// The scene graph's node: placement, children, actions and timers, drawing order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;
struct Touch;

class Node : public Ref {
public:
    static Node* create();
    ~Node() override;
    virtual bool init();

    // ---- identity (for dumps and traces)
    // The engine class: "Node", "Sprite", "Layer", ... as the runner's dump names it.
    virtual const char* getTypeName() const { return "Node"; }
    // The picture or file a node was made from, or the game class of a layer.
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // ---- hierarchy
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // With cleanup, the child's actions and timers stop; without, they are kept.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // The first child (in drawing order) with that tag, or null. Does not scan all children:
    // an index by tag is kept. The tag -1 means "no tag" and finds nothing.
    Node* getChildByTag(int tag) const;
    // Children in drawing order: (z-order, order of arrival).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Makes the child the latest arrival among the children of its new z-order.
    void reorderChild(Node* child, int localZOrder);

    // A child whose z-order changes becomes the latest arrival among children of its new z;
    // setting the z it already has changes nothing.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Children of equal z are drawn in this order (a counter over all nodes).
    unsigned long long getOrderOfArrival() const { return orderOfArrival_; }
    void setTag(int tag);
    int getTag() const { return tag_; }

    // ---- placement
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Fractions of the content size.
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }
    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The horizontal scale (a node scaled uniformly has both equal).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees; positive turns clockwise on screen.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    // Scenes, layers and menus place their lower-left corner at their position but turn and
    // scale about their anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // Multiplied into what the node draws (sprites, items, menus). Not inherited by children.
    virtual void setOpacity(unsigned char opacity) { opacity_ = opacity; }
    unsigned char getOpacity() const { return opacity_; }
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B getColor() const { return color_; }

    // ---- transforms
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content rectangle carried through the local transform, in the parent's space.
    Rect getBoundingBox() const;
    // Whether a world point lies on the node's content rectangle (edges count). A node whose
    // node-to-world transform has no inverse (a scale of 0 on either axis, its own or an
    // ancestor's) covers no area and is never hit; convertToNodeSpace gives it NaN points.
    bool hitTest(Vec2 worldPoint) const;

    // ---- actions (run by the director's action manager)
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    // Actions that have not finished.
    int getNumberOfRunningActions() const;

    // ---- timers (the director's scheduler). Keys name a timer of this node; scheduling a
    // key again replaces its timer. Timers wait while the node is not in a running scene.
    // Every frame: calls update(dt).
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Every `interval` seconds (0: every frame), forever.
    void schedule(const std::string& key, std::function<void(float)> callback, float interval);
    // Once, after `delay` seconds.
    void scheduleOnce(const std::string& key, std::function<void(float)> callback, float delay);
    void unschedule(const std::string& key);
    // Stops every timer of the node, the per-frame update included.
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // ---- life in a running scene
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops actions and timers of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // The scene this node is in, or null.
    Scene* getScene() const;

    // ---- drawing
    // Draws children with negative z, then this node, then the other children.
    // `parentDirty` says whether an ancestor's world transform changed since the last visit.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty);
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);
    // World transform as of the last visit (valid while drawing).
    const AffineTransform& getCachedWorldTransform() const { return worldTransform_; }

    // One JSON object on one line: this node and its children (the runner's `dump`).
    std::string dumpJson() const;

protected:
    Node();
    // For scenes, layers and menus: the window's size, turned and scaled about the centre but
    // placed by the lower-left corner.
    void coverWindow();
    // Fields added to the dump by subclasses, without braces: each as ,"key":value (the
    // dump also accepts the first without its comma), or nothing. Overrides append to what
    // the base class wrote. engine/data/JsonWriter.h has the formatting helpers.
    virtual void appendDumpFields(std::string& out) const;
    void markTransformDirty();

private:
    void dumpInto(std::string& out, const AffineTransform& parentToWorld) const;
    void insertChild(Node* child, int z);
    void sortChildrenIfNeeded() const;
    void indexTag(Node* child);
    void unindexTag(Node* child);
    void detachChild(Node* child, bool cleanup);

    std::string name_;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenNeedSort_ = false;
    std::unordered_map<int, std::vector<Node*>> childrenByTag_;
    int localZOrder_ = 0;
    unsigned long long orderOfArrival_ = 0;
    int tag_ = -1;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool ignoreAnchorForPosition_ = false;
    bool visible_ = true;
    unsigned char opacity_ = 255;
    Color3B color_;

    mutable AffineTransform localTransform_;
    mutable bool localDirty_ = true;
    bool worldDirty_ = true;
    AffineTransform worldTransform_;

    bool running_ = false;
    friend class Director;
    // Draws nodes outside their place in the tree and marks their world transform stale.
    friend class RenderTexture;
    template <class T>
    friend T* createNode();
};

// What a plain create() does: a new T, set up by its init() and handed to the autorelease pool;
// null, with nothing left behind, when init() fails. A class whose constructor is not public
// names this a friend.
template <class T>
T* createNode() {
    T* node = new T();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace engine
