/*
 * Answers the make-up table's layout questions by handing each one, with its section and key, to a
 * single CategoryLayout. Initialize fills that object, so it has to run before a getter can return
 * the file's values.
 */
#include "makeup/gameConfigMakeup.h"

#include "shared/CategoryLayout.h"

namespace {

CategoryLayout layout({gameConfigMakeup::kFile, "MainLabel", "SubLabel", "gameConfigMakeup.cpp",
                       49});

}  // namespace

void gameConfigMakeup::Initialize() {
    layout.load();
}

// MakeUpView::init holds this count within 0 to 50 before using it to index its arrays.
int gameConfigMakeup::getTotalObjectOfMainPanel() {
    return layout.mainInt("TotalObject", CategoryLayout::Count::Total);
}

int gameConfigMakeup::getAtATimeVisibleObjectOfMainPanel() {
    return layout.mainInt("AtATimeVisible", CategoryLayout::Count::PerPage);
}

engine::Vec2 gameConfigMakeup::getMainPanelPosition(const char* name) {
    return layout.mainPosition(name);
}

engine::Vec2 gameConfigMakeup::getSubPanelPosition(const char* name) {
    return layout.subPosition(name);
}

engine::Vec2 gameConfigMakeup::getCharacterObjectPosition(const char* name) {
    return layout.characterPosition(name);
}

int gameConfigMakeup::getTotalObjectOfSubPanel(int index) {
    return layout.labelInt(index, "TotalObject", CategoryLayout::Count::Total);
}

int gameConfigMakeup::getAtATimeVisibleObjectOfSubPanel(int index) {
    return layout.labelInt(index, "AtATimeVisible", CategoryLayout::Count::PerPage);
}

bool gameConfigMakeup::isNullAvailabel(int index) {
    return layout.labelBool(index, "isNullAvailabel");
}

// The index counts from 0 while the picture names count from 1: category 0 is placed by index 0
// but drawn from MV_BigImage_1.
engine::Vec2 gameConfigMakeup::getBigImagePositionOfSubPanel(int index) {
    return layout.labelPosition(index, "Position");
}
