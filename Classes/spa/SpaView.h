// The face spa: the princess lies with a towel on her head, her face dotted with dirt,
// pimples, dark circles, a dirty nose and stray eyebrow hairs, and the player works through
// six stages of tools. Masks are painted on and washed off through a window-sized reveal
// texture; coverage is judged on hidden markers; thirteen sub-tasks end in a completion effect.
//
// One scene class, its source split by concern:
//   SpaView.cpp         set-up, panels, stage arrows, the top-left drop-down, the snapshot
//   SpaTouches.cpp      touch dispatch and the painting tools
//   SpaCoverage.cpp     markers, mask completion, sub-tasks, the stage reset
//   SpaPlacedItems.cpp  cucumber slices, eye pads, nose strip
//   SpaPicking.cpp      pimple remover, smoother, plucker, steamer, glow and shiner brushes
// Its pieces: RevealMask (the reveal texture and the brush stamped into it), HiddenPoints (the
// coverage marks), StrokeStamps (where a stroke's stamps fall), SpaTools (the tables) and
// SpaToolTable.cpp (each tool's row, naming its move and release).
#pragma once

#include "engine/render/Types.h"
#include "shared/ActivityLayer.h"
#include "spa/HiddenPoints.h"
#include "spa/RevealMask.h"
#include "spa/SpaTools.h"

namespace engine {
class Menu;
class MenuItemImage;
class Node;
class Scene;
class Sprite;
}  // namespace engine

class SpaView : public ActivityLayer {
public:
    static SpaView* create();
    ~SpaView() override;
    bool init() override;

    void onTouchesBegan(const engine::TouchList& touches) override;
    void onTouchesMoved(const engine::TouchList& touches) override;
    void onTouchesEnded(const engine::TouchList& touches) override;
    void onTouchesCancelled(const engine::TouchList& touches) override;

    // The top-left drop-down.
    void method_setting();
    void play_sound();
    void godressupview();
    void gomakeupscreen();
    void gohairspascreen() {}
    void method_golevelscreen() {}

    // Completion watcher, every frame.
    void method_zoom_in_zoom_out();
    void ResetAllTools();
    void Clear_Texture();
    void RanderTextureSoundTagSet();
    void Check_EyeMarkRemover_Complete();
    void Check_EyeMarkRemover_Complete2();

    // For tests and the runner's trace: read-only views of the play state.
    int getStage() const { return stage; }
    int getCurrentTool() const { return currentTool; }
    bool isSubtaskDone(int n) const { return n >= 0 && n <= spa::kSubtaskCount && subtaskDone[n]; }
    int getRubCounter(int id) const { return rubCounters[id]; }
    const spa::HiddenPointMarks& getHiddenPoints() const { return hiddenPointMarks; }

private:
    SpaView();
    template <class T>
    friend T* engine::createNode();
    friend struct SpaViewProbe;    // the scene's unit tests read its members
    friend struct spa::ToolTable;  // its rows name the tools' moves and releases

    // ---- set-up (SpaView.cpp)
    engine::Sprite* addFacePart(const char* picture, engine::Vec2 position, int zOrder);
    engine::Node* addParticle(const char* file, spa::ParkedPlace place, int zOrder);
    void CreatePanelView();
    void createDropDown();
    void takeSnapshot(engine::Sprite* mask);
    bool handleStageArrows(engine::Vec2 point);
    void changeStage(int step);
    engine::Sprite* tool(spa::PanelTool which) const { return panelTools[static_cast<int>(which)]; }
    // The shadow under a tool at rest, hidden while the tool is in use.
    void hideShadow(spa::PanelTool which);

    // ---- touches and painting (SpaTouches.cpp); each tool's move and release is named in its
    //      row of spa::ToolTable
    const engine::Touch* touchOfSet(const engine::TouchList& touches) const;
    void takeTool(const spa::TouchTarget& target);
    void hopBrush(const spa::TouchTarget& target);
    void hidePanelForTool();
    void giveBackPanel();
    void shutEyes();
    void openEyes();
    void playBrushSound(const char* sound, float interval);
    void moveBubbleBrush();
    void moveShower1();
    void moveSnowOrShower2();
    void moveSpray();
    void stampStroke(const engine::Touch& touch);
    void sendHome(engine::Sprite* sprite, float seconds);
    void putBrushBack(spa::PanelTool brush);
    void putShowerBack(spa::PanelTool shower);
    void putSprayBack();
    bool cucumbersOffTheEyes() const;
    void endTouch(const engine::TouchList& touches);
    void releaseBubbleBrush();
    void releaseShower1();
    void releaseSnowBrush();
    void releaseShower2();
    void releaseSpray();

    // ---- coverage and completion (SpaCoverage.cpp)
    void Arrange_Hidden_Points();
    void InterSect_Hidden_Points(engine::Sprite* brush);
    void InterSect_Hidden_Points2(engine::Sprite* brush, int toolId);
    void Reset_Hidden_Points(int toolId);
    bool Check_Hidden_Points();
    void syncMarkerSprites();
    void Mask_Done();
    void ParticleOnScreen(engine::Vec2 point);
    void setSubtask(int n);
    void resetPlacedItems();

    // ---- placed items (SpaPlacedItems.cpp)
    void takePlacedItem(int id, engine::Vec2 point);
    void moveCucumber();
    void moveEyePad();
    void moveNoseStrip();
    void washCucumbers();
    void releaseCucumber();
    void releaseEyePad();
    void releaseNoseStrip();

    // ---- picking and rubbing (SpaPicking.cpp)
    void takePickingTool(int id);
    void movePimpleRemover();
    void moveSmoother();
    void movePlucker();
    void moveSteamer();
    void moveGlowBrush();
    void moveShinerBrush();
    void poke(engine::Sprite* picker);
    void coolDown(engine::Sprite* picker);
    void putPickerBack(spa::PanelTool picker, const char* picture, float angle,
                       spa::ParkedPlace brushPlace);
    void releasePimpleRemover();
    void releaseSmoother();
    void releasePlucker();
    void releaseSteamer();
    void releaseGlowBrush();
    void releaseShinerBrush();

    static engine::Vec2 windowCentre();
    // Stops a sound the scene started; 0 (none started yet) is left alone.
    static void stopSound(unsigned int id);
    void completeSubtask(int n);
    bool isOverFace(engine::Vec2 point) const;

    // ---- members (the design's names)
    unsigned char subtaskDone[14] = {};
    int dropDownClosed = 1;
    engine::Vec2 touchPoint;
    int touchEndCount = 0;
    engine::Sprite* toolShadows[spa::kToolShadowCount] = {};
    engine::Sprite* body = nullptr;
    engine::Sprite* dummyFace = nullptr;
    engine::Sprite* eyeState = nullptr;
    engine::Sprite* eyelash = nullptr;
    engine::Sprite* towel = nullptr;
    engine::Sprite* leftEye = nullptr;
    engine::Sprite* rightEye = nullptr;
    engine::Sprite* eyeBack = nullptr;
    engine::Sprite* bottomPanel = nullptr;
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* prevButton = nullptr;
    int stage = 1;
    int currentTool = spa::kNoTool;
    engine::Vec2 toolHome;
    engine::Sprite* dotDirt = nullptr;
    engine::Sprite* snowDirt = nullptr;
    engine::Sprite* dotDirt2 = nullptr;
    engine::Sprite* noseDirt = nullptr;
    engine::Sprite* eyeDirt = nullptr;
    int pimpleCount = 0;
    int eyebrowHairCount = 0;
    engine::Sprite* pimpleBases[spa::kMaxPimples] = {};
    engine::Sprite* pimpleHeads[spa::kMaxPimples] = {};
    engine::Sprite* eyebrowHairs[spa::kMaxEyebrowHairs] = {};
    // Set when the plucker takes hair l. Its fading opacity cannot say so: the fall's first
    // step writes 255 back the frame after the hair was marked 254.
    bool eyebrowPlucked[spa::kMaxEyebrowHairs] = {};
    int eyebrowPluckedCount = 0;
    engine::Sprite* bubbleMask = nullptr;
    engine::Sprite* creamSnowMask = nullptr;
    engine::Sprite* sprayMask = nullptr;
    // The reveal texture and the brush stamped into it.
    spa::RevealMask revealMask;
    engine::Sprite* cucumberTargets[2] = {};
    engine::Sprite* cucumbers[2] = {};
    engine::Sprite* eyePadTargets[2] = {};
    engine::Sprite* eyePads[2] = {};
    engine::Sprite* pickBrush = nullptr;
    engine::Sprite* noseStrip = nullptr;
    engine::Sprite* noseHint = nullptr;
    engine::Node* steamParticle = nullptr;
    engine::Node* glowParticle = nullptr;
    engine::Node* shineParticle = nullptr;
    engine::Node* sprayParticle = nullptr;
    engine::Node* showerParticle = nullptr;
    engine::Node* panels[spa::kStageCount] = {};
    engine::Sprite* panelTools[spa::kPanelToolCount] = {};
    unsigned int brushSoundId = 0;
    bool brushSoundGate = false;
    unsigned int machineSoundId = 0;
    bool showerSoundArmed = false;
    unsigned int showerSoundId = 0;
    engine::Sprite* hiddenPointSprites[spa::kMaxHiddenPoints] = {};
    spa::HiddenPointMarks hiddenPointMarks;
    unsigned char toolDone[spa::kToolIdSlots] = {};
    int rubCounters[spa::kRubCounterSlots] = {};
    // The top-left drop-down: the settings button and five menus that slide out of it.
    engine::MenuItemImage* settingButton = nullptr;
    engine::MenuItemImage* soundItem = nullptr;
    engine::Menu* dropDownMenus[5] = {};
    // The finger that took the tool in hand; other fingers neither move nor release it.
    int toolTouchId = -1;
    bool eyesShut = false;  // which picture eyeState shows
    // The touch of the move being handled (its previous point is the stroke's start).
    const engine::Touch* movingTouch = nullptr;
};
