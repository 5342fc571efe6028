// The hair salon's panel as tables: the twelve tool slots, the colour spray and the ten colour
// bottles, the parked positions, and the pages. Each fixed number of the panel is written here
// once; the set-up, the tool reset and the touch dispatch read it.
#pragma once

#include "engine/base/Geometry.h"

class HairSalon;

namespace hair {

// The tool a drag works with; at most one is active.
enum class Tool {
    None,
    Shampoo,
    Towel,
    Shower,
    HairOil,
    Comb,
    Dryer,
    Scissors,
    Trimmer,
    Straightener,
    CurlingIron,
    SoftCurlIron,
    Razor,
    ColorSpray,
};

// How a tool carries the touch point (layer coordinates) into a strand. Direct: the point goes
// to the strand's world-to-local conversion unchanged, so the tool acts below the finger on
// the squeezed layer. World: the point is first carried from the layer into the world, so the
// tool acts under the finger.
enum class PointMode { Direct, World };

using ToolStep = void (HairSalon::*)(engine::Vec2);

struct ToolSlot {
    Tool tool;
    const char* picture;
    int page;
    engine::Vec2 panelPosition;  // design units
    const char* sound;           // loops while the finger drags the tool
    ToolStep step;
    PointMode mode;
};

constexpr int kToolSlotCount = 12;
constexpr int kBottleCount = 10;
constexpr int kBottlesPerPage = 5;
constexpr int kPageCount = 6;
constexpr int kFirstBottlePage = 5;

// Slots 1 to 12, in slot order (the order in which a tap is tested).
extern const ToolSlot kToolSlots[kToolSlotCount];
// The colour spray: the tool of every bottle.
extern const ToolSlot kColorSpray;
// The order in which set-up creates the tool sprites (slot numbers from 1).
extern const int kToolCreationOrder[kToolSlotCount];

// The slot (from 1) of a tool, or 0 for the colour spray and none.
int slotOf(Tool tool);
// The row of the active tool (a slot or the colour spray), or null for none.
const ToolSlot* toolRow(Tool tool);

struct Bottle {
    unsigned char r, g, b;
};
extern const Bottle kBottles[kBottleCount];

// The tool chosen when a page is entered: a slot (1 to 12) or, for pages 5 and 6, a bottle.
struct PageEntry {
    int slot;    // 0 on the bottle pages
    int bottle;  // 0 on the tool pages
};
PageEntry firstOfPage(int page);
// The page a bottle stands on (5 or 6).
inline int bottlePage(int bottle) {
    return bottle <= kBottlesPerPage ? kFirstBottlePage : kFirstBottlePage + 1;
}

// Objects that come and go are parked far outside the window, at these raw pixels.
namespace parked {
constexpr engine::Vec2 kShampooHand{645564, 564564};
constexpr engine::Vec2 kTowel{64445564, 5645464};
constexpr engine::Vec2 kShowerInHand{4545, 564564};
constexpr engine::Vec2 kShowerWater{545, 5645464};
constexpr engine::Vec2 kDryerAir{4545, 564564};
constexpr engine::Vec2 kOilSparkle{4545, 564564};
constexpr engine::Vec2 kHintHand{4545654, 564654};
constexpr engine::Vec2 kBrushMarker{454564, 5454};
// Off-screen strands (a root below x 100).
constexpr engine::Vec2 kStrand{10000, 100000};
}  // namespace parked

}  // namespace hair
