/*
 * Builds and runs the panel that shows one category's items as a column of buttons, split into
 * pages by two arrows. CreateSubPanel() clears an open panel, reads counts and positions, makes
 * arrows and items, then measures them to choose the page size and slots. The arrows then change
 * subPage and animate the leaving and arriving pages. Arrow and close taps are accepted only while
 * panelReady is set, and an arrow menu's opacity doubles as its enabled state. Items are children
 * of the panel picture, while the arrows and close button hang from the host and need separate
 * removal.
 */
#include "shared/ItemSubPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "shared/PanelPaging.h"
#include "shared/ScreenScale.h"

namespace {

constexpr int kMaxCategories = 50;
constexpr const char* kTapSound = "MV_Tap_Button.mp3";
constexpr float kEffectTime = 0.5f;
constexpr float kOutGrowth = 1.3f;
constexpr float kPressTime = 0.2f;
constexpr float kPressScale = 1.1f;
constexpr float kWiggleTime = 0.4f;
constexpr float kWiggleAngle = 5.0f;
// Items wait here until the layout gives them their slot; arrows park here when one page
// holds everything.
const engine::Vec2 kItemParking(100000, 1000000);
const engine::Vec2 kArrowParking(10000, 10000);
// The column stands a little right of the panel's middle.
constexpr float kColumnShift = 20.0f;

void playTap() {
    engine::AudioEngine::getInstance().playEffect(kTapSound, false);
}

engine::MenuItemImage* makeButton(const char* picture, std::function<void(engine::Node*)> tap) {
    engine::MenuItemImage* button = engine::MenuItemImage::create(picture, picture, std::move(tap));
    button->setScale(POSM());
    return button;
}

}  // namespace

ItemSubPanel::ItemSubPanel(engine::Node& host, bool& panelReady, const Style& style,
                           const Reader& reader)
    : host(host), panelReady(panelReady), style(style), reader(reader) {}

// Set the hooks before CreateSubPanel() if itemMade is wanted, since it is called while the items
// are being built; itemTapped is looked up at each tap. Either may be left empty.
void ItemSubPanel::setHooks(Hooks newHooks) {
    hooks = std::move(newHooks);
}

int ItemSubPanel::itemTotal(int category) const {
    return category >= 0 && category < kMaxCategories ? itemTotals[category] : 0;
}

// The index counts from 0, whereas picture numbers, button tags and the itemMade hook count from
// 1.
engine::MenuItemImage* ItemSubPanel::itemButton(int index) const {
    return subPanelOpen && index >= 0 && index < itemCount_ ? itemButtons[index] : nullptr;
}

engine::Menu* ItemSubPanel::itemMenu(int index) const {
    return subPanelOpen && index >= 0 && index < itemCount_ ? itemMenus[index] : nullptr;
}

// The match is exact, so a menu still fading towards kLive does not count as live; nor does a null
// menu, which covers the arrows after the panel is closed.
bool ItemSubPanel::isLive(const engine::Menu* menu) const {
    return menu && menu->getOpacity() == kLive;
}

// Clears the flag at once and sets it again by an action on the host after kLockTime. The action
// keeps the flag's address, so the flag must outlive it, and stopping the host's actions in
// between would leave the flag false.
void ItemSubPanel::holdLock(engine::Node& host, bool& panelReady) {
    panelReady = false;
    bool* ready = &panelReady;
    host.runAction(
        engine::Sequence::create({engine::DelayTime::create(kLockTime),
                                  engine::CallFunc::create([ready] { *ready = true; })}));
}

// The angles are absolute, so the node swings between 5 and -5 degrees, 0.4 seconds each way.
void ItemSubPanel::startWiggle(engine::Node* node) {
    engine::Action* wiggle = engine::RepeatForever::create(
        engine::Sequence::create({engine::RotateTo::create(kWiggleTime, kWiggleAngle),
                                  engine::RotateTo::create(kWiggleTime, -kWiggleAngle)}));
    wiggle->setTag(kWiggleTag);
    node->runAction(wiggle);
}

void ItemSubPanel::stopWiggle(engine::Node* node) {
    node->stopActionByTag(kWiggleTag);
}

void ItemSubPanel::wiggleItem(engine::Node* item) {
    // Stopping them all first avoids a second wiggle on an item tapped twice.
    for (int i = 0; i < itemCount_; i++) stopWiggle(itemButtons[i]);
    startWiggle(item);
}

// ---- building

void ItemSubPanel::removeOpenPanel() {
    if (!subPanelOpen)
        return;
    subPanel->stopAllActions();
    // The item menus are children of the panel and leave the scene with it, so the two tables must
    // be emptied below or they would keep pointers to removed nodes.
    subPanel->removeFromParent();
    subPanel = nullptr;
    subPanelOpen = false;
    itemCount_ = 0;
    std::fill(std::begin(itemButtons), std::end(itemButtons), nullptr);
    std::fill(std::begin(itemMenus), std::end(itemMenus), nullptr);
}

void ItemSubPanel::CreateSubPanel(int c) {
    // 1. one panel at a time
    removeOpenPanel();

    // 2. where the panel and its arrows stand, from the layout file
    const engine::Vec2 panelAt = reader.position("SubPanelPosition");
    const engine::Vec2 nextAt = reader.position("SubNextButtonPosition");
    const engine::Vec2 prevAt = reader.position("SubPrevButtonPosition");
    const engine::Vec2 closeAt = reader.position("SubCloseButtonPosition");

    // 3. the category's counts; a file may ask for more items than the table holds
    int count = std::max(reader.itemCount(c), 0);
    if (count > kMaxItems) {
        engine::log("category %d has %d items; the panel shows the first %d", c, count, kMaxItems);
        count = kMaxItems;
    }
    if (c >= 0 && c < kMaxCategories)
        itemTotals[c] = count;
    currentCategory_ = c;
    itemCount_ = count;
    subPage = 0;
    visibleItems_ = reader.visibleCount(c);
    engine::log("whichSubPanel : %d", c);
    // Only provisional: measureAndLayOut() sets the flag either way once it knows how many items
    // fit.
    if (count <= visibleItems_)
        subPagingNeeded = 0;

    // 4. the panel picture, placed in design points (the buttons below are placed raw)
    subPanel = engine::Sprite::create(style.panelPicture);
    subPanel->setScale(POSX(), POSY());
    host.addChild(subPanel, style.z);
    subPanel->setAnchorPoint({0.5f, 0.5f});
    subPanel->setPosition(designPoint(panelAt.x, panelAt.y));
    if (style.tagged)
        subPanel->setTag(kPanelTag);
    // Set before the items are made, so that itemButton() and itemMenu() already answer inside the
    // itemMade hook.
    subPanelOpen = true;

    // 5.-7.
    makeArrowsAndClose(prevAt, nextAt, closeAt);

    // 8.-9.
    visibleItems_ = std::min(visibleItems_, count);
    // The buttons have to exist before the layout, because the item height is taken from the first
    // one.
    makeItems(c);

    // 10.-16.
    measureAndLayOut();
}

void ItemSubPanel::makeArrowsAndClose(engine::Vec2 prevAt, engine::Vec2 nextAt,
                                      engine::Vec2 closeAt) {
    const auto replace = [this](engine::Menu*& menu, engine::MenuItemImage*& button,
                                const char* picture, std::function<void(engine::Node*)> tap,
                                engine::Vec2 at, int tag) {
        // These menus hang from the host, so they outlast a replaced panel and are taken off here.
        if (menu)
            menu->removeFromParent();
        button = makeButton(picture, std::move(tap));
        menu = engine::Menu::createWithArray({button});
        menu->setPosition(at);
        host.addChild(menu, style.z);
        if (style.tagged && tag >= 0)
            menu->setTag(tag);
    };
    replace(
        subPrevMenu, subPrevButton, style.prevPicture, [this](engine::Node*) { SubPrevAction(); },
        prevAt, kPrevMenuTag);
    subPrevMenu->setOpacity(kDimmed);
    replace(
        subNextMenu, subNextButton, style.nextPicture, [this](engine::Node*) { SubNextAction(); },
        nextAt, kNextMenuTag);
    subNextMenu->setOpacity(kLive);
    replace(
        subCloseMenu, subCloseButton, style.closePicture,
        [this](engine::Node*) { SubPanelCloseAction(); }, closeAt, -1);
}

void ItemSubPanel::makeItems(int c) {
    char picture[96];
    for (int k = 1; k <= itemCount_; k++) {
        // The pattern receives the category from 1, then the item from 1: category index 2 and
        // item 4 give 3 and 4. A name over 95 characters is cut.
        std::snprintf(picture, sizeof picture, style.thumbPattern, c + 1, k);
        engine::MenuItemImage* button = makeButton(picture, [this](engine::Node* item) {
            if (hooks.itemTapped)
                hooks.itemTapped(item);
        });
        button->setTag(kItemTag + k);
        engine::Menu* menu = engine::Menu::createWithArray({button});
        subPanel->addChild(menu);
        menu->setPosition(kItemParking);
        menu->setOpacity(0);
        itemButtons[k - 1] = button;
        itemMenus[k - 1] = menu;
        // Called after both tables hold the item, so the hook can fetch it with itemButton(k - 1).
        if (hooks.itemMade)
            hooks.itemMade(k);
    }
}

void ItemSubPanel::measureAndLayOut() {
    const int count = itemCount_;
    // 10. how many items fit down the panel; an empty category has nothing to measure
    SubPanelHeight = subPanel->getContentSize().height * subPanel->getScaleY();
    if (count > 0) {
        engine::MenuItemImage* first = itemButtons[0];
        engine::log("SubLabel scaleY : %f", first->getScaleY());
        engine::log("SubLabel content : %0.f,%f", first->getContentSize().width,
                    first->getContentSize().height);
        // Measured at the scale makeButton() gave it; step 16 replaces that scale with 1 or 0, so
        // this has to come first.
        SubPanel_ObjectHeight = first->getContentSize().height * first->getScaleY();
        engine::log("SubPanel_ObjectHeight height : %f", SubPanel_ObjectHeight);
        engine::log("SubPanelHeight height : %f", SubPanelHeight);
        SubPanel_TotalItemCanAdjust =
            paging::fitCount(SubPanelHeight, SubPanel_ObjectHeight, count);
        engine::log("SubPanel_TotalItemCanAdjust  : %d", SubPanel_TotalItemCanAdjust);
    } else {
        SubPanel_ObjectHeight = 0.0f;
        SubPanel_TotalItemCanAdjust = 0;
    }

    // 11. n: what the file asks for, what fits, at least one when there are items
    const int n = paging::pageSize(visibleItems_, SubPanel_TotalItemCanAdjust, count);
    // From here on visibleItems_ is the page size that the effects and arrows count with.
    visibleItems_ = SubPanel_TotalItemCanAdjust = n;
    engine::log("Final SubPanel_TotalItemCanAdjust  : %d", n);

    // 12. arrows only when the items need more than one page
    if (n < count) {
        subPagingNeeded = 1;
    } else {
        subPagingNeeded = 0;
        subPrevButton->setPosition(kArrowParking);
        subNextButton->setPosition(kArrowParking);
    }
    if (count == 0)
        return;

    // 13.-14. the free height shared out in n + 1 gaps
    const paging::Column column = paging::columnLayout(SubPanelHeight, SubPanel_ObjectHeight, n);
    engine::log("GapBetweenTwoItem : %f", SubPanelHeight / (n + 1));
    engine::log("CountMainPanelHieghtRefAnchorPoint: %f",
                SubPanelHeight * subPanel->getAnchorPoint().y);
    engine::log("StartPosOfObject : %f",
                subPanel->getPositionY() - SubPanelHeight * subPanel->getAnchorPoint().y);
    engine::log("SubPanel_TotalItemCanAdjust : %d", n);
    engine::log("Subpadding : %f", column.padding);
    if (style.logFirstItemOffset) {
        engine::log("SubPanel_GapBetweenTwoItem After Padding : %f",
                    column.padding + SubPanel_ObjectHeight / 2);
    }

    // 15. every page uses the same slots, in the panel picture's own box
    const float x = subPanel->getContentSize().width / 2 + kColumnShift * POSX();
    // Each page restarts at the top slot: seven items with n = 3 start pages at 0, 3 and 6, so
    // item 3 shares item 0's place. n must be above 0 or start would never advance.
    for (int start = 0; start < count; start += n) {
        float y = column.firstY;
        for (int i = start; i < start + n && i < count; i++) {
            engine::log("Item Placed : %d", i);
            itemMenus[i]->setPosition(x, y);
            engine::log(" ccp(POSX*%3.0f, POSY*%3.0f)", x, y);
            y -= column.step;
        }
    }

    // 16. the first page shows
    for (int i = 0; i < count; i++) {
        const bool shown = i < n;
        itemButtons[i]->setScale(shown ? 1.0f : 0.0f);
        itemMenus[i]->setOpacity(shown ? kLive : 0);
    }
}

// ---- page effects

void ItemSubPanel::SubPanelObjectInEffect(int page) {
    const int n = visibleItems_;
    engine::log("PanelObjectInEffect : %d", page);
    // The itemCount_ test ends a short last page: with seven items and n = 3, page 2 would run to
    // index 8 but stops at 6.
    for (int i = paging::firstOnPage(page, n); i < (page + 1) * n && i < itemCount_; i++) {
        // An out effect still running would go on to scale the button to 0 and hide it again.
        // Stopping everything also ends a wiggle.
        itemButtons[i]->stopAllActions();
        itemButtons[i]->setScale(0.0f);
        itemButtons[i]->runAction(engine::ScaleTo::create(kEffectTime, 1.0f));
        itemMenus[i]->stopAllActions();
        itemMenus[i]->runAction(engine::FadeTo::create(kEffectTime, kLive));
    }
}

// A leaving item grows from nothing while its menu fades, then vanishes.
void ItemSubPanel::SubPanelObjectOutEffect(int page) {
    const int n = visibleItems_;
    for (int i = paging::firstOnPage(page, n); i < (page + 1) * n && i < itemCount_; i++) {
        itemButtons[i]->stopAllActions();
        itemButtons[i]->setScale(0.0f);
        // Over 0.5 seconds the button grows from 0 to 1.3, then the zero-length step drops it to
        // 0, so it does not cover the arriving item in the same slot.
        itemButtons[i]->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(kEffectTime, kOutGrowth), engine::ScaleTo::create(0, 0.0f)}));
        itemMenus[i]->stopAllActions();
        itemMenus[i]->runAction(engine::FadeTo::create(kEffectTime, 0));
    }
}

void ItemSubPanel::SubPanelPrevChangeObject(int page) {
    // The argument is the page being entered; going back, the one left is the next higher.
    SubPanelObjectOutEffect(page + 1);
    SubPanelObjectInEffect(page);
}

void ItemSubPanel::SubPanelNextChangeObject(int page) {
    engine::log("whichSubPanel :%d", page);
    SubPanelObjectOutEffect(page - 1);
    SubPanelObjectInEffect(page);
}

// ---- paging

void ItemSubPanel::pressArrow(engine::MenuItemImage* arrow, engine::Menu* opposite) {
    playTap();
    arrow->stopAllActions();
    arrow->runAction(engine::Sequence::create({engine::ScaleTo::create(kPressTime, kPressScale),
                                               engine::ScaleTo::create(kPressTime, 1.0f)}));
    // A step one way makes a step back possible, so the other arrow is lit; the caller dims the
    // pressed one if it has reached its end.
    opposite->setOpacity(kLive);
    holdLock(host, panelReady);
}

void ItemSubPanel::SubPrevAction() {
    if (!subPanelOpen || !panelReady || !isLive(subPrevMenu))
        return;
    pressArrow(subPrevButton, subNextMenu);
    if (subPage == 0) {
        engine::log("SubPrev Stop :%d", subPage);
        return;
    }
    engine::log("SubPrev");
    subPage--;
    SubPanelPrevChangeObject(subPage);
    engine::log("SubPrev :%d", subPage);
    // At page 0 the dimmed arrow ignores taps until SubNextAction() lights it through
    // pressArrow().
    if (subPage == 0)
        subPrevMenu->setOpacity(kDimmed);
}

void ItemSubPanel::SubNextAction() {
    if (!subPanelOpen || !panelReady || !isLive(subNextMenu))
        return;
    pressArrow(subNextButton, subPrevMenu);
    const int total = itemCount_;
    const int n = visibleItems_;
    if (paging::isLastPage(subPage, total, n)) {
        engine::log("SubNext Stop :%d", subPage);
        return;
    }
    engine::log("SubNext");
    subPage++;
    SubPanelNextChangeObject(subPage);
    engine::log("SubNext :%d", subPage);
    // True when the items from this page on fit on it: with seven items and n = 3, page 1 has 4
    // left and keeps the arrow live, page 2 has 1 left and dims it.
    if (total - n * subPage <= n) {
        engine::log("NotDone %f", std::ceil(static_cast<double>(total) / subPage));
        subNextMenu->setOpacity(kDimmed);
    }
}

void ItemSubPanel::SubPanelCloseAction() {
    if (!subPanelOpen || !panelReady || !isLive(subCloseMenu))
        return;
    subCloseButton->stopAllActions();
    playTap();
    // Removing the panel alone would leave these three behind on the host. With null pointers
    // isLive() refuses any later tap.
    for (engine::Menu** menu : {&subCloseMenu, &subNextMenu, &subPrevMenu}) {
        (*menu)->removeFromParent();
        *menu = nullptr;
    }
    subCloseButton = subNextButton = subPrevButton = nullptr;
    removeOpenPanel();
}
