// The spa's tables: the tools and their ids, the panel each stage shows, the order in which a
// touch tests them, and the far-off places where retired objects are parked.
#pragma once

#include "engine/base/Geometry.h"

class SpaView;

namespace engine {
class Node;
}

namespace spa {

// The value of SpaView::currentTool; 0 is an empty hand.
enum ToolId : int {
    kNoTool = 0,
    kBubbleBrush = 1,
    kShower1 = 2,
    kSnowBrush = 3,
    kShower2 = 4,
    kCucumberLeft = 5,
    kCucumberRight = 6,
    kPimpleRemover = 7,
    kSmoother = 8,
    kEyePadLeft = 9,
    kEyePadRight = 10,
    kEyebrowRemover = 11,
    kNoseRemover = 12,
    kSteamer = 13,
    kSpray = 14,
    kGlowBrush = 15,
    kShinerBrush = 16,
};
constexpr int kToolIdSlots = 40;  // SpaView::toolDone
constexpr int kRubCounterSlots = 50;

// Every object of the six tool panels, in panel order.
enum class PanelTool : int {
    bubbleStand,
    bubbleBrush,
    shower1,
    snowStand,
    snowBrush,
    cucumberPlate,
    cucumberIcon0,
    cucumberIcon1,
    shower2,
    pimpleRemover,
    smootherBottle,
    smoother,
    eyePadPlate,
    eyePadIcon0,
    eyePadIcon1,
    eyebrowRemover,
    noseRemover,
    steamer,
    spray,
    glowBottle,
    glowBrush,
    shinerBottle,
    shinerBrush,
    count
};
constexpr int kPanelToolCount = static_cast<int>(PanelTool::count);
constexpr int kStageCount = 6;
constexpr int kToolShadowCount = 10;

struct PanelToolRow {
    PanelTool tool;
    int stage;
    const char* picture;
    engine::Vec2 position;  // design units in the panel
    bool shadow;
    engine::Vec2 anchor = {0.5f, 0.5f};
    bool shrunk = false;  // scale 0: never seen, never hit
};

// The ten shadows belong to the rows with `shadow`, in this order.
constexpr PanelToolRow kPanelTools[kPanelToolCount] = {
    {PanelTool::bubbleStand, 1, "SV_Panel_BubbleStand.png", {214, 128}, true},
    {PanelTool::bubbleBrush, 1, "SV_Panel_BubbleBrush.png", {261, 161}, false},
    {PanelTool::shower1, 1, "SV_Panel_Shower_Use.png", {570, 131}, false, {0.5f, 0.9f}},
    {PanelTool::snowStand, 2, "SV_Panel_SnowMaskStand.png", {181.44f, 130}, true},
    {PanelTool::snowBrush, 2, "SV_Panel_SnowMaskBrush.png", {252, 147}, false},
    {PanelTool::cucumberPlate, 2, "SV_Panel_SnowMaskCucumberPlate.png", {439, 82}, false},
    {PanelTool::cucumberIcon0, 2, "SV_Panel_SnowMaskCucumber.png", {400, 86}, false},
    {PanelTool::cucumberIcon1, 2, "SV_Panel_SnowMaskCucumber.png", {482, 86}, false},
    {PanelTool::shower2, 2, "SV_Panel_Shower_Use.png", {604, 131}, false, {0.3f, 0.9f}},
    {PanelTool::pimpleRemover, 3, "SV_Panel_PimpleRemover_Use.png", {235, 85}, true},
    {PanelTool::smootherBottle,
     3,
     "SV_PimpleSmootherBottle.png",
     {600, 148},
     false,
     {0.5f, 0.5f},
     true},
    {PanelTool::smoother, 3, "SV_PimpleSmoother_Use.png", {551, 80}, true},
    {PanelTool::eyePadPlate, 4, "SV_Panel_SnowMaskCucumberPlate.png", {242, 77}, false},
    // The two pads rest 55 points apart, closer than a pad a finger can grab is wide: each
    // hangs outward from its place, so their boxes (the hit areas) never overlap.
    {PanelTool::eyePadIcon0, 4, "SV_Panel_EyeMarkRemover_L.png", {210, 90}, false, {0.9f, 0.5f}},
    {PanelTool::eyePadIcon1, 4, "SV_Panel_EyeMarkRemover_R.png", {265, 69}, false, {0.1f, 0.5f}},
    {PanelTool::eyebrowRemover, 4, "SV_Panel_EyebrowRemover_Use.png", {552, 91}, true},
    {PanelTool::noseRemover, 5, "SV_Panel_NoseMaskRemover.png", {184, 88}, true},
    {PanelTool::steamer, 5, "SV_Panel_Steamer.png", {384, 170}, true},
    {PanelTool::spray, 5, "SV_Panel_Spray.png", {605, 157}, true},
    {PanelTool::glowBottle, 6, "SV_Panel_GlowBottle.png", {150, 152}, true},
    {PanelTool::glowBrush, 6, "SV_Panel_GlowBrush.png", {260, 90}, false},
    {PanelTool::shinerBottle, 6, "SV_Panel_ShinerBottle.png", {458, 98}, true},
    {PanelTool::shinerBrush, 6, "SV_Panel_ShinerBrush.png", {580, 90}, false},
};

// The place in SpaView::toolShadows of `tool`'s shadow (the rows with `shadow` counted in
// panel order); -1 for a tool with none.
constexpr int shadowIndex(PanelTool tool) {
    int index = 0;
    for (const PanelToolRow& row : kPanelTools) {
        if (row.tool == tool)
            return row.shadow && index < kToolShadowCount ? index : -1;
        if (row.shadow)
            ++index;
    }
    return -1;
}

// What a touch that begins on a panel object does.
enum class TouchKind {
    Hop,   // a stand or bottle: its brush hops, no tool is taken
    Take,  // the tool `id` is taken
};

struct TouchTarget {
    PanelTool object;
    TouchKind kind;
    int id;            // the tool taken (Take)
    PanelTool brush;   // the brush that hops (Hop)
    bool mustBeShown;  // the object must also be visible
};

// Per stage, the objects a beginning touch tests, in order; the first hit acts.
constexpr int kMaxStageTargets = 5;
struct StageTargets {
    int count;
    TouchTarget targets[kMaxStageTargets];
};

constexpr StageTargets kStageTargets[kStageCount] = {
    {3,
     {{PanelTool::bubbleStand, TouchKind::Hop, kNoTool, PanelTool::bubbleBrush, false},
      {PanelTool::bubbleBrush, TouchKind::Take, kBubbleBrush, PanelTool::count, false},
      {PanelTool::shower1, TouchKind::Take, kShower1, PanelTool::count, false}}},
    {5,
     {{PanelTool::snowStand, TouchKind::Hop, kNoTool, PanelTool::snowBrush, false},
      {PanelTool::snowBrush, TouchKind::Take, kSnowBrush, PanelTool::count, false},
      {PanelTool::shower2, TouchKind::Take, kShower2, PanelTool::count, false},
      {PanelTool::cucumberIcon0, TouchKind::Take, kCucumberLeft, PanelTool::count, true},
      {PanelTool::cucumberIcon1, TouchKind::Take, kCucumberRight, PanelTool::count, true}}},
    {3,
     {{PanelTool::smootherBottle, TouchKind::Hop, kNoTool, PanelTool::smoother, false},
      {PanelTool::pimpleRemover, TouchKind::Take, kPimpleRemover, PanelTool::count, false},
      {PanelTool::smoother, TouchKind::Take, kSmoother, PanelTool::count, false}}},
    {3,
     {{PanelTool::eyePadIcon0, TouchKind::Take, kEyePadLeft, PanelTool::count, true},
      {PanelTool::eyePadIcon1, TouchKind::Take, kEyePadRight, PanelTool::count, true},
      {PanelTool::eyebrowRemover, TouchKind::Take, kEyebrowRemover, PanelTool::count, true}}},
    {3,
     {{PanelTool::noseRemover, TouchKind::Take, kNoseRemover, PanelTool::count, true},
      {PanelTool::steamer, TouchKind::Take, kSteamer, PanelTool::count, true},
      {PanelTool::spray, TouchKind::Take, kSpray, PanelTool::count, false}}},
    {4,
     {{PanelTool::glowBottle, TouchKind::Hop, kNoTool, PanelTool::glowBrush, false},
      {PanelTool::shinerBottle, TouchKind::Hop, kNoTool, PanelTool::shinerBrush, false},
      {PanelTool::glowBrush, TouchKind::Take, kGlowBrush, PanelTool::count, false},
      {PanelTool::shinerBrush, TouchKind::Take, kShinerBrush, PanelTool::count, false}}},
};

// What a tool in hand does, which decides how it is taken.
enum class ToolKind {
    Painting,  // stamps the reveal mask: the bubble and snow brushes, the showers, the spray
    Placed,    // laid on a target: the cucumber slices, the eye pads, the nose strip
    Picking,   // picks or rubs: pimple remover, smoother, plucker, steamer, glow and shiner brush
};

using ToolStep = void (SpaView::*)();

// One row a tool id: where it lives, what it is, and the scene's steps for it.
struct ToolRow {
    ToolId id;
    int stage;         // its moves are handled in this stage only
    PanelTool object;  // the panel object taken
    ToolKind kind;
    engine::Vec2 strokeOffset;  // a painting tool's stamps from the finger, design points
    ToolStep move;              // each move of the finger holding it
    ToolStep release;           // the finger lifted (or the touch cancelled) while it is in hand
};

constexpr int kToolCount = 16;

// The rows of tools 1 to 16, in id order (SpaToolTable.cpp). The steps are the scene's own,
// private ones, so the table is its friend.
struct ToolTable {
    static const ToolRow rows[kToolCount];
};

// The row of tool `id`; null for an empty hand and for ids outside the table.
const ToolRow* toolRow(int id);
inline bool isPaintingTool(int id) {
    const ToolRow* row = toolRow(id);
    return row && row->kind == ToolKind::Painting;
}

// Far outside the window. Retired objects go here instead of being removed; `scaled` places
// are multiplied by POSX and POSY, raw ones are not.
struct ParkedPlace {
    engine::Vec2 point;
    bool scaled;
};
namespace parked {
constexpr ParkedPlace stampBrushAtStart{{100000, 100000}, false};
constexpr ParkedPlace stampBrush{{64654, 456564}, false};
constexpr ParkedPlace particleAtStart{{5855565, 155558}, true};  // and the steam on release
constexpr ParkedPlace showerParticle{{645564, 45564}, false};
constexpr ParkedPlace sprayParticle{{123456, 123456}, false};
constexpr ParkedPlace rubParticle{{65464, 64654}, false};  // glow and shine
constexpr ParkedPlace leftItemAtStart{{30564652, 561}, true};
constexpr ParkedPlace rightItemAtStart{{32161502, 561}, true};
constexpr ParkedPlace itemAtReset{{54564, 6569565}, false};
constexpr ParkedPlace itemWashed{{54564, 564564}, false};  // and the pads once done
constexpr ParkedPlace itemReturned{{64564564, 64654}, false};
constexpr ParkedPlace pickBrushAtStart{{456585, 561}, true};
constexpr ParkedPlace pickBrush{{45654, 456456}, false};  // stage reset and the plucker
constexpr ParkedPlace pickBrushPimples{{4564564, 4564564}, false};
constexpr ParkedPlace noseStripAtStart{{34454592, 491}, true};
constexpr ParkedPlace noseStripUsed{{564564, 564564}, false};
constexpr ParkedPlace noseStripReturned{{54654564, 645564}, false};
constexpr ParkedPlace revealTexture{{654564, 564564}, false};
constexpr float dotDirtX = 65465;
constexpr ParkedPlace dotDirt2{{654564, 564654}, false};
constexpr ParkedPlace noseDirt{{565646, 6464}, false};
constexpr ParkedPlace eyeDirt{{6464, 56456}, false};
constexpr ParkedPlace pimple{{4654564, 64654}, false};
constexpr ParkedPlace eyebrowHair{{654564, 564564}, false};
}  // namespace parked

// Puts `node` at its parked place.
void park(engine::Node* node, ParkedPlace place);

// The spa's draw order: the z of each layer of the scene, lowest first (equal z draw in the
// order they were added). The frame's layers are the activity layer's: the background at 0, the
// level menu at 1000, the settings panel at 5000.
namespace z {
enum Layer : int {
    stampBrush = -1,  // the brush stamped into the reveal mask, under the background: unseen
    face = 3,         // the princess, her dirt, the masks, and the reveal texture over them
    overFace = 4,     // the towel, eyelashes and eye state; the nose dirt while the spray's
                      // snapshot leaves it out
    showerWater = 5,
    props = 6,       // the tray, the placed items' targets, the picking brush, the nose outline,
                     // the steam, glow and shine
    placedItem = 7,  // a slice or pad lying on its target
    panels = 8,      // the six tool panels
    itemInHand = 9,  // slices, pads and the nose strip while off their targets
    stageArrows = 12,
    markers = 20,    // the coverage markers (never seen) and the spray's mist
    sparkle = 50,    // a finished sub-task
    dropDown = 200,  // the drop-down's five menus, under its settings button
    settingButton = 250,
    completionEffect = 5000,
};
// Inside a tool panel: the tools at rest, the one in hand above them, a shadow under its tool.
enum PanelLayer : int {
    toolShadow = -1,  // a child of its tool
    toolAtRest = 5,
    toolInHand = 8,
};
}  // namespace z

// A tool let go of, or done, flies back to its place on the panel in this time.
constexpr float kHomeSeconds = 0.3f;

// Fixed slots of the scene.
constexpr int kMaxPimples = 10;
constexpr int kMaxEyebrowHairs = 29;
constexpr int kSubtaskCount = 13;

// Where the placed items snap (design units).
constexpr engine::Vec2 kCucumberTargets[2] = {{285.29f, 570}, {475.9f, 570}};
constexpr engine::Vec2 kEyePadTargets[2] = {{285.29f, 510}, {483.9f, 510}};

}  // namespace spa
