/*
 * Builds an activity's corner menu and carries out the move to the neighbouring activity.
 * setSettingPanel() creates the items, shuts the menu and schedules its opening; the methods that
 * show, hide or enable the menu do nothing before that. A tap on back or next goes through
 * ActionOnSettingPanel() to leaveActivity(), which steps the global Which_Character and schedules
 * replaceScreen(). That last step finds the new activity from the same global, so the value must
 * not change in between.
 */
#include "shared/SettingPanel.h"

#include <cstdio>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Transition.h"
#include "shared/Activities.h"
#include "shared/GameState.h"
#include "shared/ScreenScale.h"

namespace {

// Far outside the window: the settings items are parked here from Hide_buttons on.
constexpr float kParkedAt = 100000000.0f;
constexpr float kEnableDelay = 3.0f;
constexpr float kLeaveDelay = 0.5f;
constexpr float kLeaveFade = 0.5f;
// Half of a pulse: down and up again take 0.6 s together.
constexpr float kPulseHalf = 0.3f;

}  // namespace

SettingPanel* SettingPanel::create() {
    return engine::createNode<SettingPanel>();
}

bool SettingPanel::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    setName("SettingPanel");
    // Tall layouts keep the corner clear of the status area.
    setPosition(0, 44);
    offsetX = 0;
    setTouchEnabled(true);
    return true;
}

// Modes 2 and 3 put the anchor on the right, the others on the left. offsetX shifts the right-hand
// position only.
engine::Vec2 SettingPanel::anchorPosition(int layoutMode) const {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    const float y = (win.height - 55) * POSY();
    if (layoutMode == 2 || layoutMode == 3) {
        return {(win.width - 50) * POSX() + offsetX, y};
    }
    return {50 * POSX(), y};
}

// Needs the anchor's final position and scale, because the bounding box is the scaled one. Back
// goes below the anchor and next goes beside it, towards the middle of the window: with a box 80
// wide and a gap of 10, next stands 90 to the left of a right-hand anchor and 90 to the right of a
// left-hand one.
void SettingPanel::placeAroundAnchor(int layoutMode) {
    engine::MenuItemImage* anchor = settingItems[0];
    const engine::Vec2 p0 = anchor->getPosition();
    const engine::Rect box0 = anchor->getBoundingBox();
    const float gap = 10 * POSX();
    const bool rightHand = layoutMode == 2 || layoutMode == 3;
    if (backButton) {
        backButton->setPosition(p0.x, p0.y - box0.size.height - gap);
    }
    if (nextButton) {
        const float dx = box0.size.width + gap;
        nextButton->setPosition(rightHand ? p0.x - dx : p0.x + dx, p0.y);
    }
}

void SettingPanel::setSettingPanel(bool withBack, bool withNext, int layoutMode) {
    if (layoutMode < 0 || layoutMode > 4) {
        engine::log("SettingPanel: unknown layout %d, using the top-left one", layoutMode);
        layoutMode = 4;
    }
    // 1-2. The five settings items on one spot; only the anchor is seen.
    mode = layoutMode;
    const engine::Vec2 anchorAt = anchorPosition(mode);
    auto callback = [this](engine::Node* item) { ActionOnSettingPanel(item); };
    for (int d = 1; d <= kSettingItemCount; ++d) {
        char picture[32];
        std::snprintf(picture, sizeof picture, SettingPicture::ItemFormat, d);
        engine::MenuItemImage* item = engine::MenuItemImage::create(picture, picture, callback);
        // Tags run from 1000 to 1004 in array order; getSettingItem() relies on that to turn a tag
        // into an index.
        item->setTag(999 + d);
        // Scale 0 keeps the stacked items unseen; only the anchor gets a real scale after the
        // loop.
        item->setScale(0);
        item->setPosition(anchorAt);
        settingItems[d - 1] = item;
    }
    settingItems[0]->setScale(POSX(), POSY());

    // 3-4. the back and next buttons, where the activity asks for them
    if (withBack) {
        backButton =
            engine::MenuItemImage::create(SettingPicture::Back, SettingPicture::Back, callback);
        backButton->setTag(kSettingBackTag);
        backButton->setScale(POSX(), POSY());
    }
    if (withNext) {
        nextButton =
            engine::MenuItemImage::create(SettingPicture::Next, SettingPicture::Next, callback);
        nextButton->setTag(kSettingNextTag);
        nextButton->setScale(POSX(), POSY());
    }

    // 5-6. Menu order: 1001-1004, the anchor, back, next.
    std::vector<engine::MenuItem*> items(settingItems + 1, settingItems + kSettingItemCount);
    // The range above starts at the second item, so the anchor has to be added separately.
    items.push_back(settingItems[0]);
    if (backButton) {
        items.push_back(backButton);
    }
    if (nextButton) {
        items.push_back(nextButton);
    }
    menu = engine::Menu::createWithArray(items);
    placeAroundAnchor(mode);
    menu->setPosition(0, 0);
    addChild(menu);

    // 7. the music and effects items show the switches as they stand
    if (Sound_Music == 0) {
        getSettingItem(kSettingMusicTag)->setNormalImage(SettingPicture::MusicOff);
    }
    if (Sound_Effect == 0) {
        getSettingItem(kSettingSoundTag)->setNormalImage(SettingPicture::SoundOff);
    }

    // 8. The next item answers only once the activity has settled.
    for (int i = 1; i < kSettingItemCount; ++i) {
        settingItems[i]->setEnabled(false);
    }
    isNextRequested = withNext ? 1 : 0;
    isOpen = 0;
    // Shuts the menu as a whole, so back waits out the delay as well as next.
    DisabledPanel();
    scheduleOnce(
        "EnabledPanel", [this](float) { EnabledPanel(); }, kEnableDelay);
}

engine::MenuItemImage* SettingPanel::getSettingItem(int tag) const {
    const int index = tag - kSettingPanelTag;
    // A tag outside the five slots gives null instead of reading past the array.
    if (index < 0 || index >= kSettingItemCount) {
        return nullptr;
    }
    return settingItems[index];
}

// The items are moved, not removed, so the pointers in settingItems stay usable for
// setPanelEnabled() and getSettingItem(). Back and next stay where they are.
void SettingPanel::Hide_buttons() {
    for (engine::MenuItemImage* item : settingItems) {
        if (item) {
            item->setPosition(kParkedAt, kParkedAt);
        }
    }
}

void SettingPanel::ShowSettingPanel() {
    if (menu) {
        menu->setVisible(true);
    }
}

void SettingPanel::HideSettingPanel() {
    if (menu) {
        menu->setVisible(false);
    }
}

void SettingPanel::EnabledPanel() {
    setPanelEnabled(true);
}

void SettingPanel::DisabledPanel() {
    setPanelEnabled(false);
}

void SettingPanel::setPanelEnabled(bool enabled) {
    // The menu is made after the items, so this test also covers the unchecked settingItems
    // pointers below.
    if (!menu) {
        return;
    }
    menu->setTouchEnabled(enabled);
    menu->setEnabled(enabled);
    // The anchor, back and next are not switched one by one; the menu's own state governs them.
    for (int i = 1; i < kSettingItemCount; ++i) {
        settingItems[i]->setEnabled(enabled);
    }
}

void SettingPanel::NextButtonEffect() {
    if (!nextButton) {
        return;
    }
    const float m = POSM();
    // Each ScaleTo sets both axes to one value, so the pulse replaces the separate POSX and POSY
    // scales. With factors 2 and 1.5, m is 1.75 and the button swings between 1.575 and 1.75.
    nextButton->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(kPulseHalf, 0.9f * m),
        engine::ScaleTo::create(kPulseHalf, m),
    })));
}

void SettingPanel::ActionOnSettingPanel(engine::Node* item) {
    engine::log("TAG NO : %d", item->getTag());
    // leaveActivity() sets isBusy, so a second tap before the scene changes cannot step
    // Which_Character twice. Ignored taps are still logged.
    if (isBusy) {
        return;
    }
    if (item->getTag() == kSettingNextTag) {
        leaveActivity(true);
    } else if (item->getTag() == kSettingBackTag) {
        leaveActivity(false);
    }
    // Items 1000-1004 are out of reach from Hide_buttons on and do nothing here.
}

// Quiets the current activity first, then steps Which_Character by one and leaves the scene change
// to a timer.
void SettingPanel::leaveActivity(bool forward) {
    engine::Node* activity = getParent();
    // Has to run before the step below, while Which_Character still names the activity being left.
    if (findActivity(Which_Character)) {
        // The cast gives null for a missing parent or one that is not a layer, and the input
        // switches are then skipped.
        if (auto* layer = dynamic_cast<engine::Layer*>(activity)) {
            layer->setTouchEnabled(false);
            layer->setKeypadEnabled(false);
        }
    }
    isBusy = 1;
    if (activity) {
        activity->unscheduleAllCallbacks();
    }
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    // Comes before the click, which it would otherwise cut off.
    audio.stopAllEffects();
    audio.playEffect(kClickSound, false);
    DisabledPanel();
    // Hides only the menu; the panel node stays in place to run the timer scheduled below.
    HideSettingPanel();
    if (forward) {
        engine::log("NEXT");
        Which_Character += 1;
    } else {
        engine::log("PREVIOUS");
        if (activity) {
            if (engine::Node* done = activity->getChildByTag(kDoneMenuTag)) {
                done->setVisible(false);
            }
        }
        Which_Character -= 1;
    }
    scheduleOnce(
        "replaceScreen", [this](float) { replaceScreen(); }, kLeaveDelay);
}

void SettingPanel::replaceScreen() {
    // Without a row for the new value the current scene stays. The lambda keeps this pointer and
    // runs after the method has returned, so the row must still exist then; it does not capture
    // the panel, which is gone by that time.
    const ActivityRow* next = findActivity(Which_Character);
    if (!next) {
        return;
    }
    // The next room is built once the fade is black and this one has gone with its pictures,
    // so two rooms' pictures are never held at once.
    engine::Director::getInstance().replaceScene(engine::TransitionRoundFade::createMakingIncoming(
        kLeaveFade, [next] { return activityScene(*next); }));
}

void SettingPanel::storeTouchPoint(const engine::TouchList& touches) {
    // An empty list keeps the last stored point, and front() would be undefined on it.
    if (touches.empty()) {
        return;
    }
    touchPoint = touches.front()->getLocation();
}

void SettingPanel::onTouchesBegan(const engine::TouchList& touches) {
    storeTouchPoint(touches);
}

void SettingPanel::onTouchesMoved(const engine::TouchList& touches) {
    storeTouchPoint(touches);
}

void SettingPanel::onTouchesEnded(const engine::TouchList& touches) {
    storeTouchPoint(touches);
}
