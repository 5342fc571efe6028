/*
 * Builds the hair salon scene and handles its resting state: tool panel, colour bottles, strands
 * and the sprites and particles that follow the finger. init creates all of these before
 * ResetAllFlag, which reaches through the stored pointers to put them in place, and then lifts the
 * shampoo as the first tool in hand. Strand arrays, their counts, style numbers and recorded
 * rotations are shared by index, so entry i means the same strand in each. Shadows do not follow
 * their tools by themselves: placeToolsOnPanel positions them and Check_Shadow decides which are
 * seen.
 */
#include "hair/HairSalon.h"

#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "hair/HairGeometry.h"
#include "hair/HairSalonViewConfig.h"
#include "shared/GameState.h"
#include "shared/GoogleAnalytics.h"
#include "shared/ScreenScale.h"
#include "shared/SettingPanel.h"

using engine::Vec2;
using namespace hair;

namespace {

// The drawing orders from 6002 up lie above the hair: the dryer gives a front strand at most 1800,
// so strands never cover the water, the bubbles or the panel. Shadows lie one step under the
// tools, and the shower in hand one step over its water.
constexpr int kToolZ = 6010;
constexpr int kShadowZ = 6009;
constexpr int kArrowZ = 6012;
constexpr int kHintZ = 6011;
constexpr int kShowerInHandZ = 6013;
constexpr int kShowerWaterZ = 6012;
constexpr int kFollowerZ = 6010;
constexpr int kDropBatchZ = 6002;
constexpr int kBubbleBatchZ = 6003;
// RazorMethod uses the marker for its bounding box; this order puts it below the face and the
// strands.
constexpr int kMarkerZ = -1000;
constexpr int kFaceZ = 1;
constexpr int kFrontStrandZ = 2;
constexpr int kBackStrandZ = 0;
constexpr size_t kBatchCapacity = 500;

constexpr const char* kShadowPicture = "HV_Panel_Tool_Shadow.png";
constexpr const char* kShowerPicture = "HV_Panel_Shower.png";
constexpr float kBottleScale = 0.75f;
constexpr float kBottleY = 112;
constexpr float kCapY = 190;

// A strand's root x below this (a missing or zero coordinate) takes it out of the hairdo.
constexpr float kStrandMinX = 100;
constexpr engine::Color3B kStartTint{226, 44, 123};
// Strands hanging at exactly 180 sway off it at each tool reset.
constexpr float kHanging = 180.0f;
constexpr float kSwaySeconds = 5.0f;
constexpr float kFrontSway = 181.0f;
constexpr float kBackSway = 179.0f;

const Vec2 kShowerAnchor{0.3f, 0.9f};
const Vec2 kRestingAnchor{0.5f, 0.5f};
// Lowering the anchor from 0.5 to 0.3 of the height raises the picture without changing its
// position: one drawn 100 high goes up by 20.
const Vec2 kLiftedAnchor{0.5f, 0.3f};
constexpr float kLiftSeconds = 0.3f;

// The princess's face, drawn in this order at z 1: the body covers the eye whites and irises,
// the brows, lips and lashes lie over it.
struct FacePart {
    const char* picture;
    const char* layoutKey;
};
constexpr FacePart kFaceParts[] = {
    {"HV_Character_EyeWhitePart.png", "Character_EyeWhitePart"},
    {"HV_Character_EyeLance_L.png", "Character_EyeLance1"},
    {"HV_Character_EyeLance_R.png", "Character_EyeLance2"},
    {"HV_Character_Body.png", "Character_Body"},
    {"HV_Eyebrow_Normal.png", "Character_EyeBrow"},
    {"HV_Lips_Normal.png", "Character_Lips"},
    {"HV_Character_eyelash.png", "Character_EyeLash"},
    {"HV_Character_EyeAnimation2.png", "Character_EyeAnimation"},
};
// These are indices into kFaceParts, so reordering that table means changing them too.
constexpr int kEyebrowPart = 4;
constexpr int kLipsPart = 5;
constexpr int kClosedEyesPart = 7;

constexpr const char* kStylePictures[3][2] = {
    {"HV_Straight_Hair_1.png", "HV_Straight_Hair_2.png"},
    {"HV_Curl_Hair_1.png", "HV_Curl_Hair_2.png"},
    {"HV_Soft_Curl_Hair_1.png", "HV_Soft_Curl_Hair_2.png"},
};

// A particle system that stays for the whole visit: it never removes itself, whatever its file.
engine::ParticleSystem* keptParticles(const char* file) {
    // The layer keeps plain pointers to these systems and moves them at each reset; one that
    // removed itself on finishing would leave such a pointer dangling.
    engine::ParticleSystem* system = engine::ParticleSystem::create(file);
    system->setAutoRemoveOnFinish(false);
    return system;
}

// Groups hold at most kMaxStrands; more are ignored, said once.
int clampedCount(int count, const char* group) {
    // The result bounds the strand loops in this class. A count of 0 or less passes through
    // unchanged and simply makes those loops run zero times.
    if (count > HairSalon::kMaxStrands) {
        engine::log("HairSalonConfig.plist: %d strands in %s, only the first %d are used", count,
                    group, HairSalon::kMaxStrands);
        return HairSalon::kMaxStrands;
    }
    return count;
}

}  // namespace

HairSalon* HairSalon::create() {
    return engine::createNode<HairSalon>();
}

HairSalon::HairSalon() : ActivityLayer(kHairSalon) {}

bool HairSalon::init() {
    // 1.-4. the engine's layer, touches and the back key armed after 2.5 s, the screen
    // reported, Which_Character 1
    if (!initActivity()) {
        return false;
    }
    // 5. the play state and the strand counts
    page_ = 1;
    bubbleCounter = 5000;
    dropCounter = 2000;
    soundArmed = true;
    hintFlag = true;
    // Both counts must be set before createStrands and ResetAllFlag, whose loops run up to them.
    frontCount_ = clampedCount(HairSalonViewConfig::totalFrontHair(), "FrontHair");
    backCount_ = clampedCount(HairSalonViewConfig::totalBackHair(), "BackHair");
    scratch.reserve(kBatchCapacity);

    // 6. the fixed sprites, panel, bottles and what follows the finger
    createFixedSprites();
    createToolPanel();
    createBottles();
    createFollowers();
    // 7. the strands: back ones behind the face, front ones over it
    createStrands();
    // 8. every tool and bottle to its panel place
    ResetAllFlag();
    // 9. the princess pulls a face now and then
    schedule(
        "Random_Animation", [this](float) { Random_Animation(); }, 3.0f);
    // 10. the starting shape: the hair blown away from above the left of her head
    BlowerMethod(designPoint(283, 1003));
    // 11. the shampoo in hand
    activeTool_ = Tool::Shampoo;
    {
        // slotOf counts from 1 and the arrays from 0, hence the - 1. The lift has to come after
        // ResetAllFlag, which stops the tools' actions and returns them to the panel.
        engine::Sprite* shampoo = tools[slotOf(Tool::Shampoo) - 1];
        wobble(shampoo);
        // The move itself is just one design unit; most of the rise comes from the lower anchor
        // set below.
        shampoo->runAction(engine::MoveTo::create(
            kLiftSeconds, {shampoo->getPositionX(), shampoo->getPositionY() + POSY()}));
        shampoo->setAnchorPoint(kLiftedAnchor);
        toolShadows[slotOf(Tool::Shampoo) - 1]->setVisible(false);
    }
    // 12. the hint, now and every 6 s
    schedule(
        "ShowHint", [this](float) { ShowHint(); }, 6.0f);
    ShowHint();
    // 13.-14. the strands' pictures and the shadows
    SetDefaultHait();
    // Shadows are created hidden, so this call is what first shows those of page 1. It comes after
    // the lift has started, because a tool with running actions gets no shadow.
    Check_Shadow();
    // 15. the level button (shown near the top-left corner once the layer is squeezed)
    addLevelButton({60, 1165});
    // 16. the panel with the next button only
    addSettingPanel(false, true);
    // 17. tall layouts: the layer squeezed about its centre and lowered; the panel lifted, the
    // background stretched back
    setScaleY(0.8f);
    setPositionY(getPositionY() - 90 * POSY());
    HairSalonSetting->setPositionY(200);
    // The layer's 0.8 times 1.25 is 1, which cancels the squeeze for the background; changing one
    // factor means changing the other.
    background->setScaleY(1.25f);
    background->setPositionY(background->getPositionY() + 120);
    return true;
}

// Position and scale are used as given, so callers apply the screen factors themselves, as the
// bottles do with 0.75 * POSX().
engine::Sprite* HairSalon::addSprite(const char* picture, Vec2 position, int z, float scaleX,
                                     float scaleY) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    sprite->setPosition(position);
    sprite->setScale(scaleX, scaleY);
    addChild(sprite, z);
    return sprite;
}

void HairSalon::createFixedSprites() {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    addBackground("HV_Background.png");
    addSprite("SV_Background_Water.png", {win.width / 2, POSY() * 134}, 10, POSX(), POSY());
    // The panel shares drawing order 6009 with the tool shadows and is added before them, so that
    // they lie on top of it.
    addSprite("HV_Tool_Panel.png", {win.width / 2, POSY() * 78}, kShadowZ, POSX(), POSY());
    engine::Sprite* face[std::size(kFaceParts)] = {};
    for (size_t i = 0; i < std::size(kFaceParts); ++i) {
        face[i] = addSprite(kFaceParts[i].picture,
                            HairSalonViewConfig::PositionOfObject(kFaceParts[i].layoutKey), kFaceZ,
                            POSX(), POSY());
    }
    eyebrows = face[kEyebrowPart];
    lips = face[kLipsPart];
    // The closed eyes are both scaled to 0 and hidden, so showing them takes a new scale as well
    // as setVisible(true).
    face[kClosedEyesPart]->setScale(0);
    face[kClosedEyesPart]->setVisible(false);

    // A batch draws its children from one shared picture, so drops and bubbles each need their
    // own.
    dropBatch = engine::SpriteBatch::create("HV_sprywater.png", kBatchCapacity);
    addChild(dropBatch, kDropBatchZ);
    bubbleBatch = engine::SpriteBatch::create("HV_ShampooBubble.png", kBatchCapacity);
    addChild(bubbleBatch, kBubbleBatchZ);

    nextArrow = addSprite("HV_Next_Button.png", {}, kArrowZ, POSX(), POSY());
    prevArrow = addSprite("HV_Prev_Button.png", {}, kArrowZ, POSX(), POSY());
    nextArrow->setPosition(designPoint(716, 90));
    prevArrow->setPosition(designPoint(50, 90));
    // The visit starts on page 1, which has no page before it.
    prevArrow->setVisible(false);
}

void HairSalon::createToolPanel() {
    // The shadows get no useful position here; placeToolsOnPanel sets it once the tools stand in
    // their places.
    for (int i = 0; i < kToolSlotCount; ++i) {
        toolShadows[i] = addSprite(kShadowPicture, {}, kShadowZ, POSX(), POSY());
        toolShadows[i]->setVisible(false);
    }
    // The order list holds slot numbers counted from 1. Tools share one drawing order, so the
    // creation order decides which lies over which where they overlap. The list must name every
    // slot, because the later loops use each entry of tools without a null check.
    for (int slot : kToolCreationOrder) {
        const ToolSlot& row = kToolSlots[slot - 1];
        engine::Sprite* tool =
            addSprite(row.picture, designPoint(row.panelPosition.x, row.panelPosition.y), kToolZ,
                      POSX(), POSY());
        tool->setAnchorPoint(row.tool == Tool::Shower ? kShowerAnchor : kRestingAnchor);
        tool->setVisible(row.page == 1);
        tools[slot - 1] = tool;
    }
    hintHand = addSprite("HV_HairSalonHand.png", designPoint(380, 387), kHintZ, 0.7f * POSX(),
                         0.7f * POSY());
    hintHand->setRotation(20);
    hintHand->setVisible(false);
}

void HairSalon::createBottles() {
    for (int k = 1; k <= kBottleCount; ++k) {
        BottleSprites& b = bottles[k - 1];
        // bottleX already returns window pixels, so x is not scaled again, while the heights still
        // need POSY().
        const float x = bottleX(k, POSX());
        b.shadow = addSprite(kShadowPicture, {}, kShadowZ, POSX(), POSY());
        b.glass = addSprite("HV_Color_Bottle_Part1.png", {x, POSY() * kBottleY}, kToolZ,
                            kBottleScale * POSX(), kBottleScale * POSY());
        b.liquid = addSprite("HV_Color_Bottle_Part2.png", {x, POSY() * kBottleY}, kToolZ,
                             kBottleScale * POSX(), kBottleScale * POSY());
        b.cap = addSprite("HV_Colorbottle_Cap.png", {x, POSY() * kCapY}, kToolZ,
                          kBottleScale * POSX(), kBottleScale * POSY());
        for (engine::Sprite* s : {b.shadow, b.glass, b.liquid, b.cap}) s->setVisible(false);
    }
    // the bottles' colours on both tinted layers (the cap keeps its own)
    for (int k = 0; k < kBottleCount; ++k) {
        // kBottles is indexed from 0 here, whereas bottleX takes bottle numbers from 1: bottle 1
        // has the colour in kBottles[0].
        const engine::Color3B colour{kBottles[k].r, kBottles[k].g, kBottles[k].b};
        bottles[k].glass->setColor(colour);
        bottles[k].liquid->setColor(colour);
    }
}

void HairSalon::createFollowers() {
    brushMarker = addSprite("HV_Black_Dot.png", designPoint(650, 100), kMarkerZ, POSX(), POSY());
    // Both start points lie far outside the window, so nothing shows up before ResetAllFlag parks
    // the followers.
    const Vec2 start = designPoint(static_cast<float>(65445550), 100);
    const Vec2 startHigh = designPoint(static_cast<float>(65445550), 1005445);
    shampooHand = addSprite("HV_ShampooHand.png", start, kFollowerZ, POSX(), POSY());
    towelOnFace = addSprite("HV_Towel_On_Face.png", start, kFollowerZ, POSX(), POSY());
    showerInHand = addSprite(kShowerPicture, start, kShowerInHandZ, POSX(), POSY());
    showerInHand->setAnchorPoint(kShowerAnchor);

    showerWater = keptParticles("Z_waterShowerHead2.plist");
    dryerAir = keptParticles("drier.plist");
    oilSparkle = keptParticles("magic.plist");
    const struct {
        engine::ParticleSystem* system;
        Vec2 at;
        float sx, sy;
        int z;
    } systems[] = {{showerWater, start, POSM(), POSM(), kShowerWaterZ},
                   {dryerAir, startHigh, POSX(), POSY(), kFollowerZ},
                   {oilSparkle, startHigh, POSX(), POSY(), kFollowerZ}};
    for (const auto& s : systems) {
        s.system->setPosition(s.at);
        s.system->setScale(s.sx, s.sy);
        addChild(s.system, s.z);
    }
}

void HairSalon::createStrands() {
    // Front and back strands differ just in this table; the loop below treats them alike. The
    // anchor sits near the bottom of the picture, which is the strand's root, so a rotation swings
    // the tip around the root and 180 degrees lets the strand hang down.
    const struct {
        engine::Sprite** sprites;
        int* styles;
        int count;
        Vec2 (*root)(int);
        Vec2 anchor;
        int z;
    } groups[] = {
        {FrontHair,
         isFrontHairStraight,
         frontCount_,
         &HairSalonViewConfig::PositionOfFrontHair,
         {0.5f, 0.05f},
         kFrontStrandZ},
        {BackHair,
         isBackHairStraight,
         backCount_,
         &HairSalonViewConfig::PositionOfBackHair,
         {0.5f, 0.04f},
         kBackStrandZ},
    };
    for (const auto& g : groups) {
        for (int i = 0; i < g.count; ++i) {
            engine::Sprite* strand =
                addSprite(kStylePictures[0][0], g.root(i), g.z, POSX(), POSY());
            strand->setAnchorPoint(g.anchor);
            strand->setColor(kStartTint);
            // A strand taken out is moved away rather than skipped, so indices still match the
            // configuration and the arrays have no null entries below the count.
            if (strand->getPositionX() < kStrandMinX)
                strand->setPosition(parked::kStrand);
            g.sprites[i] = strand;
            // Style 1 matches the picture the strand was just created with, the first row of
            // kStylePictures.
            g.styles[i] = 1;
        }
    }
}

// Styles count from 1 to 3 and any other number gives null, which SetDefaultHait takes as "keep
// the present picture". `which` is not checked and must be 0 or 1.
const char* HairSalon::stylePicture(int style, int which) {
    if (style < 1 || style > 3)
        return nullptr;
    return kStylePictures[style - 1][which];
}

engine::Node* HairSalon::dryerAirNode() const {
    return dryerAir;
}

// Changes positions only: visibility stays as it was, and the particle systems are not stopped.
void HairSalon::parkFollowers() {
    shampooHand->setPosition(parked::kShampooHand);
    towelOnFace->setPosition(parked::kTowel);
    showerInHand->setPosition(parked::kShowerInHand);
    showerWater->setPosition(parked::kShowerWater);
    dryerAir->setPosition(parked::kDryerAir);
    oilSparkle->setPosition(parked::kOilSparkle);
}

// Puts the tools down without touching the page, the tools' visibility or the strands' cut and
// colour. It does not refresh which shadows are visible either, so a caller that changes this must
// run Check_Shadow afterwards, as init does.
void HairSalon::ResetAllFlag() {
    // 1. strands hanging exactly straight sway off it: front ones to 181, back ones to 179
    for (int i = 0; i < frontCount_; ++i) {
        // The exact comparison picks strands that hang at 180 and leaves alone those already
        // swaying or turned by a tool. In init the new strands still stand at rotation 0, so the
        // first reset starts no sway.
        if (FrontHair[i]->getRotation() == kHanging)
            FrontHair[i]->runAction(engine::RotateTo::create(kSwaySeconds, kFrontSway));
    }
    for (int i = 0; i < backCount_; ++i) {
        if (BackHair[i]->getRotation() == kHanging)
            BackHair[i]->runAction(engine::RotateTo::create(kSwaySeconds, kBackSway));
    }
    // 2. silence
    engine::AudioEngine::getInstance().stopAllEffects();
    // 3. the hint comes back
    hintHand->stopAllActions();
    // The hint's actions are stopped before this, since a move still running would pull the hand
    // back from its parking place.
    hintHand->setPosition(parked::kHintHand);
    hintHand->setVisible(false);
    hintFlag = true;
    // 4. what follows the finger goes off screen
    parkFollowers();
    // 5.-8. every tool and bottle back to its place, upright, with its shadow under it
    placeToolsOnPanel();
    // 9. no tool in hand
    activeTool_ = Tool::None;
}

// The order matters: actions stop first, or a running lift or wobble would overwrite the values
// set here, and shadows come last because they are computed from the final positions.
void HairSalon::placeToolsOnPanel() {
    for (int i = 0; i < kToolSlotCount; ++i) {
        tools[i]->stopAllActions();
        tools[i]->setRotation(0);
    }
    for (BottleSprites& b : bottles) {
        b.glass->stopAllActions();
        b.liquid->stopAllActions();
        b.cap->stopAllActions();
    }
    for (int i = 0; i < kToolSlotCount; ++i) {
        const Vec2 at = kToolSlots[i].panelPosition;
        tools[i]->setPosition(designPoint(at.x, at.y));
    }
    for (int k = 1; k <= kBottleCount; ++k) {
        BottleSprites& b = bottles[k - 1];
        const float x = bottleX(k, POSX());
        // Glass and liquid share one point, and the cap sits 78 design units higher (190 against
        // 112). The same constants are used in createBottles, so a bottle returns exactly to where
        // it was made.
        b.glass->setPosition(x, POSY() * kBottleY);
        b.liquid->setPosition(x, POSY() * kBottleY);
        b.cap->setPosition(x, POSY() * kCapY);
    }
    for (int i = 0; i < kToolSlotCount; ++i) {
        // The shower keeps its own anchor (0.3, 0.9) from createToolPanel; its rotation was
        // already cleared in the first loop.
        if (kToolSlots[i].tool == Tool::Shower)
            continue;
        tools[i]->setRotation(0);
        tools[i]->setAnchorPoint(kRestingAnchor);
    }
    for (BottleSprites& b : bottles) {
        b.glass->setAnchorPoint(kRestingAnchor);
        b.liquid->setAnchorPoint(kRestingAnchor);
        b.glass->setRotation(0);
        b.liquid->setRotation(0);
        b.cap->setRotation(0);
    }
    for (int i = 0; i < kToolSlotCount; ++i) {
        // The height is that of the unscaled picture: a tool at y 90 with a picture 120 high gets
        // its shadow at y 30.
        toolShadows[i]->setPosition(
            shadowPosition(tools[i]->getPosition(), tools[i]->getContentSize().height));
    }
    for (BottleSprites& b : bottles) {
        b.shadow->setPosition(
            shadowPosition(b.glass->getPosition(), b.glass->getContentSize().height));
    }
}

// Gives each strand the first picture of its current style, then records the rotations. Scale,
// colour and visibility stay, so cut hair remains cut.
void HairSalon::SetDefaultHait() {
    for (int i = 0; i < frontCount_; ++i) {
        if (const char* picture = stylePicture(isFrontHairStraight[i], 0))
            FrontHair[i]->setTexture(picture);
    }
    for (int i = 0; i < backCount_; ++i) {
        if (const char* picture = stylePicture(isBackHairStraight[i], 0))
            BackHair[i]->setTexture(picture);
    }
    SetPreviousRotation();
}

// Stores the base that combedRotation subtracts. A strand recorded at 180, now at 190 and combed
// to 135, turns to 190 + (135 - 180) = 145. A strand still swaying is recorded at its momentary
// angle.
void HairSalon::SetPreviousRotation() {
    for (int i = 0; i < frontCount_; ++i) frontRecorded[i] = FrontHair[i]->getRotation();
    for (int i = 0; i < backCount_; ++i) backRecorded[i] = BackHair[i]->getRotation();
}

// A tool's shadow shows while the tool is visible and at rest; running actions count as being in
// hand. Nothing updates this by itself, so it must be called again after tools are shown, hidden,
// lifted or put down.
void HairSalon::Check_Shadow() {
    for (int i = 0; i < kToolSlotCount; ++i) {
        toolShadows[i]->setVisible(tools[i]->isVisible());
        if (tools[i]->getNumberOfRunningActions() > 0)
            toolShadows[i]->setVisible(false);
    }
    for (BottleSprites& b : bottles) {
        // The liquid alone stands for the whole bottle, so glass and cap must be shown and hidden
        // together with it.
        b.shadow->setVisible(b.liquid->isVisible());
        if (b.liquid->getNumberOfRunningActions() > 0)
            b.shadow->setVisible(false);
    }
}

// Bubbles are children of bubbleBatch and not of the layer, so they must be removed there;
// RemoveChildDrop does the same for dropBatch. Passing true also ends the node's actions.
void HairSalon::RemoveChildBubble(engine::Node* node) {
    if (node)
        bubbleBatch->removeChild(node, true);
}

void HairSalon::RemoveChildDrop(engine::Node* node) {
    if (node)
        dropBatch->removeChild(node, true);
}

// For children of the layer itself, such as the cut pieces. ParticleGenerator calls it as the last
// step of a sequence running on the piece, after the 0.5 seconds its fall and fade take; false
// leaves the node's actions alone during the removal.
void HairSalon::RemoveChildSeq(engine::Node* node) {
    if (node)
        removeChild(node, false);
}
