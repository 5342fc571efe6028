// The hair salon: the princess's hair, made of separate front and back strand sprites, washed,
// dried, combed, styled, coloured and cut with the twelve tools and ten colour bottles of a
// six-page panel. One tap on the panel picks a tool; each drag step of 10 points runs that
// tool's step on every strand. A hint hand shows where to rub every 6 s until the first step,
// and the princess pulls a face now and then.
//
// The class is split by concern: HairSalon.cpp (set-up, the tool reset, strands and shadows),
// HairWashing.cpp (shampoo, towel, shower, hair oil, comb, dryer), HairStyling.cpp (irons and
// colour spray), HairCutting.cpp (scissors, trimmer, razor and the falling pieces),
// HairTouches.cpp (touch dispatch, paging, hints and face reactions). The panel's tables are
// in HairTools, the strand geometry in HairGeometry.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "hair/HairTools.h"
#include "shared/ActivityLayer.h"

namespace engine {
class ParticleSystem;
class Scene;
class Sprite;
class SpriteBatch;
}  // namespace engine

class HairSalon : public ActivityLayer {
public:
    // The fixed tables hold this many strands a group; a layout with more builds the first 300.
    static constexpr int kMaxStrands = 300;

    static HairSalon* create();
    bool init() override;

    // ---- set-up and reset
    // Puts every tool and bottle back on the panel, parks what follows the finger, brings the
    // hint back and clears the active tool.
    void ResetAllFlag();
    // Every strand shows the first picture of its style; then SetPreviousRotation.
    void SetDefaultHait();
    // Records every strand's rotation (the towel and the comb turn relative to it).
    void SetPreviousRotation();
    // Shows each panel shadow under a visible, idle tool or bottle.
    void Check_Shadow();
    // Bubbles and drops leave their batch with clean-up (their forever actions stop with them).
    void RemoveChildBubble(engine::Node* node);
    void RemoveChildDrop(engine::Node* node);
    // The end of the short-lived sparks and falling pieces.
    void RemoveChildSeq(engine::Node* node);

    // ---- washing and drying (the touch point p is in layer coordinates)
    void Shampoo_Method(engine::Vec2 p);
    void Towel_Method(engine::Vec2 p);
    void Shower_Method(engine::Vec2 p);
    void HairOilMethod(engine::Vec2 p);
    void CombMethod(engine::Vec2 p);
    void BlowerMethod(engine::Vec2 p);
    float changingAngleAccordingToCoordinateSystem(engine::Vec2 from, engine::Vec2 to, float angle);
    // Every wide strand flips between the two pictures of its style while the dryer blows.
    void startDryerFlutter();

    // ---- styling and colour
    void StraightMethod(engine::Vec2 p);
    void CurlMethod(engine::Vec2 p);
    void SoftCurlMethod(engine::Vec2 p);
    void ColorMethod(engine::Vec2 p);

    // ---- cutting
    void SccisorMethod(engine::Vec2 p);
    void TrimmerMethod(engine::Vec2 p);
    void RazorMethod(engine::Vec2 p);
    // The cut-off piece of `strand`, cut at q with ratio k, falls and fades.
    void ParticleGenerator(engine::Sprite* strand, engine::Vec2 q, float k);

    // ---- touches, hints and reactions
    void onTouchesBegan(const engine::TouchList& touches) override;
    void onTouchesMoved(const engine::TouchList& touches) override;
    void onTouchesEnded(const engine::TouchList& touches) override;
    void onTouchesCancelled(const engine::TouchList& touches) override;
    void ShowHint();
    void ParticleOnHint();
    void Random_Animation();
    void Happy_Animation();
    void Angry_Animation();
    void Sad_Animation();
    void Normal_Animation();

    // ---- read by tests and benchmarks
    hair::Tool activeTool() const { return activeTool_; }
    int page() const { return page_; }
    engine::Color3B currentColour() const { return currentColour_; }
    int frontCount() const { return frontCount_; }
    int backCount() const { return backCount_; }
    engine::Sprite* frontStrand(int i) const { return FrontHair[i]; }
    engine::Sprite* backStrand(int i) const { return BackHair[i]; }
    int frontStyle(int i) const { return isFrontHairStraight[i]; }
    engine::SpriteBatch* bubbles() const { return bubbleBatch; }
    engine::SpriteBatch* drops() const { return dropBatch; }
    bool hintOn() const { return hintFlag; }
    engine::Sprite* toolSprite(int slot) const { return tools[slot - 1]; }
    engine::Sprite* bottleLiquid(int bottle) const { return bottles[bottle - 1].liquid; }
    engine::Sprite* nextArrowSprite() const { return nextArrow; }
    engine::Node* dryerAirNode() const;

private:
    HairSalon();
    template <class T>
    friend T* engine::createNode();

    // One group of strands: front or back.
    struct StrandGroup {
        engine::Sprite** sprites;
        int* styles;
        float* recorded;
        int count;
    };
    // Both groups, front first, as the tools walk them.
    std::array<StrandGroup, 2> strandGroups() {
        return {{{FrontHair, isFrontHairStraight, frontRecorded, frontCount_},
                 {BackHair, isBackHairStraight, backRecorded, backCount_}}};
    }

    // set-up pieces (HairSalon.cpp)
    void createFixedSprites();
    void createToolPanel();
    void createBottles();
    void createFollowers();
    void createStrands();
    void placeToolsOnPanel();
    void parkFollowers();
    engine::Sprite* addSprite(const char* picture, engine::Vec2 position, int z, float scaleX,
                              float scaleY);
    // The strand's picture of a style: the first (shown normally) or the second (flutter).
    static const char* stylePicture(int style, int which);

    // shared by the tool steps
    // p carried into `strand` in the tool's point mode.
    engine::Vec2 intoStrand(const engine::Sprite* strand, engine::Vec2 p,
                            hair::PointMode mode) const;
    engine::Vec2 toWorld(engine::Vec2 p) const;
    void turnTouchedStrands(engine::Vec2 p);
    void applyStyle(engine::Vec2 p, hair::Tool tool, int style);
    void shortenStrand(engine::Sprite* strand, engine::Vec2 cutAt, engine::Vec2 pieceAt,
                       bool trimmer);
    engine::Sprite* makeBubbleOrDrop(engine::SpriteBatch* batch, int& counter, engine::Vec2 at);
    void removeTouching(engine::SpriteBatch* batch, const engine::Rect& area);
    void removeAllBubblesAndDrops();

    // dispatch pieces (HairTouches.cpp)
    void endTool();
    void readyForNextDrag();
    bool tryPanelTap(engine::Vec2 p);
    bool tappable(const engine::Node* node, engine::Vec2 p) const;
    void selectSlot(int slot);
    void selectBottle(int bottle);
    void enterPage(int page, bool forward);
    void pickPageFirst(int page);
    void popCap(int bottle);
    void wobble(engine::Node* node);
    void setSettingsVisible(bool visible);
    void showPage(int page, bool visible);
    void showFace(const char* eyebrows, const char* lips);
    void pullFace(const char* eyebrows, const char* lips);

    // ---- play state
    int frontCount_ = 0;
    int backCount_ = 0;
    int page_ = 1;
    hair::Tool activeTool_ = hair::Tool::None;
    engine::Color3B currentColour_{0, 0, 0};
    bool toolUsed = false;
    bool soundArmed = true;
    bool hintFlag = true;
    int bubbleCounter = 5000;
    int dropCounter = 2000;
    engine::Vec2 touchBegin;
    engine::Vec2 lastProcessed;
    engine::Vec2 touchPoint;
    int trackedTouch = -1;  // the finger the salon follows; others are ignored

    // ---- strands
    engine::Sprite* FrontHair[kMaxStrands] = {};
    engine::Sprite* BackHair[kMaxStrands] = {};
    int isFrontHairStraight[kMaxStrands] = {};
    int isBackHairStraight[kMaxStrands] = {};
    float frontRecorded[kMaxStrands] = {};
    float backRecorded[kMaxStrands] = {};

    // ---- panel
    engine::Sprite* tools[hair::kToolSlotCount] = {};
    engine::Sprite* toolShadows[hair::kToolSlotCount] = {};
    struct BottleSprites {
        engine::Sprite* shadow = nullptr;
        engine::Sprite* glass = nullptr;   // first layer
        engine::Sprite* liquid = nullptr;  // second layer: answers taps
        engine::Sprite* cap = nullptr;
    };
    BottleSprites bottles[hair::kBottleCount];
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* prevArrow = nullptr;

    // ---- the face and the scene's fixed pieces
    engine::Sprite* eyebrows = nullptr;
    engine::Sprite* lips = nullptr;
    engine::SpriteBatch* dropBatch = nullptr;
    engine::SpriteBatch* bubbleBatch = nullptr;
    engine::Sprite* hintHand = nullptr;
    engine::Sprite* brushMarker = nullptr;
    // what follows the finger and is parked when it lifts
    engine::Sprite* shampooHand = nullptr;
    engine::Sprite* towelOnFace = nullptr;
    engine::Sprite* showerInHand = nullptr;
    engine::ParticleSystem* showerWater = nullptr;
    engine::ParticleSystem* dryerAir = nullptr;
    engine::ParticleSystem* oilSparkle = nullptr;
    // scratch lists reused by the clean-ups (no allocation per step)
    std::vector<engine::Node*> scratch;
};
