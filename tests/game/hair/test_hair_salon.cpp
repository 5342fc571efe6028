// The hair salon's scene: its layout file read at set-up, the touch rules of the panel, and
// the tools' effects on strands that a trace alone would not show.
#include <cstdio>
#include <filesystem>
#include <string>

#include "../test_frame_fixture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "hair/HairGeometry.h"
#include "hair/HairSalon.h"
#include "hair/HairSalonViewConfig.h"
#include "shared/GameState.h"
#include "shared/ScreenScale.h"

namespace {

using engine::Vec2;
using hair::Tool;

engine::Director& director() {
    return engine::Director::getInstance();
}

// A group of `count` strands rooted along a line, for layouts written by the tests.
std::string strandGroup(const char* name, int count, float x0, float y, float dx = 2) {
    std::string xs, ys;
    for (int i = 0; i < count; ++i) {
        char x[32], yv[32];
        std::snprintf(x, sizeof x, "%.1f", x0 + dx * (i % 150));
        std::snprintf(yv, sizeof yv, "%.1f", y);
        xs += "<key>" + std::to_string(i) + "</key><real>" + x + "</real>";
        ys += "<key>" + std::to_string(i) + "</key><real>" + yv + "</real>";
    }
    return std::string("<key>") + name + "</key><dict><key>PosX</key><dict>" + xs +
           "</dict><key>PosY</key><dict>" + ys + "</dict></dict>";
}

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + body +
           "</dict></plist>";
}

class HairSalonTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(useHeadlessScreen());
    }

    void TearDown() override {
        // The shipped layout again, for cases of this binary that read none of their own.
        engine::FileUtils::getInstance().setAssetsRoot(VELMORA_ASSETS_DIR);
        HairSalonViewConfig::Initialize();
        FrameTest::TearDown();
    }

    // The game's pictures and particle files with the test's own layout file (none: no file).
    void useLayout(const std::string* layout) {
        useScratchAssets();
        for (const auto& entry : std::filesystem::directory_iterator(VELMORA_ASSETS_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name != "HairSalonConfig.plist")
                std::filesystem::copy_file(entry.path(), assetsDir_ + "/" + name);
        }
        if (layout)
            write("HairSalonConfig.plist", *layout);
        HairSalonViewConfig::Initialize();
    }

    HairSalon* open() {
        if (!layoutLoaded_) {
            engine::FileUtils::getInstance().setAssetsRoot(VELMORA_ASSETS_DIR);
            HairSalonViewConfig::Initialize();
        }
        salon_ = HairSalon::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(salon_);
        director().runWithScene(scene);
        testsupport::runFrames(1);
        return salon_;
    }

    // A touch at a point of the salon's layer (the layer is squeezed and lowered on screen).
    void touch(int phase, Vec2 layerPoint) {
        const Vec2 gl = salon_->convertToWorldSpace(layerPoint);
        engine::Touch t;
        t.id = 0;
        t.locationInView = {gl.x, 1024 - gl.y};
        t.previousLocationInView = t.locationInView;
        const engine::TouchList list{&t};
        switch (phase) {
            case 0:
                salon_->onTouchesBegan(list);
                break;
            case 1:
                salon_->onTouchesMoved(list);
                break;
            case 2:
                salon_->onTouchesEnded(list);
                break;
            default:
                salon_->onTouchesCancelled(list);
                break;
        }
    }
    void tap(Vec2 p) {
        touch(0, p);
        touch(2, p);
    }
    void drag(Vec2 from, Vec2 to, int steps) {
        touch(0, from);
        for (int i = 1; i <= steps; ++i)
            touch(1, from + (to - from) * (static_cast<float>(i) / steps));
        touch(2, to);
    }
    Vec2 slotPoint(int slot) const { return salon_->toolSprite(slot)->getPosition(); }
    Vec2 nextArrow() const { return salon_->nextArrowSprite()->getPosition(); }

    HairSalon* salon_ = nullptr;
    bool layoutLoaded_ = false;
};

TEST_F(HairSalonTest, GroupsBeyondThreeHundredStrandsAreClampedWithOneLine) {
    const std::string layout =
        plist(strandGroup("FrontHair", 305, 200, 800) + strandGroup("BackHair", 2, 300, 800));
    useLayout(&layout);
    layoutLoaded_ = true;
    open();
    EXPECT_EQ(salon_->frontCount(), 300);
    EXPECT_EQ(salon_->backCount(), 2);
    EXPECT_EQ(trace.startingWith("log HairSalonConfig.plist: 305 strands in FrontHair").size(), 1u);
}

TEST_F(HairSalonTest, AMissingLayoutBuildsNoStrandsAndTheDryerStillBlows) {
    useLayout(nullptr);
    layoutLoaded_ = true;
    open();
    EXPECT_EQ(salon_->frontCount(), 0);
    EXPECT_EQ(salon_->backCount(), 0);
    EXPECT_EQ(HairSalonViewConfig::PositionOfObject("Character_Body"), Vec2(0, 0));
    // page 2 picks the dryer; without a second front strand its air keeps its rotation
    tap(nextArrow());
    ASSERT_EQ(salon_->activeTool(), Tool::Dryer);
    drag({300, 700}, {400, 700}, 5);
    EXPECT_EQ(salon_->dryerAirNode()->getRotation(), 0);
}

TEST_F(HairSalonTest, TheFollowersStayForTheWholeVisitEvenWithoutTheirFiles) {
    useScratchAssets();
    for (const auto& entry : std::filesystem::directory_iterator(VELMORA_ASSETS_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name != "drier.plist" && name != "magic.plist")
            std::filesystem::copy_file(entry.path(), assetsDir_ + "/" + name);
    }
    HairSalonViewConfig::Initialize();
    layoutLoaded_ = true;
    open();
    tap(nextArrow());  // the dryer
    drag({300, 700}, {420, 700}, 6);
    tap(slotPoint(4));  // the hair oil
    drag({300, 700}, {420, 700}, 6);
    testsupport::runFrames(4 * 60);
    EXPECT_EQ(salon_->dryerAirNode()->getParent(), salon_);
    EXPECT_EQ(salon_->dryerAirNode()->getPosition(), hair::parked::kDryerAir);
}

TEST_F(HairSalonTest, KeysAreAskedForAsDecimalTextAndLowRootsGoOutOfSight) {
    // "00" counts, but strand 1 is asked for as "1": it reads x 0 and is moved away
    const std::string layout = plist(
        "<key>FrontHair</key><dict><key>PosX</key><dict><key>0</key><real>300</real>"
        "<key>00</key><real>320</real></dict><key>PosY</key><dict><key>0</key><real>800</real>"
        "<key>1</key><real>800</real></dict></dict>" +
        strandGroup("BackHair", 1, 40, 800));
    useLayout(&layout);
    layoutLoaded_ = true;
    open();
    ASSERT_EQ(salon_->frontCount(), 2);
    EXPECT_EQ(salon_->frontStrand(0)->getPosition(), Vec2(300, 800));
    EXPECT_EQ(salon_->frontStrand(1)->getPosition(), Vec2(10000, 100000));
    EXPECT_EQ(salon_->backStrand(0)->getPosition(), Vec2(10000, 100000));  // x 40 < 100
}

TEST_F(HairSalonTest, TheStartingShapeIsADryerStepFromAboveTheLeft) {
    open();
    const Vec2 dryer = designPoint(283, 1003);
    for (int i = 0; i < salon_->frontCount(); ++i) {
        const engine::Sprite* strand = salon_->frontStrand(i);
        EXPECT_FLOAT_EQ(strand->getRotation(), hair::dryerRotation(strand->getPosition(), dryer));
        EXPECT_EQ(strand->getLocalZOrder(),
                  static_cast<int>(1800 - strand->getPosition().distance(dryer)));
        EXPECT_EQ(strand->getColor(), (engine::Color3B{226, 44, 123}));
    }
    EXPECT_EQ(salon_->activeTool(), Tool::Shampoo);
}

TEST_F(HairSalonTest, ADragNeverSelectsButAWiggleDoes) {
    open();
    // a drag from the hair that ends on the towel is only the shampoo's drag
    drag({380, 700}, slotPoint(2), 8);
    EXPECT_EQ(salon_->activeTool(), Tool::Shampoo);
    // after a drag the next touch that ends off the panel frees the panel again
    tap({380, 600});
    // a wiggle under 10 points, then lifting, is a tap
    const Vec2 towel = slotPoint(2);
    touch(0, towel);
    touch(1, towel + Vec2(4, 3));
    touch(1, towel + Vec2(-3, 2));
    touch(2, towel + Vec2(1, 1));
    EXPECT_EQ(salon_->activeTool(), Tool::Towel);
}

TEST_F(HairSalonTest, ASecondArrowTapDuringThePulseIsIgnored) {
    open();
    tap(nextArrow());
    testsupport::runFrames(6);  // 0.1 s: the arrow still pulses
    tap(nextArrow());
    EXPECT_EQ(salon_->page(), 2);
    EXPECT_EQ(salon_->activeTool(), Tool::Dryer);
    testsupport::runFrames(20);
    tap(nextArrow());
    EXPECT_EQ(salon_->page(), 3);
    EXPECT_EQ(salon_->activeTool(), Tool::Scissors);
}

TEST_F(HairSalonTest, EnteringPageFiveSpraysTheFirstBottlesColour) {
    open();
    for (int page = 2; page <= 5; ++page) {
        tap(nextArrow());
        testsupport::runFrames(20);
    }
    EXPECT_EQ(salon_->page(), 5);
    EXPECT_EQ(salon_->activeTool(), Tool::ColorSpray);
    EXPECT_EQ(salon_->currentColour(), (engine::Color3B{26, 159, 202}));
    // a tap on bottle 8 (page 6) colours the touched strands (10, 10, 10)
    tap(nextArrow());
    testsupport::runFrames(20);
    tap(salon_->bottleLiquid(8)->getPosition());
    EXPECT_EQ(salon_->currentColour(), (engine::Color3B{10, 10, 10}));
}

TEST_F(HairSalonTest, BubblesSurviveAToolTapAndGoWithAPageChange) {
    open();
    drag({380, 680}, {380, 560}, 12);
    const size_t bubbles = salon_->bubbles()->getChildrenCount();
    EXPECT_GT(bubbles, 0u);
    tap({380, 600});
    tap(slotPoint(3));  // the shower, same page
    EXPECT_EQ(salon_->activeTool(), Tool::Shower);
    EXPECT_EQ(salon_->bubbles()->getChildrenCount(), bubbles);
    tap(nextArrow());
    EXPECT_EQ(salon_->bubbles()->getChildrenCount(), 0u);
    EXPECT_EQ(salon_->drops()->getChildrenCount(), 0u);
}

TEST_F(HairSalonTest, StrandsHangingStraightSwayOffAtAToolTap) {
    open();
    salon_->frontStrand(0)->setRotation(180);
    salon_->frontStrand(1)->setRotation(170);
    salon_->backStrand(0)->setRotation(180);
    tap(slotPoint(2));
    testsupport::runFrames(5 * 60 + 2);
    EXPECT_FLOAT_EQ(salon_->frontStrand(0)->getRotation(), 181);
    EXPECT_FLOAT_EQ(salon_->frontStrand(1)->getRotation(), 170);
    EXPECT_FLOAT_EQ(salon_->backStrand(0)->getRotation(), 179);
}

TEST_F(HairSalonTest, TheShowerLeavesStraightStrandsAloneAndDry) {
    open();
    for (int i = 0; i < salon_->frontCount(); ++i) salon_->frontStrand(i)->setRotation(180);
    for (int i = 0; i < salon_->backCount(); ++i) salon_->backStrand(i)->setRotation(180);
    for (int i = 0; i < 40; ++i) salon_->Shower_Method({250 + 10.0f * i, 750});
    EXPECT_EQ(salon_->drops()->getChildrenCount(), 0u);
    // a strand off the vertical is straightened, and may drip
    engine::Sprite* strand = salon_->frontStrand(0);
    strand->setRotation(150);
    for (int i = 0; i < 40 && strand->getRotation() != 180; ++i)
        salon_->Shower_Method({250 + 10.0f * i, 750});
    EXPECT_FLOAT_EQ(strand->getRotation(), 180);
}

TEST_F(HairSalonTest, ATrimmerSpeckIsNotStyledUntilTheOilGivesItsWidthBack) {
    open();
    engine::Sprite* strand = salon_->frontStrand(0);
    strand->setScale(0.04f);
    const Vec2 p = strand->getPosition();
    salon_->StraightMethod(p);
    salon_->CurlMethod(salon_->convertToNodeSpace(p));
    EXPECT_EQ(salon_->frontStyle(0), 1);
    salon_->HairOilMethod(p);
    EXPECT_FLOAT_EQ(strand->getScaleX(), POSX());
    EXPECT_NEAR(strand->getScaleY(), 0.14f, 1e-5);
}

TEST_F(HairSalonTest, TheRazorHidesAStrandAndASecondPassFindsNothing) {
    open();
    engine::Sprite* strand = salon_->frontStrand(0);
    strand->setRotation(180);
    // the razor works below the finger: the layer point that the strand's own conversion
    // carries onto its length
    const Vec2 p = strand->convertToWorldSpace({40, 150});
    const size_t children = salon_->getChildrenCount();
    salon_->RazorMethod(p);
    EXPECT_FALSE(strand->isVisible());
    const size_t afterFirst = salon_->getChildrenCount();
    EXPECT_GT(afterFirst, children);  // its piece falls
    for (int i = 0; i < salon_->frontCount(); ++i) salon_->frontStrand(i)->setVisible(false);
    for (int i = 0; i < salon_->backCount(); ++i) salon_->backStrand(i)->setVisible(false);
    salon_->RazorMethod(p);
    EXPECT_EQ(salon_->getChildrenCount(), afterFirst);
}

TEST_F(HairSalonTest, AFortyFiveDegreeTowelStrokeGives135) {
    open();
    tap(slotPoint(2));
    engine::Sprite* strand = salon_->frontStrand(0);
    strand->setRotation(180);
    salon_->SetPreviousRotation();
    // the towel works below the finger: it reaches the strand from the layer point that the
    // strand's own conversion carries onto its length; the stroke goes down and to the right
    const Vec2 onStrand = strand->convertToWorldSpace({40, 150});
    touch(0, onStrand + Vec2(-30, 30));
    touch(1, onStrand);
    touch(2, onStrand);
    EXPECT_NEAR(strand->getRotation(), 135, 1e-3);
}

}  // namespace
