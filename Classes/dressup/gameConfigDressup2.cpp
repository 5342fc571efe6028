/*
 * Answers the dress-up scene's layout questions by forwarding each to one file-wide
 * CategoryLayout, so the getters reflect what Initialize() last loaded.
 */
#include "dressup/gameConfigDressup2.h"

#include "shared/CategoryLayout.h"

namespace {

CategoryLayout layout({gameConfigDressup2::kFile, "MainPanel", "SubPanel", "gameConfigDressup2.cpp",
                       48});

}  // namespace

// DressupView::init() calls this before building nodes, whose count and places come from the
// getters.
void gameConfigDressup2::Initialize() {
    layout.load();
}

// DressupView::addCategories() limits the result to 0 through 20 before indexing its arrays.
int gameConfigDressup2::getTotalObjectOfMainPanel() {
    return layout.mainInt("TotalObject", CategoryLayout::Count::Total);
}

engine::Vec2 gameConfigDressup2::getSubPanelPosition(const char* name) {
    return layout.subPosition(name);
}

engine::Vec2 gameConfigDressup2::getCharacterObjectPosition(const char* name) {
    return layout.characterPosition(name);
}

int gameConfigDressup2::getTotalObjectOfSubPanel(int index) {
    return layout.labelInt(index, "TotalObject", CategoryLayout::Count::Total);
}

// The item sub panel's Reader holds this function's address, so its signature must match.
int gameConfigDressup2::getAtATimeVisibleObjectOfSubPanel(int index) {
    return layout.labelInt(index, "AtATimeVisible", CategoryLayout::Count::PerPage);
}

bool gameConfigDressup2::isNullAvailabel(int index) {
    return layout.labelBool(index, "isNullAvailabel");
}

// The wardrobe passes this point to setPosition() without scaling it.
engine::Vec2 gameConfigDressup2::getBigImagePositionOfSubPanel(int index) {
    return layout.labelPosition(index, "Position");
}

engine::Vec2 gameConfigDressup2::getButtonPositionOfSubPanel(int index) {
    return layout.labelPosition(index, "ButtonPosition");
}
