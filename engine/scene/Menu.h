// Menus of image items. A menu handles its own touches: it claims a touch that begins on one
// of its enabled, visible items and activates the item when the touch ends on it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

namespace engine {

class Sprite;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* item)>;
    const char* getTypeName() const override { return "MenuItem"; }

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    // Runs the callback (when enabled).
    virtual void activate();

protected:
    MenuItem();
    void appendDumpFields(std::string& out) const override;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// An item with a normal and a selected picture; its content size is the normal picture's.
class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normalPicture,
                                 const std::string& selectedPicture, Callback callback);
    ~MenuItemImage() override;

    void setNormalImage(const std::string& picture);
    void setSelectedImage(const std::string& picture);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }

    void setOpacity(unsigned char opacity) override;
    void setColor(Color3B color) override;
    // The selected picture while selected (when there is one), else the normal one.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    MenuItemImage() = default;

private:
    void replaceImage(Sprite*& slot, const std::string& picture);
    Sprite* normal_ = nullptr;    // retained, drawn while not selected
    Sprite* selected_ = nullptr;  // retained, drawn while selected
};

class Menu : public Node {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;
    const char* getTypeName() const override { return "Menu"; }

    // A disabled menu claims no touch.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }

    // Sets it on every item; reading returns what the menu was last given.
    void setOpacity(unsigned char opacity) override;
    void setColor(Color3B color) override;

    void onEnter() override;
    void onExit() override;

    // Called by the touch dispatcher. Began returns true when the menu claims the touch.
    bool touchBegan(const Touch& touch);
    void touchMoved(const Touch& touch);
    void touchEnded(const Touch& touch);
    void touchCancelled(const Touch& touch);
    // Whether the menu may claim touches now: enabled, handling touches, itself and every
    // ancestor visible, in a running scene.
    bool canClaimTouches() const;

protected:
    Menu() = default;
    void appendDumpFields(std::string& out) const override;

private:
    MenuItem* itemForTouch(const Touch& touch) const;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    MenuItem* selectedItem_ = nullptr;
    int claimedTouchId_ = -1;
};

}  // namespace engine
