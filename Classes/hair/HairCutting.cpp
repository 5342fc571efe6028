// Cutting: the scissors, the trimmer and the razor (page 3), and the cut-off pieces that fall.

#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "hair/HairGeometry.h"
#include "hair/HairSalon.h"
#include "shared/ScreenScale.h"

using engine::Vec2;
using namespace hair;

namespace {

// The scissors cut this far above the point they are carried to.
constexpr float kScissorsReach = 100;
// The cutting tools leave strands this short (times POSY) alone; the trimmer takes them away.
constexpr float kShortStrand = 0.2f;
constexpr float kSpeck = 0.04f;
constexpr float kRazorMarkerScale = 5;
constexpr float kPieceSeconds = 0.5f;
constexpr float kPieceFall = 100;

}  // namespace

void HairSalon::shortenStrand(engine::Sprite* strand, Vec2 cutAt, Vec2 pieceAt, bool trimmer) {
    const float m = POSM();
    const float k = cutRatio(strand->getPosition(), cutAt, strand->getContentSize().height);
    if (strand->getScaleY() > kShortStrand * POSY() && strand->getScaleY() > k) {
        // half the cuts show a falling piece, as long as the part cut off
        if (engine::randomInt(2) == 1)
            ParticleGenerator(strand, pieceAt, k);
        strand->setScaleY(k * m);
        return;
    }
    if (!trimmer)
        return;
    // the trimmer takes away what is already short: a speck stays, and a tiny piece falls
    strand->setScale(kSpeck * m);
    ParticleGenerator(strand, pieceAt, k);
}

void HairSalon::SccisorMethod(Vec2 p) {
    // 1. the scissors act under the finger
    const Vec2 w = toWorld(p);
    // 2.-3. every strand whose box holds the point 100 above the blades' is cut there
    for (const StrandGroup& g : strandGroups()) {
        for (int i = 0; i < g.count; ++i) {
            engine::Sprite* strand = g.sprites[i];
            Vec2 local = strand->convertToNodeSpace(w);
            local.y += kScissorsReach;
            if (!inStrandBox(local, strand->getContentSize(), kStrandBoxExtension) ||
                !strand->isVisible())
                continue;
            // The distance is measured from the root, a layer position, to the world point.
            shortenStrand(strand, w, {w.x, w.y + kScissorsReach}, false);
        }
    }
}

void HairSalon::TrimmerMethod(Vec2 p) {
    for (const StrandGroup& g : strandGroups()) {
        for (int i = 0; i < g.count; ++i) {
            engine::Sprite* strand = g.sprites[i];
            if (!strand->isVisible() || !inStrandBox(intoStrand(strand, p, PointMode::Direct),
                                                     strand->getContentSize(), kStrandBoxExtension))
                continue;
            shortenStrand(strand, p, p, true);
        }
    }
}

void HairSalon::RazorMethod(Vec2 p) {
    const float m = POSM();
    // 1. the brush area at the finger
    brushMarker->setPosition(p);
    // 2.-3. whole strands under it disappear and fall
    for (const StrandGroup& g : strandGroups()) {
        for (int i = 0; i < g.count; ++i) {
            engine::Sprite* strand = g.sprites[i];
            bool hit;
            if (strand->getScaleX() >= m) {
                hit =
                    inStrandBox(intoStrand(strand, p, PointMode::Direct), strand->getContentSize(),
                                kStrandBoxExtension, kStrandBoxExtension) &&
                    strand->isVisible();
            } else {
                // a strand narrowed by the trimmer: caught by a wider brush around its root
                brushMarker->setScale(kRazorMarkerScale * m);
                brushMarker->setPosition(p);
                hit = brushMarker->getBoundingBox().containsPoint(strand->getPosition()) &&
                      strand->isVisible();
            }
            if (!hit)
                continue;
            const float k = cutRatio(strand->getPosition(), p, strand->getContentSize().height);
            strand->setVisible(false);
            ParticleGenerator(strand, p, k);
        }
    }
}

void HairSalon::ParticleGenerator(engine::Sprite* strand, Vec2 q, float k) {
    const float m = POSM();
    // 1. the strand's current picture, upright at the cut point
    engine::Sprite* piece = engine::Sprite::createWithTexture(strand->getTexture());
    piece->setPosition(q);
    piece->setRotation(0);
    // 2. as wide as the strand, as long as what is cut off (mirrored when the cut lies beyond
    // the tip)
    piece->setScaleX(strand->getScaleX());
    piece->setScaleY(strand->getScaleY() - k * m);
    // 3. in the strand's colour, at its drawing order
    piece->setColor(strand->getColor());
    addChild(piece, strand->getLocalZOrder());
    // 4. it falls, turns and fades, and is removed
    piece->runAction(engine::FadeOut::create(kPieceSeconds));
    piece->runAction(engine::MoveTo::create(kPieceSeconds, {q.x, q.y - POSY() * kPieceFall}));
    piece->runAction(
        engine::RotateTo::create(kPieceSeconds, static_cast<float>(engine::randomInt(360))));
    piece->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kPieceSeconds),
         engine::CallFuncN::create([this](engine::Node* node) { RemoveChildSeq(node); })}));
}
