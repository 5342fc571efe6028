/*
 * Turns one finger's touch into highlighting and activating a menu item. A menu registers with the
 * director's touch dispatcher while it is entered; a touch that begins on an item is claimed,
 * moves shift the selection, and lifting over an item runs its callback. The claimed touch id and
 * the selected item change together at the begin, end, cancel and exit, so a menu follows one
 * finger at a time. Picture items draw sprites that they hold themselves outside the child list,
 * and so pass colour and opacity on to them.
 */
#include "engine/scene/Menu.h"

#include "engine/data/JsonWriter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

// ---- items

MenuItem::MenuItem() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

void MenuItem::activate() {
    if (!enabled_ || !callback_)
        return;
    // The callback may replace itself or remove the item: call a copy on a held item.
    Callback callback = callback_;
    retain();
    callback(this);
    release();
}

void MenuItem::appendDumpFields(std::string& out) const {
    Node::appendDumpFields(out);
    appendJsonKey(out, "enabled");
    appendJsonBool(out, enabled_);
    appendJsonKey(out, "selected");
    appendJsonBool(out, selected_);
}

// The item comes back autoreleased, so the caller has to add it to a menu or retain it to keep it.
// The callback receives the item itself.
MenuItemImage* MenuItemImage::create(const std::string& normalPicture,
                                     const std::string& selectedPicture, Callback callback) {
    auto* item = new MenuItemImage();
    item->init();
    item->setCallback(std::move(callback));
    item->setNormalImage(normalPicture);
    if (!selectedPicture.empty())
        item->setSelectedImage(selectedPicture);
    item->autorelease();
    return item;
}

MenuItemImage::~MenuItemImage() {
    if (normal_)
        normal_->release();
    if (selected_)
        selected_->release();
}

// `slot` is a reference to either picture pointer, and each slot owns one reference to its sprite.
// The new sprite copies the item's present opacity and colour, because the setters reach only
// sprites that already exist.
void MenuItemImage::replaceImage(Sprite*& slot, const std::string& picture) {
    Sprite* image = Sprite::create(picture);
    image->retain();
    // Drawn in the item's own space, its lower-left corner at the item's.
    image->setAnchorPoint(Vec2(0, 0));
    image->setPosition(Vec2(0, 0));
    image->setOpacity(getOpacity());
    image->setColor(getColor());
    if (slot)
        slot->release();
    slot = image;
}

// The normal picture alone sets the item's name and content size; changing the selected one alters
// neither.
void MenuItemImage::setNormalImage(const std::string& picture) {
    replaceImage(normal_, picture);
    setName(picture);
    setContentSize(normal_->getContentSize());
}

void MenuItemImage::setSelectedImage(const std::string& picture) {
    replaceImage(selected_, picture);
}

void MenuItemImage::setOpacity(unsigned char opacity) {
    MenuItem::setOpacity(opacity);
    if (normal_)
        normal_->setOpacity(opacity);
    if (selected_)
        selected_->setOpacity(opacity);
}

void MenuItemImage::setColor(Color3B color) {
    MenuItem::setColor(color);
    if (normal_)
        normal_->setColor(color);
    if (selected_)
        selected_->setColor(color);
}

void MenuItemImage::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // An item without a selected picture goes on showing its normal one while selected.
    Sprite* image = isSelected() && selected_ ? selected_ : normal_;
    // The pictures are not children: they follow the item's transform as it is now.
    if (image)
        image->visit(renderer, nodeToWorld, true);
}

// ---- menus

Menu* Menu::create() {
    return createWithArray({});
}

// Null entries are skipped, and each item keeps the z-order and tag it already had.
Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->init();
    const Size win = Director::getInstance().getWinSize();
    // Placed by its corner at the window centre: item positions are offsets from the centre.
    menu->coverWindow();
    menu->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    for (MenuItem* item : items) {
        if (item)
            menu->addChild(item, item->getLocalZOrder(), item->getTag());
    }
    menu->autorelease();
    return menu;
}

Menu::~Menu() {
    // destroyInstance clears the global pointer before it deletes the director, so a menu that
    // dies that late finds none and must not cause a new one to be made.
    if (Director* director = Director::getExistingInstance())
        director->getTouchDispatcher().removeMenu(this);
}

void Menu::setOpacity(unsigned char opacity) {
    Node::setOpacity(opacity);
    for (Node* child : getChildren()) child->setOpacity(opacity);
}

void Menu::setColor(Color3B color) {
    Node::setColor(color);
    for (Node* child : getChildren()) child->setColor(color);
}

void Menu::onEnter() {
    Node::onEnter();
    Director::getInstance().getTouchDispatcher().addMenu(this);
}

void Menu::onExit() {
    Director::getInstance().getTouchDispatcher().removeMenu(this);
    // Without this reset the item would stay highlighted, and the old claim would make touchBegan
    // refuse every finger after the menu is entered again.
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = nullptr;
    claimedTouchId_ = -1;
    Node::onExit();
}

bool Menu::canClaimTouches() const {
    if (!enabled_ || !touchEnabled_ || !isRunning())
        return false;
    // A hidden ancestor hides the menu too, so the whole chain up to the root has to be visible.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    // Being entered is not enough: a scene kept on screen inside a transition still runs, while
    // the director's running scene is the transition itself.
    return getScene() == Director::getInstance().getRunningScene();
}

MenuItem* Menu::itemForTouch(const Touch& touch) const {
    const Vec2 location = touch.getLocation();
    const auto& children = getChildren();
    // The topmost item first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // Hidden and disabled items are passed over and do not block the touch: an enabled item
        // beneath one can still be hit.
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        if (item->hitTest(location))
            return item;
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& touch) {
    // -1 means that no finger is claimed. A second finger is refused while the first is down, even
    // if it lands on another item.
    if (claimedTouchId_ != -1 || !canClaimTouches())
        return false;
    MenuItem* item = itemForTouch(touch);
    if (!item)
        return false;
    claimedTouchId_ = touch.id;
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::touchMoved(const Touch& touch) {
    if (touch.id != claimedTouchId_)
        return;
    // Sliding off every item gives null, which clears the selection but keeps the claim, so the
    // same finger can slide back or on to another item and select it.
    MenuItem* item = itemForTouch(touch);
    if (item == selectedItem_)
        return;
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = item;
    if (selectedItem_)
        selectedItem_->selected();
}

void Menu::touchEnded(const Touch& touch) {
    if (touch.id != claimedTouchId_)
        return;
    // The item is looked up afresh at the lifting point, so it may differ from the one first
    // touched. State is cleared before activate, which comes last because its callback may remove
    // the menu; no member is used afterwards.
    MenuItem* item = itemForTouch(touch);
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = nullptr;
    claimedTouchId_ = -1;
    // Only where the finger is lifted, and only while the menu still takes touches.
    if (item && canClaimTouches())
        item->activate();
}

// Ends the claim as a lift does, but runs no callback.
void Menu::touchCancelled(const Touch& touch) {
    if (touch.id != claimedTouchId_)
        return;
    if (selectedItem_)
        selectedItem_->unselected();
    selectedItem_ = nullptr;
    claimedTouchId_ = -1;
}

void Menu::appendDumpFields(std::string& out) const {
    Node::appendDumpFields(out);
    appendJsonKey(out, "enabled");
    appendJsonBool(out, enabled_);
}

}  // namespace engine
