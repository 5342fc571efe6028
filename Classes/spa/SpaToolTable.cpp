// The spa's tool table: the rows name the scene's own steps, so they stand above the scene.
#include "spa/SpaTools.h"
#include "spa/SpaView.h"

namespace spa {

using K = ToolKind;
using P = PanelTool;
using V = SpaView;

// One row a tool: id, stage, panel object, kind, stroke offset, move, release.
// clang-format off
const ToolRow ToolTable::rows[kToolCount] = {
    {kBubbleBrush,    1, P::bubbleBrush,    K::Painting, {-20, 130}, &V::moveBubbleBrush,   &V::releaseBubbleBrush},
    {kShower1,        1, P::shower1,        K::Painting, {-20, 80},  &V::moveShower1,       &V::releaseShower1},
    {kSnowBrush,      2, P::snowBrush,      K::Painting, {-20, 130}, &V::moveSnowOrShower2, &V::releaseSnowBrush},
    {kShower2,        2, P::shower2,        K::Painting, {-20, 80},  &V::moveSnowOrShower2, &V::releaseShower2},
    {kCucumberLeft,   2, P::cucumberIcon0,  K::Placed,   {},         &V::moveCucumber,      &V::releaseCucumber},
    {kCucumberRight,  2, P::cucumberIcon1,  K::Placed,   {},         &V::moveCucumber,      &V::releaseCucumber},
    {kPimpleRemover,  3, P::pimpleRemover,  K::Picking,  {},         &V::movePimpleRemover, &V::releasePimpleRemover},
    {kSmoother,       3, P::smoother,       K::Picking,  {},         &V::moveSmoother,      &V::releaseSmoother},
    {kEyePadLeft,     4, P::eyePadIcon0,    K::Placed,   {},         &V::moveEyePad,        &V::releaseEyePad},
    {kEyePadRight,    4, P::eyePadIcon1,    K::Placed,   {},         &V::moveEyePad,        &V::releaseEyePad},
    {kEyebrowRemover, 4, P::eyebrowRemover, K::Picking,  {},         &V::movePlucker,       &V::releasePlucker},
    {kNoseRemover,    5, P::noseRemover,    K::Placed,   {},         &V::moveNoseStrip,     &V::releaseNoseStrip},
    {kSteamer,        5, P::steamer,        K::Picking,  {},         &V::moveSteamer,       &V::releaseSteamer},
    {kSpray,          5, P::spray,          K::Painting, {-30, 70},  &V::moveSpray,         &V::releaseSpray},
    {kGlowBrush,      6, P::glowBrush,      K::Picking,  {},         &V::moveGlowBrush,     &V::releaseGlowBrush},
    {kShinerBrush,    6, P::shinerBrush,    K::Picking,  {},         &V::moveShinerBrush,   &V::releaseShinerBrush},
};
// clang-format on

}  // namespace spa
