// The category panel: one button per category along the bottom of the screen, paged by two
// arrows that share their input lock with the item sub panel.
#include <algorithm>

#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "makeup/MakeUpView.h"
#include "makeup/gameConfigMakeup.h"
#include "shared/PanelPaging.h"
#include "shared/ScreenScale.h"

using namespace makeup;

namespace {

// Both arrow menus are added at this depth, while the panel and the category menus go in at 0, so
// the arrows are drawn over them.
constexpr int kArrowZ = 50;
constexpr float kEffectTime = 0.5f;
// A share of POSM(), the full size of a button: a leaving button gets to 0.8 of it, never to its
// resting size.
constexpr float kOutGrowth = 0.8f;
constexpr float kPressTime = 0.2f;
constexpr float kPressScale = 0.9f;
// The buttons stand this far above the panel's centre before their nudges.
constexpr float kRowLift = 60.0f;
constexpr float kScreenMiddle = 384.0f;

}  // namespace

// Builds the panel in an order that matters: buttons are made hidden, some are given their real
// scale so that one can be measured, the measured width decides the page size, and only then are
// slots handed out. The nudges come last because they start from the slots. panelReady stays false
// until the rows are set, so both arrow handlers return at once before that.
void MakeUpView::CreateMainPanel() {
    // 1. paging only when the file asks for fewer buttons a page than there are
    panelReady = false;
    mainPage = 0;
    // With 7 categories, a request for 4 turns paging on, while a request for 9 is cut to 7 and
    // leaves paging off for now; the width check in step 10 can still turn it on.
    if (visibleCategories < totalCategories) {
        pagingNeeded = 1;
    } else {
        pagingNeeded = 0;
        visibleCategories = totalCategories;
    }

    // 2.-3.
    const engine::Vec2 panelAt =
        gameConfigMakeup::getMainPanelPosition(gameConfigMakeup::kMainPanelPositionKey);
    const engine::Vec2 nextAt = gameConfigMakeup::getMainPanelPosition("NextButtonPosition");
    const engine::Vec2 prevAt = gameConfigMakeup::getMainPanelPosition("PrevButtonPosition");
    mainPanel = engine::Sprite::create("MV_MainPanel.png");
    mainPanel->setPosition(panelAt);
    mainPanel->setScale(POSX(), POSY());
    addChild(mainPanel, 0);
    mainPanel->setAnchorPoint({0.5f, 0.5f});

    // 4. the arrows
    const float mean = POSM();
    prevButton =
        engine::MenuItemImage::create("MV_MainPanel_PrevButton.png", "MV_MainPanel_PrevButton.png",
                                      [this](engine::Node*) { PrevAction(); });
    prevButton->setScale(mean);
    // The menu carries the arrow's place and opacity, the button inside it only its scale.
    // PrevAction reads the menu's opacity to tell whether the arrow may act.
    prevMenu = engine::Menu::createWithArray({prevButton});
    prevMenu->setPosition(prevAt);
    addChild(prevMenu, kArrowZ);
    nextButton =
        engine::MenuItemImage::create("MV_MainPanel_NextButton.png", "MV_MainPanel_NextButton.png",
                                      [this](engine::Node*) { NextAction(); });
    nextButton->setScale(mean);
    nextMenu = engine::Menu::createWithArray({nextButton});
    nextMenu->setPosition(nextAt);
    addChild(nextMenu, kArrowZ);

    // 5. the tap sound
    engine::AudioEngine::getInstance().playEffect(kTapSound, false);

    // 6. every category button, parked until the row gives it a slot
    char picture[64];
    for (int c = 0; c < totalCategories; c++) {
        formatName(picture, sizeof picture, kCategoryPicture, c + 1);
        engine::MenuItemImage* button = engine::MenuItemImage::create(
            picture, picture, [this](engine::Node* item) { mainLabelAction(item); });
        button->setScale(0.0f);
        // mainLabelAction subtracts kCategoryTag again to get the category, so tag and array index
        // must stay in step.
        button->setTag(kCategoryTag + c);
        // Each button has a menu of its own, so that it can be placed and faded without touching
        // its neighbours.
        engine::Menu* menu = engine::Menu::createWithArray({button});
        addChild(menu, 0);
        menu->setPosition(kButtonParking);
        menu->setOpacity(0);
        categoryButtons[c] = button;
        categoryMenus[c] = menu;
    }

    // 7. the items of the first category
    CreateSubPanel(0);

    // 8. the visible category buttons at full size and opacity
    for (int c = 0; c < visibleCategories; c++) {
        // Buttons were created at scale 0; without this the width measured in step 9 would be 0
        // too.
        categoryButtons[c]->setScale(mean);
        categoryMenus[c]->setOpacity(255);
    }

    // 9. how many buttons fit across the panel; with no categories there is nothing to measure
    MainPanelHeight = mainPanel->getContentSize().width * mainPanel->getScaleX();
    if (totalCategories > 0) {
        engine::MenuItemImage* first = categoryButtons[0];
        engine::log("MainLabel scaleX : %f", first->getScaleX());
        engine::log("MainLabel content : %0.f,%f", first->getContentSize().width,
                    first->getContentSize().height);
        // Despite the names, ObjectHeight and MainPanelHeight hold scaled widths, since the row
        // runs across the screen.
        ObjectHeight = first->getContentSize().width * first->getScaleX();
        engine::log("ObjectHeight height : %f", ObjectHeight);
        engine::log("MainPanelHeight height : %f", MainPanelHeight);
        TotalItemCanAdjust = paging::fitCount(MainPanelHeight, ObjectHeight, totalCategories);
        engine::log("TotalItemCanAdjust  : %d", TotalItemCanAdjust);
    } else {
        TotalItemCanAdjust = 0;
    }

    // 10. the arrows are parked when everything fits on one page
    if (pagingNeeded == 0) {
        // The file's count did not ask for paging, but the panel may be too narrow: if 5 of 7
        // buttons fit, paging goes on and the arrows stay where they are.
        if (TotalItemCanAdjust < totalCategories) {
            pagingNeeded = 1;
        } else {
            prevButton->setPosition(kArrowParking);
            nextButton->setPosition(kArrowParking);
        }
    }

    // 11. a page holds at least one button when there is anything to show
    visibleCategories = TotalItemCanAdjust =
        paging::pageSize(visibleCategories, TotalItemCanAdjust, totalCategories);

    // 12.-14.
    const int n = visibleCategories;
    const paging::Row row = paging::rowLayout(MainPanelHeight, ObjectHeight, n);
    engine::log("GapBetweenTwoItem : %f", row.gap);
    engine::log("CountMainPanelHieghtRefAnchorPoint : %f",
                MainPanelHeight * mainPanel->getAnchorPoint().x);
    StartPosOfObject = mainPanel->getPositionX() - MainPanelHeight * mainPanel->getAnchorPoint().x;
    engine::log("StartPosOfObject : %f", StartPosOfObject);
    engine::log("padding : %f", row.padding);
    // From here this holds the x of the first slot, not the gap, which is row.gap and is only
    // logged.
    GapBetweenTwoItem = row.firstX;

    // 15. every page uses the same slots, measured from the scene's left edge
    const float rowY = mainPanel->getPositionY() + kRowLift * POSY();
    // With 7 categories and n = 3 the pages start at 0, 3 and 6, and x restarts each time, so
    // buttons 0, 3 and 6 share the first slot. A page size of 0 would never advance this loop; it
    // can occur only with no categories, when the loop does not run.
    for (int start = 0; start < totalCategories; start += n) {
        float x = GapBetweenTwoItem;
        for (int c = start; c < start + n && c < totalCategories; c++) {
            engine::log("Item Placed : %d", c);
            categoryMenus[c]->setPosition(x, rowY);
            x += row.step;
        }
    }

    // 16. the first page shows
    for (int c = 0; c < totalCategories; c++) {
        // Step 8 showed buttons by the earlier count. If that was 7 and n came out as 5, buttons 5
        // and 6 are hidden again here.
        if (c < n) {
            categoryButtons[c]->setScale(mean);
            categoryMenus[c]->setOpacity(255);
            engine::log(" MainLabel[%d] wight :: %f ", c, categoryMenus[c]->getPositionX());
        } else {
            categoryButtons[c]->setScale(0.0f);
            categoryMenus[c]->setOpacity(0);
        }
    }
    engine::log("Fixed_Items_No 123123 : %d", n);
    engine::log("wight :: %f ", GapBetweenTwoItem);

    // 17. the panel takes taps; the previous-page arrow starts dimmed
    panelReady = true;
    // Page 0 has nothing before it, and PrevAction ignores taps unless this opacity is kLive.
    prevMenu->setOpacity(ItemSubPanel::kDimmed);

    // 18. each of the first seven buttons takes its own place on the panel, once
    for (int c = 0; c < totalCategories && c < kLookedCategories; c++) {
        const CategoryLook& look = kCategoryLooks[c];
        const engine::Vec2 slot = categoryMenus[c]->getPosition();
        // A centred button drops its slot's x and its x nudge, but still takes the y nudge. The
        // page effects change only scale and opacity, so these places last through paging.
        const float x = look.centred ? kScreenMiddle * POSX() : slot.x + look.nudge.x * POSX();
        categoryMenus[c]->setPosition(x, slot.y + look.nudge.y * POSY());
    }
}

// ---- page effects: the two pages change at the same moment

void MakeUpView::PanelObjectInEffect(int page) {
    const int n = visibleCategories;
    const float mean = POSM();
    engine::log("PanelObjectInEffect : %d", page);
    // The last page may be short: with n = 3 and 7 categories, page 2 would run up to 9 but is cut
    // at 7, leaving button 6 alone.
    for (int c = paging::firstOnPage(page, n); c < (page + 1) * n && c < totalCategories; c++) {
        // An effect still running from the page change before would go on changing the scale
        // against the new one.
        categoryButtons[c]->stopAllActions();
        categoryButtons[c]->setScale(0.0f);
        categoryButtons[c]->runAction(engine::ScaleTo::create(kEffectTime, mean));
        categoryMenus[c]->stopAllActions();
        categoryMenus[c]->runAction(engine::FadeTo::create(kEffectTime, 255));
    }
}

// A leaving button grows from nothing while its menu fades out, then vanishes.
void MakeUpView::PanelObjectOutEffect(int page) {
    const int n = visibleCategories;
    const float mean = POSM();
    for (int c = paging::firstOnPage(page, n); c < (page + 1) * n && c < totalCategories; c++) {
        categoryButtons[c]->stopAllActions();
        categoryButtons[c]->setScale(0.0f);
        // The closing step of zero length takes the button from 0.8 of its size to nothing once
        // the fade is done. Pages share their slots, so a button left at that size would lie
        // unseen around the one that replaced it.
        categoryButtons[c]->runAction(
            engine::Sequence::create({engine::ScaleTo::create(kEffectTime, kOutGrowth * mean),
                                      engine::ScaleTo::create(0, 0.0f)}));
        categoryMenus[c]->stopAllActions();
        categoryMenus[c]->runAction(engine::FadeTo::create(kEffectTime, 0));
    }
    engine::log("PanelObjectOutEffect : %d", page);
}

// The page passed in is the one being entered, as PrevAction has already lowered mainPage; the
// page leaving is therefore one higher. Going from 2 to 1, page 2 goes out and page 1 comes in.
void MakeUpView::MainPanelPrevChangeObject(int page) {
    PanelObjectOutEffect(page + 1);
    PanelObjectInEffect(page);
}

void MakeUpView::MainPanelNextChangeObject(int page) {
    engine::log("whichPanel :%d", page);
    PanelObjectOutEffect(page - 1);
    PanelObjectInEffect(page);
}

// ---- paging

void MakeUpView::pressMainArrow(engine::MenuItemImage* arrow, engine::Menu* opposite) {
    const float mean = POSM();
    engine::AudioEngine::getInstance().playEffect(kTapSound, false);
    // Both scales are absolute, so a press that cuts off the 0.4 s dip of an earlier one still
    // ends at the full size.
    arrow->stopAllActions();
    arrow->runAction(
        engine::Sequence::create({engine::ScaleTo::create(kPressTime, kPressScale * mean),
                                  engine::ScaleTo::create(kPressTime, mean)}));
    // Leaving an end page makes the other direction possible again, so its arrow is woken on each
    // accepted press.
    opposite->setOpacity(ItemSubPanel::kLive);
    // The lock works on panelReady, the flag that both arrow handlers test first.
    ItemSubPanel::holdLock(*this, panelReady);
}

// A tap must pass two gates, the shared lock and the arrow's own opacity, which doubles as its
// enabled state. The test is for equality, so any value other than kLive counts as off.
void MakeUpView::PrevAction() {
    if (!panelReady || prevMenu->getOpacity() != ItemSubPanel::kLive)
        return;
    pressMainArrow(prevButton, nextMenu);
    if (mainPage == 0) {
        engine::log("Prev Stop :%d", mainPage);
        return;
    }
    engine::log("Prev");
    // Lowered before the effects start, because they expect the new page number.
    mainPage--;
    MainPanelPrevChangeObject(mainPage);
    engine::log("Prev :%d", mainPage);
    if (mainPage == 0)
        prevMenu->setOpacity(ItemSubPanel::kDimmed);
}

void MakeUpView::NextAction() {
    if (!panelReady || nextMenu->getOpacity() != ItemSubPanel::kLive)
        return;
    pressMainArrow(nextButton, prevMenu);
    // Covers a live arrow with no page left, as when everything fits on one: the press still
    // sounds and takes the lock, but the page stays.
    if (paging::isLastPage(mainPage, totalCategories, visibleCategories)) {
        engine::log("Next Stop :%d", mainPage);
        return;
    }
    engine::log("Next");
    mainPage++;
    MainPanelNextChangeObject(mainPage);
    engine::log("Next :%d", mainPage);
    // Tested again with the new page: with 7 categories, 3 a page, arriving at page 2 dims the
    // arrow at once, so the next tap is dropped at the opacity gate.
    if (paging::isLastPage(mainPage, totalCategories, visibleCategories))
        nextMenu->setOpacity(ItemSubPanel::kDimmed);
}
