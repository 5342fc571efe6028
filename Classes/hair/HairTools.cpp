/*
 * Holds the panel's constant tables and the lookups that turn a tool or a page number into an
 * entry of them. Slots and bottles are numbered from 1 while the arrays start at 0, so 0 is free
 * to mean none. A drag goes from the active tool through toolRow to its row, whose member pointer
 * is the step to run. Entering a page goes through firstOfPage instead, which gives a slot or a
 * bottle.
 */
#include "hair/HairTools.h"

#include "hair/HairSalon.h"

namespace hair {

using D = PointMode;

// One row a slot: tool, picture, page, panel position, loop, step, point mode.
// clang-format off
const ToolSlot kToolSlots[kToolSlotCount] = {
    {Tool::Shampoo, "HV_Panel_ShampooBottle.png", 1, {193, 176}, "HV_shampoo rub.mp3",
     &HairSalon::Shampoo_Method, D::Direct},
    {Tool::Towel, "HV_Panel_Towel.png", 1, {397, 99}, "HV_towel.mp3", &HairSalon::Towel_Method,
     D::Direct},
    {Tool::Shower, "HV_Panel_Shower.png", 1, {603, 156}, "HV_shower.mp3",
     &HairSalon::Shower_Method, D::Direct},
    {Tool::HairOil, "HV_Panel_Hairoil.png", 2, {377, 95}, "HV_hair restoration.mp3",
     &HairSalon::HairOilMethod, D::Direct},
    {Tool::Comb, "HV_Panel_Comb.png", 2, {573, 106}, "HV_comb.mp3", &HairSalon::CombMethod,
     D::Direct},
    {Tool::Dryer, "HV_Panel_Dryer.png", 2, {203, 76}, "HV_blower.mp3", &HairSalon::BlowerMethod,
     D::Direct},
    {Tool::Scissors, "HV_Panel_Scissor.png", 3, {200, 125}, "HV_scissor cut.mp3",
     &HairSalon::SccisorMethod, D::World},
    {Tool::Trimmer, "HV_Panel_Trimmer.png", 3, {400, 125}, "HV_hair trimmer.mp3",
     &HairSalon::TrimmerMethod, D::Direct},
    {Tool::Straightener, "HV_Panel_Straightner.png", 4, {407, 130}, "HV_hair straightener.mp3",
     &HairSalon::StraightMethod, D::World},
    {Tool::CurlingIron, "HV_Panel_Curlytool.png", 4, {175, 155},
     "HV_hair design machine sound.mp3", &HairSalon::CurlMethod, D::World},
    {Tool::SoftCurlIron, "HV_Panel_SoftCurly.png", 4, {610, 160},
     "HV_hair design machine sound.mp3", &HairSalon::SoftCurlMethod, D::World},
    {Tool::Razor, "HV_ToolRazor.png", 3, {600, 125}, "HV_razer.mp3", &HairSalon::RazorMethod,
     D::Direct},
};

// clang-format on

const ToolSlot kColorSpray = {Tool::ColorSpray,        nullptr, 0, {}, "HV_spray.mp3",
                              &HairSalon::ColorMethod, D::World};

// shampoo, towel, shower, hair oil, comb, dryer, scissors, trimmer, razor, straightener,
// curling iron, soft-curl iron
const int kToolCreationOrder[kToolSlotCount] = {1, 2, 3, 4, 5, 6, 7, 8, 12, 9, 10, 11};

// Bottle k is entry k - 1. The first five stand on page 5 and the rest on page 6, so bottle 6,
// {255, 0, 0}, opens page 6.
const Bottle kBottles[kBottleCount] = {
    {26, 159, 202}, {6, 68, 185}, {65, 0, 112}, {76, 231, 41}, {255, 240, 205},
    {255, 0, 0},    {251, 81, 0}, {10, 10, 10}, {219, 0, 168}, {204, 253, 76},
};

// The row's place decides the slot: Razor, at index 11, gives 12 although it is on page 3.
int slotOf(Tool tool) {
    for (int i = 0; i < kToolSlotCount; ++i) {
        if (kToolSlots[i].tool == tool)
            return i + 1;
    }
    return 0;
}

const ToolSlot* toolRow(Tool tool) {
    // The spray has no slot, so the search below would give 0 and then null.
    if (tool == Tool::ColorSpray)
        return &kColorSpray;
    const int slot = slotOf(tool);
    // The test keeps slot 0 from reading index -1. The pointer is into a constant table and is
    // never freed.
    return slot ? &kToolSlots[slot - 1] : nullptr;
}

PageEntry firstOfPage(int page) {
    switch (page) {
        case 1:
            return {slotOf(Tool::Shampoo), 0};
        case 2:
            // The first tool need not have the page's lowest slot: the dryer is slot 6, while hair
            // oil on the same page is 4.
            return {slotOf(Tool::Dryer), 0};
        case 3:
            return {slotOf(Tool::Scissors), 0};
        case 4:
            return {slotOf(Tool::CurlingIron), 0};
        case 5:
            return {0, 1};
        case 6:
            return {0, 6};
        default:
            // With both numbers 0, pickPageFirst puts nothing in hand.
            return {0, 0};
    }
}

}  // namespace hair
