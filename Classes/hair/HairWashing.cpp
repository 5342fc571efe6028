// Washing and drying: shampoo, towel and shower (page 1), hair oil, comb and dryer (page 2).
#include "engine/action/Actions.h"
#include "engine/base/Random.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "hair/HairGeometry.h"
#include "hair/HairSalon.h"
#include "shared/ScreenScale.h"

using engine::Vec2;
using namespace hair;

namespace {

constexpr float kShampooReach = 200;  // the hand, and the bubbles, this far above the finger
constexpr float kShampooMaxX = 900;
constexpr float kBubbleBig = 0.9f;
constexpr float kBubbleSmall = 0.7f;
constexpr float kShowerMarkerScale = 4;

// The bubbles' and drops' random timings and heights, from the engine's one random source.
float unitRandom() {
    return engine::randomUnit();
}

}  // namespace

Vec2 HairSalon::toWorld(Vec2 p) const {
    return convertToWorldSpace(p);
}

Vec2 HairSalon::intoStrand(const engine::Sprite* strand, Vec2 p, PointMode mode) const {
    return strand->convertToNodeSpace(mode == PointMode::World ? toWorld(p) : p);
}

engine::Sprite* HairSalon::makeBubbleOrDrop(engine::SpriteBatch* batch, int& counter, Vec2 at) {
    engine::Sprite* sprite = engine::Sprite::createWithTexture(batch->getTexture());
    sprite->setPosition(at);
    sprite->setScale(0);
    batch->addChild(sprite, 0, counter);
    ++counter;
    return sprite;
}

void HairSalon::removeTouching(engine::SpriteBatch* batch, const engine::Rect& area) {
    // The batch's own children, not every tag ever issued: the same bubbles go, at a cost
    // bounded by what is on screen.
    scratch.clear();
    for (engine::Node* child : batch->getChildren()) {
        if (child->getBoundingBox().intersectsRect(area))
            scratch.push_back(child);
    }
    for (engine::Node* child : scratch) batch->removeChild(child, true);
    scratch.clear();
}

void HairSalon::Shampoo_Method(Vec2 p) {
    // 1. the hand squeezes the bottle 200 above the finger
    shampooHand->setPosition(p.x, p.y + kShampooReach);
    // 2.-3. one bubble at the first front strand whose scalp or length lies under the hand
    for (int i = 0; i < frontCount_; ++i) {
        engine::Sprite* strand = FrontHair[i];
        Vec2 local = intoStrand(strand, p, PointMode::Direct);
        local.y += kShampooReach;
        if (!inStrandBox(local, strand->getContentSize(), kShampooReach))
            continue;
        if (p.x < POSX() * kShampooMaxX) {
            engine::Sprite* bubble =
                makeBubbleOrDrop(bubbleBatch, bubbleCounter, {p.x, p.y + kShampooReach});
            const float r1 = unitRandom(), r2 = unitRandom();
            bubble->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::ScaleTo::create(0.3f + 0.3f * r1, kBubbleBig * POSM()),
                 engine::ScaleTo::create(0.3f + 0.3f * r2, kBubbleSmall * POSM())})));
        }
        return;
    }
}

void HairSalon::turnTouchedStrands(Vec2 p) {
    const float a = dragAngle(touchBegin, p);
    const std::array<StrandGroup, 2> groups = strandGroups();
    // Every turned strand refreshes all recorded rotations. After the first one they all equal
    // the strands' rotations, so the refresh runs once then and once at the end: the same
    // result without walking every strand for each strand turned.
    bool recordedNow = false;
    for (const StrandGroup& g : groups) {
        for (int i = 0; i < g.count; ++i) {
            engine::Sprite* strand = g.sprites[i];
            if (!strand->isVisible() || !isLive(strand->getScaleX(), POSM()))
                continue;
            if (!inStrandBox(intoStrand(strand, p, PointMode::Direct), strand->getContentSize(),
                             kStrandBoxExtension))
                continue;
            const float recorded = recordedNow ? strand->getRotation() : g.recorded[i];
            strand->setRotation(combedRotation(strand->getRotation(), recorded, a));
            if (!recordedNow) {
                SetPreviousRotation();
                recordedNow = true;
            }
        }
    }
    if (recordedNow)
        SetPreviousRotation();
}

void HairSalon::Towel_Method(Vec2 p) {
    // 1. the towel rubs at the finger
    towelOnFace->setPosition(p);
    // 2. the strands it touches are combed into the drag's direction
    turnTouchedStrands(p);
    // 3. it dries away the bubbles and drops under it
    const engine::Rect towel = towelOnFace->getBoundingBox();
    removeTouching(bubbleBatch, towel);
    removeTouching(dropBatch, towel);
}

void HairSalon::Shower_Method(Vec2 p) {
    const float m = POSM();
    // 1.-3. the shower in hand, its spray area and its water follow the finger
    showerInHand->setPosition(p);
    brushMarker->setPosition(p.x - POSY() * 120, p.y + POSY() * 11);
    brushMarker->setScale(kShowerMarkerScale * m);
    showerWater->setPosition(p.x - POSY() * 70, p.y + POSY() * 110);
    // 4. it rinses the bubbles away
    const engine::Rect spray = brushMarker->getBoundingBox();
    removeTouching(bubbleBatch, spray);
    // 5.-6. wet strands hang straight down; some shed a drop
    for (int group = 0; group < 2; ++group) {
        const bool front = group == 0;
        engine::Sprite** sprites = front ? FrontHair : BackHair;
        const int count = front ? frontCount_ : backCount_;
        for (int i = 0; i < count; ++i) {
            engine::Sprite* strand = sprites[i];
            if (!strand->getBoundingBox().intersectsRect(spray) || !strand->isVisible() ||
                !isLive(strand->getScaleX(), m) || strand->getRotation() == 180.0f)
                continue;
            strand->setRotation(180);
            if (engine::randomInt(3) != 1)
                continue;
            const Vec2 root = strand->getPosition();
            const float h = strand->getContentSize().height;
            engine::Sprite* drop = makeBubbleOrDrop(dropBatch, dropCounter,
                                                    {root.x, root.y - unitRandom() * h * POSY()});
            const float r1 = unitRandom(), r2 = unitRandom(), r3 = unitRandom();
            const float t1 = 0.3f + 0.3f * r1, t2 = 0.3f + 0.3f * r3;
            engine::Sequence* swell = engine::Sequence::create(
                {engine::ScaleTo::create(t1, 0.9f * m), engine::ScaleTo::create(t2, r2 * m)});
            if (!front) {
                drop->runAction(swell);
                continue;
            }
            const float r4 = unitRandom(), r5 = unitRandom();
            drop->runAction(engine::RepeatForever::create(swell));
            drop->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::MoveBy::create(t1 + t2, {0, -(2 + 3 * r4)}),
                 engine::Place::create({root.x, root.y - r5 * h * POSY()})})));
        }
    }
    // 7. remember each strand's rotation for the next step
    SetPreviousRotation();
}

void HairSalon::HairOilMethod(Vec2 p) {
    const float m = POSM();
    // 1. the sparkle and the brush area at the finger
    oilSparkle->setPosition(p);
    brushMarker->setPosition(p);
    const engine::Rect brush = brushMarker->getBoundingBox();
    // 2.-3. short strands under it grow a tenth of their length and get their width back;
    // back strands' box stops at their tip
    for (int group = 0; group < 2; ++group) {
        const bool front = group == 0;
        engine::Sprite** sprites = front ? FrontHair : BackHair;
        const int count = front ? frontCount_ : backCount_;
        const float extension = front ? kStrandBoxExtension : 0.0f;
        for (int i = 0; i < count; ++i) {
            engine::Sprite* strand = sprites[i];
            const bool hit = inStrandBox(intoStrand(strand, p, PointMode::Direct),
                                         strand->getContentSize(), extension) ||
                             brush.containsPoint(strand->getPosition());
            if (!hit || strand->getScaleY() >= m)
                continue;
            strand->setScaleX(POSX());
            strand->setScaleY(strand->getScaleY() + 0.1f * m);
            strand->setVisible(true);
        }
    }
}

void HairSalon::CombMethod(Vec2 p) {
    // 1. the brush area at the finger; 2. the strands it touches follow the stroke
    brushMarker->setPosition(p);
    turnTouchedStrands(p);
}

float HairSalon::changingAngleAccordingToCoordinateSystem(Vec2, Vec2, float angle) {
    return angle + 270;
}

void HairSalon::BlowerMethod(Vec2 p) {
    const float m = POSM();
    // 2. live front strands turn away from the dryer
    for (int i = 0; i < frontCount_; ++i) {
        engine::Sprite* strand = FrontHair[i];
        if (strand->isVisible() && isLive(strand->getScaleX(), m))
            strand->setRotation(dryerRotation(strand->getPosition(), p));
    }
    // 3. nearer front strands are drawn over farther ones
    for (int i = 0; i < frontCount_; ++i) {
        if (const std::optional<int> z = dryerZOrder(FrontHair[i]->getPosition(), p))
            FrontHair[i]->setLocalZOrder(*z);
    }
    // 4. back strands turn too, and keep their order
    for (int i = 0; i < backCount_; ++i) {
        engine::Sprite* strand = BackHair[i];
        if (strand->isVisible() && isLive(strand->getScaleX(), m))
            strand->setRotation(dryerRotation(strand->getPosition(), p));
    }
}

void HairSalon::startDryerFlutter() {
    const float m = POSM();
    const std::array<StrandGroup, 2> groups = strandGroups();
    for (const StrandGroup& g : groups) {
        for (int i = 0; i < g.count; ++i) {
            if (!isLive(g.sprites[i]->getScaleX(), m))
                continue;
            std::vector<std::string> frames;
            if (const char* first = stylePicture(g.styles[i], 0))
                frames = {first, stylePicture(g.styles[i], 1)};
            const float delay = 0.05f + 0.15f * unitRandom();
            g.sprites[i]->runAction(engine::RepeatForever::create(
                engine::Animate::create(engine::Animation::create(frames, delay))));
        }
    }
}
