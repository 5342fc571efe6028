// Styling and colour: the straightener, the curling iron and the soft-curl iron (page 4), and
// the colour spray of the ten bottles (pages 5 and 6).
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "hair/HairGeometry.h"
#include "hair/HairSalon.h"
#include "shared/ScreenScale.h"

using engine::Vec2;
using namespace hair;

namespace {

constexpr const char* kSparkPicture = "HV_HairParticleImage.png";
constexpr float kSparkSeconds = 0.15f;

}  // namespace

// Replaces the look of each visible, live strand whose extended box holds p; styles don't blend.
// With the straightener, a touched strand of style 2 gets the first picture of style 1 and its
// entry becomes 1.
void HairSalon::applyStyle(Vec2 p, Tool tool, int style) {
    // The tool must have a row, since the result is used without a null check; Tool::None has
    // none.
    const PointMode mode = toolRow(tool)->mode;
    const char* picture = stylePicture(style, 0);
    for (const StrandGroup& g : strandGroups()) {
        for (int i = 0; i < g.count; ++i) {
            engine::Sprite* strand = g.sprites[i];
            if (!strand->isVisible() || !isLive(strand->getScaleX(), POSM()) ||
                !inStrandBox(intoStrand(strand, p, mode), strand->getContentSize(),
                             kStrandBoxExtension))
                continue;
            strand->setTexture(picture);
            // The group is a temporary view, but its pointers lead to the salon's own arrays, so
            // the new style lasts and the dryer's flutter can pick matching pictures.
            g.styles[i] = style;
        }
    }
}

void HairSalon::StraightMethod(Vec2 p) {
    applyStyle(p, Tool::Straightener, 1);
}

void HairSalon::CurlMethod(Vec2 p) {
    applyStyle(p, Tool::CurlingIron, 2);
}

void HairSalon::SoftCurlMethod(Vec2 p) {
    applyStyle(p, Tool::SoftCurlIron, 3);
}

void HairSalon::ColorMethod(Vec2 p) {
    // 1. the spray acts under the finger
    const Vec2 w = toWorld(p);
    // 2. every strand it reaches takes the colour, with a spark one above it
    for (const StrandGroup& g : strandGroups()) {
        for (int i = 0; i < g.count; ++i) {
            engine::Sprite* strand = g.sprites[i];
            if (!strand->isVisible() || !isLive(strand->getScaleX(), POSM()) ||
                !inStrandBox(strand->convertToNodeSpace(w), strand->getContentSize(),
                             kStrandBoxExtension))
                continue;
            // Only the tint changes; picture and style entry stay, so colouring keeps a curl.
            strand->setColor(currentColour_);
            engine::Sprite* spark = engine::Sprite::create(kSparkPicture);
            spark->setPosition(w);
            spark->setScale(POSM());
            spark->setColor(strand->getColor());
            addChild(spark, strand->getLocalZOrder() + 1);
            spark->runAction(engine::FadeOut::create(kSparkSeconds));
            // Runs alongside the fade and waits the same 0.15 s, because FadeOut only makes the
            // spark transparent and leaves it in the layer. Each step adds one spark per reached
            // strand, so without this removal they would pile up.
            spark->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kSparkSeconds),
                 engine::CallFuncN::create([this](engine::Node* node) { RemoveChildSeq(node); })}));
        }
    }
}
