// Set-up of the spa scene: the princess and her dirt, the hidden masks and the reveal texture,
// the six tool panels with the stage arrows, and the top-left drop-down.
#include "spa/SpaView.h"

#include "dressup/gameConfigDressup2.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "makeup/gameConfigMakeup.h"
#include "shared/Activities.h"
#include "shared/GameState.h"
#include "shared/GoogleAnalytics.h"
#include "shared/ScreenScale.h"
#include "shared/SettingPanel.h"
#include "spa/SpaViewConfig.h"

using namespace spa;

namespace {

constexpr float kSlideSeconds = 0.4f;
constexpr float kDropDownSeconds = 0.3f;
constexpr const char* kTapSound = "SV_tap_button.mp3";

// The drop-down: the settings button opens five menus stacked under it.
constexpr engine::Vec2 kDropDownHome = {80, 870};
struct DropDownRow {
    const char* picture;
    bool squareScale;  // 0.65 x POSX in both axes
    engine::Vec2 open;
};
constexpr DropDownRow kDropDown[5] = {
    {"menubtn.png", false, {80, 780}},      {"soundon_btn.png", false, {170, 870}},
    {"hairsalon_btn.png", true, {80, 690}}, {"dressupbtn.png", false, {80, 495}},
    {"makeupbtn.png", true, {80, 585}},
};
constexpr float kDropDownScale = 0.65f;

}  // namespace

SpaView* SpaView::create() {
    return engine::createNode<SpaView>();
}

SpaView::SpaView() : ActivityLayer(kSpa) {}

SpaView::~SpaView() = default;

engine::Sprite* SpaView::addFacePart(const char* picture, engine::Vec2 position, int zOrder) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    sprite->setPosition(position);
    sprite->setScale(POSX(), POSY());
    addChild(sprite, zOrder);
    return sprite;
}

// A particle file that cannot be read leaves an empty node in its place, so the tools that
// move the effect still have something to move.
engine::Node* SpaView::addParticle(const char* file, ParkedPlace place, int zOrder) {
    engine::Node* effect = engine::ParticleSystem::create(file);
    if (!effect)
        effect = engine::Node::create();
    park(effect, place);
    addChild(effect, zOrder);
    return effect;
}

bool SpaView::init() {
    // 1-3. the layer, the back key armed after 2.5 s, analytics, the activity's number
    if (!initActivity()) {
        return false;
    }
    // 4. a new look: the make-up and dress-up choices are cleared
    touchEndCount = 1;
    showerSoundArmed = true;
    clearChoiceTable(DressupIteamDefault, gameConfigDressup2::getTotalObjectOfMainPanel(),
                     "DressupIteamDefault");
    clearChoiceTable(MakeupIteamDefault, gameConfigMakeup::getTotalObjectOfMainPanel(),
                     "MakeupIteamDefault");
    dropDownClosed = 1;

    // 5. the layout is read again at every visit
    SpaViewConfig::Initialize();
    stage = 1;

    // 6-7. the settings panel (next only) and the room
    addSettingPanel(true, true);
    addBackground("SV_Background.png");

    // 8. tall layouts: the layer is squeezed about its centre; the background is stretched back
    setScaleY(0.8f);
    setPositionY(getPositionY() - 90 * POSY());
    SpaSetting->setPositionY(200);
    background->setScaleY(1.25f);
    background->setPositionY(background->getPositionY() + 120);

    // 9. the princess (the face is open at the eyes, which lie behind it)
    eyeBack = addFacePart("SV_Eye_Back.png", designPoint(378, 554), z::face);
    leftEye = addFacePart("SV_left_eye.png", designPoint(290, 552), z::face);
    rightEye = addFacePart("SV_right_eye.png", designPoint(471, 552), z::face);
    body = addFacePart("Character_Body.png", SpaViewConfig::PositionOfObject("CharacterBody"),
                       z::face);
    towel = addFacePart("SV_Towel.png", designPoint(391, 758), z::overFace);
    dummyFace = addFacePart("SV_DummyFace.png", designPoint(391, 758), z::face);
    dummyFace->setVisible(false);
    eyelash = addFacePart("SV_Eyelash.png", SpaViewConfig::PositionOfObject("CharacterEyesLash"),
                          z::overFace);
    eyeState = addFacePart("SV_Character_EyeAnimation2.png",
                           SpaViewConfig::PositionOfObject("CharacterEyesAnimation"), z::overFace);

    // 10. dirt layers, hidden masks, the spray's effect
    const engine::Vec2 facePlace = SpaViewConfig::PositionOfObject("Bubble_FaceMask");
    dotDirt = addFacePart("SV_Bubble_DotMask.png", facePlace, z::face);
    snowDirt = addFacePart("SV_Snow_DirtyMask.png", facePlace, z::face);
    dotDirt2 = addFacePart("SV_Bubble_DotMask.png",
                           SpaViewConfig::PositionOfObject("DirtyMask_DotDirt"), z::face);
    noseDirt =
        addFacePart("SV_Mask_Nose.png", SpaViewConfig::PositionOfObject("DirtyMask_Nose"), z::face);
    eyeDirt = addFacePart("SV_Mask_EyeDirt.png",
                          SpaViewConfig::PositionOfObject("DirtyMask_EyeDirt"), z::face);
    bubbleMask = addFacePart("SV_Mask_Bubble.png", facePlace, z::face);
    bubbleMask->setVisible(false);
    creamSnowMask = addFacePart("SV_Mask_CreamSnow.png",
                                SpaViewConfig::PositionOfObject("Snow_FaceMask"), z::face);
    creamSnowMask->setVisible(false);
    sprayMask = addFacePart("SV_Mask_Spray.png", SpaViewConfig::PositionOfObject("Spray_FaceMask"),
                            z::face);
    sprayMask->setVisible(false);
    sprayMask->setScale(0.95f * POSX(), 0.95f * POSY());
    sprayParticle = addParticle("SV_SprayParticle.plist", parked::particleAtStart, z::markers);

    // 11. pimples, each head over its mark; the scene has room for kMaxPimples
    pimpleCount = SpaViewConfig::totalPimple();
    if (pimpleCount > kMaxPimples) {
        engine::log("SpaView: %d pimples in SpaConfig.plist, only the first %d are used",
                    pimpleCount, kMaxPimples);
        pimpleCount = kMaxPimples;
    }
    for (int k = 1; k <= pimpleCount; ++k) {
        pimpleBases[k - 1] =
            addFacePart("SV_Pimple1.png", SpaViewConfig::PositionOfPimple(k), z::face);
        pimpleHeads[k - 1] =
            addFacePart("SV_Pimple2.png", SpaViewConfig::PositionOfPimple(k), z::face);
    }

    // 12. eyebrow hairs: the first half mirrored; pictures 1 to 4 and then on from 1 again
    const int configuredHairs = SpaViewConfig::totalEyebrowhair();
    eyebrowHairCount = configuredHairs;
    if (eyebrowHairCount > kMaxEyebrowHairs) {
        engine::log("SpaView: %d eyebrow hairs in SpaConfig.plist, only the first %d are used",
                    eyebrowHairCount, kMaxEyebrowHairs);
        eyebrowHairCount = kMaxEyebrowHairs;
    }
    for (int l = 1; l <= eyebrowHairCount; ++l) {
        char picture[32];
        std::snprintf(picture, sizeof picture, "SV_eyebrow%d.png", l < 5 ? l : l - 4);
        engine::Sprite* hair = addFacePart(picture, SpaViewConfig::PositionOfEyebrow(l), z::face);
        hair->setFlippedX(l <= configuredHairs / 2);
        eyebrowHairs[l - 1] = hair;
    }
    // A group with nothing in it is done before it starts, so the spa can still finish.
    if (pimpleCount == 0) {
        subtaskDone[5] = subtaskDone[6] = 1;
    }
    if (eyebrowHairCount == 0) {
        subtaskDone[8] = 1;
    }

    // 13-14. the reveal texture, the size of the window, over the face, and the brush stamped
    //        into it, below the background, never seen on screen
    revealMask.create(*this, z::face, z::stampBrush);

    // 15. the first snapshot, with the bubble mask
    Clear_Texture();
    takeSnapshot(bubbleMask);

    // 16. the eye-stage props
    for (int i = 0; i < 2; ++i) {
        cucumberTargets[i] = addFacePart("SV_Panel_SnowMaskCucumberUse.png", {0, 0}, z::props);
        cucumberTargets[i]->setVisible(false);
        cucumbers[i] = addFacePart("SV_Panel_SnowMaskCucumberUse.png", {0, 0}, z::itemInHand);
        park(cucumbers[i], i == 0 ? parked::leftItemAtStart : parked::rightItemAtStart);
    }
    eyePadTargets[0] = addFacePart("SV_Panel_EyeMarkRemover_L_Use.png",
                                   designPoint(kEyePadTargets[0].x, kEyePadTargets[0].y), z::props);
    eyePadTargets[1] = addFacePart("SV_Panel_EyeMarkRemover_R_Use.png",
                                   designPoint(kEyePadTargets[1].x, kEyePadTargets[1].y), z::props);
    eyePads[0] = addFacePart("SV_Panel_EyeMarkRemover_L_Use.png", {0, 0}, z::itemInHand);
    eyePads[1] = addFacePart("SV_Panel_EyeMarkRemover_R_Use.png", {0, 0}, z::itemInHand);
    for (int i = 0; i < 2; ++i) {
        eyePadTargets[i]->setVisible(false);
        park(eyePads[i], i == 0 ? parked::leftItemAtStart : parked::rightItemAtStart);
    }
    // Not a free target until the stage reset frees it, before stage 4 can be reached.
    eyePadTargets[0]->setRotation(2);
    pickBrush = addFacePart("Strock_1.png", {0, 0}, z::props);
    park(pickBrush, parked::pickBrushAtStart);
    pickBrush->setVisible(false);
    pickBrush->setScale(0.1f * POSX(), 0.1f * POSY());
    noseHint = addFacePart("SV_StaticNoseMask.png", designPoint(378, 466), z::props);
    noseHint->setOpacity(0);
    noseStrip = addFacePart("SV_Panel_NoseMaskRemover_Use.png", {0, 0}, z::itemInHand);
    park(noseStrip, parked::noseStripAtStart);
    steamParticle = addParticle("zhenglianqi_android.plist", parked::particleAtStart, z::props);
    glowParticle = addParticle("fenshua_android.plist", parked::particleAtStart, z::props);
    shineParticle = addParticle("fendi_android.plist", parked::particleAtStart, z::props);

    // 17. the tray and the stage arrows
    bottomPanel = addFacePart("SV_BottomPanel.png", designPoint(384, 79), z::props);
    nextButton = addFacePart("Button_Next.png", designPoint(712, 80), z::stageArrows);
    prevButton = addFacePart("Button_Prev.png", designPoint(55, 80), z::stageArrows);
    prevButton->setVisible(false);

    // 18. the panels, then the coverage markers
    CreatePanelView();
    Arrange_Hidden_Points();

    // 19. the drop-down and the level button
    createDropDown();
    addLevelButton({60, 1165});

    // 20. the completion watcher
    schedule(
        "method_zoom_in_zoom_out", [this](float) { method_zoom_in_zoom_out(); }, 0);
    return true;
}

void SpaView::CreatePanelView() {
    for (engine::Node*& panel : panels) {
        panel = engine::Layer::create();
        addChild(panel, z::panels);
        panel->setVisible(false);
    }
    panels[0]->setVisible(true);

    int shadow = 0;
    for (const PanelToolRow& row : kPanelTools) {
        engine::Sprite* sprite = engine::Sprite::create(row.picture);
        sprite->setPosition(designPoint(row.position.x, row.position.y));
        sprite->setAnchorPoint(row.anchor);
        if (row.shrunk)
            sprite->setScale(0, 0);
        else
            sprite->setScale(POSX(), POSY());
        panels[row.stage - 1]->addChild(sprite, z::toolAtRest);
        panelTools[static_cast<int>(row.tool)] = sprite;
        if (row.shadow && shadow < kToolShadowCount) {
            engine::Sprite* under = engine::Sprite::create("SV_Panel_Tool_Shadow.png");
            const engine::Size size = sprite->getContentSize();
            under->setPosition(size.width / 2, size.height / 30);
            sprite->addChild(under, z::toolShadow);
            toolShadows[shadow++] = under;
        }
    }
    showerParticle =
        addParticle("Z_waterShowerHead2.plist", parked::particleAtStart, z::showerWater);
    showerParticle->setScale(POSX(), POSY());
}

// The face as it is now, with one mask over it, into the reveal mask. The eye state and the
// eyelashes are never part of it.
void SpaView::takeSnapshot(engine::Sprite* mask) {
    revealMask.snapshot(*mask, [this](RevealMask& into) {
        for (engine::Node* part :
             {background, body, towel, eyeBack, leftEye, rightEye, dotDirt, snowDirt, dotDirt2}) {
            into.draw(part);
        }
        if (noseDirt->getLocalZOrder() == z::face)
            into.draw(noseDirt);
        into.draw(eyeDirt);
        for (int k = 0; k < pimpleCount; ++k) {
            into.draw(pimpleBases[k]);
            into.draw(pimpleHeads[k]);
        }
        for (int l = 0; l < eyebrowHairCount; ++l) into.draw(eyebrowHairs[l]);
    });
}

void SpaView::hideShadow(PanelTool which) {
    const int index = shadowIndex(which);
    if (index >= 0 && toolShadows[index])
        toolShadows[index]->setVisible(false);
}

// ---- stage arrows

bool SpaView::handleStageArrows(engine::Vec2 point) {
    auto pressed = [point](engine::Sprite* arrow) {
        return arrow->getBoundingBox().containsPoint(point) && arrow->isVisible() &&
               arrow->getNumberOfRunningActions() == 0;
    };
    if (pressed(nextButton)) {
        changeStage(+1);
        return true;
    }
    if (pressed(prevButton)) {
        changeStage(-1);
        return true;
    }
    return false;
}

// `step` +1 (Next) or -1 (Prev): the old panel slides out on one side, the new one in from the
// other. The arrow's 0.4 s turn to 0 only blocks a second press while the panels slide.
void SpaView::changeStage(int step) {
    engine::Sprite* arrow = step > 0 ? nextButton : prevButton;
    arrow->runAction(engine::RotateTo::create(kSlideSeconds, 0));
    (step > 0 ? prevButton : nextButton)->setVisible(true);
    const int oldStage = stage;
    stage += step;
    engine::AudioEngine::getInstance().playEffect(kTapSound, false);
    ResetAllTools();

    const float width = engine::Director::getInstance().getWinSize().width;
    for (engine::Node* panel : panels) {
        panel->setPosition(0, 0);
        panel->setVisible(false);
    }
    if (oldStage >= 1 && oldStage <= kStageCount) {
        engine::Node* old = panels[oldStage - 1];
        old->setVisible(true);
        old->runAction(
            engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, {-width * step, 0})));
    }
    engine::Node* fresh = panels[stage - 1];
    fresh->setVisible(true);
    fresh->setPosition(width * step, 0);
    fresh->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kSlideSeconds, {0, 0})));
    if (stage == kStageCount)
        nextButton->setVisible(false);
    if (stage == 1)
        prevButton->setVisible(false);
}

// ---- the top-left drop-down

void SpaView::createDropDown() {
    const engine::Vec2 home = designPoint(kDropDownHome.x, kDropDownHome.y);
    settingButton = engine::MenuItemImage::create("settingbtn.png", "settingbtn.png",
                                                  [this](engine::Node*) { method_setting(); });
    settingButton->setScale(kDropDownScale * POSX(), kDropDownScale * POSY());
    engine::Menu* settingMenu = engine::Menu::createWithArray({settingButton});
    settingMenu->setPosition(home);
    addChild(settingMenu, z::settingButton);

    for (int i = 0; i < 5; ++i) {
        const DropDownRow& row = kDropDown[i];
        engine::MenuItemImage* item =
            engine::MenuItemImage::create(row.picture, row.picture, nullptr);
        item->setScale(kDropDownScale * POSX(),
                       kDropDownScale * (row.squareScale ? POSX() : POSY()));
        switch (i) {
            case 1:
                soundItem = item;
                item->setCallback([this](engine::Node*) { play_sound(); });
                break;
            case 2:
                item->setCallback([this](engine::Node*) { gohairspascreen(); });
                break;
            case 3:
                item->setCallback([this](engine::Node*) { godressupview(); });
                break;
            case 4:
                item->setCallback([this](engine::Node*) { gomakeupscreen(); });
                break;
            default:
                break;
        }
        engine::Menu* menu = engine::Menu::createWithArray({item});
        menu->setPosition(home);
        menu->setVisible(false);
        menu->setEnabled(false);
        addChild(menu, z::dropDown);
        dropDownMenus[i] = menu;
    }
}

void SpaView::method_setting() {
    const bool opening = dropDownClosed == 1;
    for (int i = 0; i < 5; ++i) {
        engine::Menu* menu = dropDownMenus[i];
        const engine::Vec2 to = opening ? kDropDown[i].open : kDropDownHome;
        if (opening)
            menu->setVisible(true);
        menu->setEnabled(opening);
        menu->runAction(engine::MoveTo::create(kDropDownSeconds, designPoint(to.x, to.y)));
    }
    dropDownClosed = opening ? 0 : 1;
}

void SpaView::play_sound() {
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    if (music == 1) {
        soundItem->setNormalImage("soundoff_btn.png");
        soundItem->setSelectedImage("soundoff_btn.png");
        audio.setEffectsVolume(0);
        audio.pauseBackgroundMusic();
        music = 0;
    } else if (music == 0) {
        soundItem->setNormalImage("soundon_btn.png");
        soundItem->setSelectedImage("soundon_btn.png");
        audio.resumeBackgroundMusic();
        audio.setEffectsVolume(100);
        music = 1;
    }
}

void SpaView::godressupview() {
    engine::Director::getInstance().replaceScene(activityScene(kDressUp));
}

void SpaView::gomakeupscreen() {
    engine::Director::getInstance().replaceScene(activityScene(kMakeUp));
}
