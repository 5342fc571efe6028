// Done: the panels leave, the picture of the dressed princess is taken, and share comes in.
#include <utility>
#include <vector>

#include "dressup/DressupView.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "shared/GameState.h"
#include "shared/ScreenScale.h"
#include "shared/SettingPanel.h"
#include "shared/demoClass.h"

using namespace dressup;

namespace {

constexpr float kButtonStagger = 0.1f;
constexpr float kButtonsLeave = 1.0f;
constexpr float kPanelLeave = 0.5f;
constexpr float kShareComes = 0.5f;
constexpr float kPictureDelay = 1.5f;
constexpr float kShareLock = 1.0f;
constexpr float kLeaveDistance = 512.0f;
// The level button of the settings panel goes far out of the window.
constexpr float kPanelLevelParkX = -51546464.0f;
// Tall layouts are 88 points taller than the window.
constexpr int kTallExtra = 88;

}  // namespace

void DressupView::DoneAction() {
    // 1. the settings panel goes, its level item far out of the window
    if (DressupSetting) {
        DressupSetting->HideSettingPanel();
        if (engine::MenuItemImage* item = DressupSetting->getSettingItem(kSettingLevelTag)) {
            item->stopAllActions();
            item->setPosition(kPanelLevelParkX * POSX(), 0);
            item->setScale(0);
        }
    }

    // 2. the done button away, with a click
    doneMenu->setVisible(false);
    engine::AudioEngine::getInstance().playEffect(kClickSound, false);

    // 3. the category buttons shoot off to the left one after the other
    for (int i = 0; i < totalCategories; i++) {
        categoryButtons[i]->setEnabled(false);
        categoryButtons[i]->runAction(
            engine::Sequence::create({engine::DelayTime::create(i * kButtonStagger),
                                      engine::EaseBackIn::create(engine::MoveBy::create(
                                          kButtonsLeave, {-kLeaveDistance * POSX(), 0}))}));
    }

    // 4.-5. the sub panel leaves to the right and share comes in
    const engine::Vec2 toTheRight(kLeaveDistance * POSX(), 0);
    for (engine::Menu* arrow : {itemPanel.prevMenu(), itemPanel.nextMenu()}) {
        if (!arrow)
            continue;
        arrow->setEnabled(false);
        arrow->runAction(
            engine::EaseBackIn::create(engine::MoveBy::create(kButtonsLeave, toTheRight)));
    }
    // Share comes in whether or not a panel is still open: a panel closed before done must not
    // keep the child's picture from being shared. A closed panel leaves nothing to move.
    shareMenu->runAction(
        engine::MoveTo::create(kShareComes, engine::Vec2(250 * POSX(), I5_Height + 994 * POSY())));
    if (itemPanel.isOpen())
        itemPanel.panel()->runAction(engine::MoveBy::create(kPanelLeave, toTheRight));

    // 6. the picture's entry effect after a moment
    scheduleOnce(
        "EntryEffect", [this](float) { EntryEffect(); }, kPictureDelay);
}

namespace {

// Hides nodes for the length of a capture and gives each its own visibility back.
class HiddenForCapture {
public:
    explicit HiddenForCapture(std::vector<engine::Node*> nodes) : nodes_(std::move(nodes)) {
        for (engine::Node* node : nodes_) {
            shown_.push_back(node->isVisible());
            node->setVisible(false);
        }
    }
    ~HiddenForCapture() {
        for (size_t i = 0; i < nodes_.size(); ++i) nodes_[i]->setVisible(shown_[i]);
    }
    HiddenForCapture(const HiddenForCapture&) = delete;
    HiddenForCapture& operator=(const HiddenForCapture&) = delete;

private:
    std::vector<engine::Node*> nodes_;
    std::vector<bool> shown_;
};

}  // namespace

// Every button of the wardrobe: the settings panel, the level, done and share buttons, the
// category buttons and the item panel's close button and arrows.
std::vector<engine::Node*> DressupView::captureControls() const {
    std::vector<engine::Node*> controls;
    for (engine::Node* node :
         {static_cast<engine::Node*>(DressupSetting), static_cast<engine::Node*>(levelMenu),
          static_cast<engine::Node*>(doneMenu), static_cast<engine::Node*>(shareMenu),
          static_cast<engine::Node*>(itemPanel.closeMenu()),
          static_cast<engine::Node*>(itemPanel.prevMenu()),
          static_cast<engine::Node*>(itemPanel.nextMenu())}) {
        if (node)
            controls.push_back(node);
    }
    for (int c = 0; c < totalCategories; c++) {
        if (categoryMenus[c])
            controls.push_back(categoryMenus[c]);
    }
    return controls;
}

// The picture of the scene at the scale of the design, a little taller than the window.
void DressupView::EntryEffect() {
    // 1. pictures on screen keep their textures
    engine::Director& director = engine::Director::getInstance();
    director.getTextureCache().removeAllTextures();

    // 2. the picture's size: the window's
    const engine::Size win = director.getWinSize();
    int width = static_cast<int>(win.width);
    int height = static_cast<int>(win.height);
    if (isIphone5) {
        if (win.height >= win.width)
            height += kTallExtra;
        else
            width += kTallExtra;
    }
    engine::RenderTexture* target = engine::RenderTexture::create(width, height);
    if (!target) {
        engine::log("Image Capture Failed: no render target");
        return;
    }
    target->setPosition(win.width / 2, win.height / 2);

    // 3. drawn unsqueezed, and without the buttons: the keepsake holds the room, the princess
    // and what she wears. The picture is taller than the window, so controls parked just above
    // it would come into view.
    const float sx = getScaleX();
    const float sy = getScaleY();
    setScale(1.0f, 1.0f);
    {
        HiddenForCapture controls(captureControls());
        target->begin();
        target->visit(this);
        target->end();
    }
    setScale(sx, sy);

    // 4. JPEG data under the name the share sheet is given
    pictureSaved = target->saveToFile(kSharedPicture, engine::RenderTexture::Format::JPEG);
    if (pictureSaved) {
        engine::log("Image Captured Successfully");
        shareMenu->setTouchEnabled(true);
    } else {
        engine::log("Image Capture Failed: %s could not be saved", kSharedPicture);
    }
}

void DressupView::ShareAction() {
    scheduleOnce(
        "ShareBouttonEnable", [this](float) { ShareBouttonEnable(); }, kShareLock);
    shareMenu->setTouchEnabled(false);
    engine::AudioEngine::getInstance().playEffect(kClickSound, false);
    // A picture that was not written is not shared: the folder may hold an older one.
    if (pictureSaved)
        demoClass::Open_Share_Sheet();
}

void DressupView::ShareBouttonEnable() {
    shareMenu->setTouchEnabled(pictureSaved);
}
