// The princess's eyes of the make-up table and the wardrobe: where each room's look turns the
// eye balls, which way a glance goes, and the eyes on a bare layer (follow, glance, look back).
#include "dressup/DressupTables.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "makeup/MakeUpTables.h"
#include "shared/PrincessEyes.h"
#include "test_frame_fixture.h"

namespace {

const engine::Size kWindow(768, 1024);

TEST(PrincessEyesRules, EachRoomFollowsTheFingerAroundTheCentreOfTheFaceAtItsOwnRate) {
    struct Case {
        const char* room;
        const PrincessEyes::Look& look;
        engine::Vec2 finger;
        float posY;
        engine::Vec2 offset;
    };
    const Case cases[] = {
        // the centre of the face, the window's raised by 50 points: at rest
        {"make-up", makeup::kEyeLook, {384, 562}, 1.0f, {0, 0}},
        {"wardrobe", dressup::kEyeLook, {384, 562}, 1.0f, {0, 0}},
        // 100 points right and 200 below
        {"make-up", makeup::kEyeLook, {484, 362}, 1.0f, {0.8f, -1.6f}},
        {"wardrobe", dressup::kEyeLook, {484, 362}, 1.0f, {0.4f, -0.8f}},
        // not clamped: a finger far away looks far
        {"make-up", makeup::kEyeLook, {0, 0}, 1.0f, {-384 * 0.008f, -562 * 0.008f}},
        // the lift follows the vertical factor
        {"make-up", makeup::kEyeLook, {384, 612}, 2.0f, {0, 0}},
        {"wardrobe", dressup::kEyeLook, {384, 612}, 2.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 d = eyeFollowOffset(c.look, c.finger, kWindow, c.posY);
        EXPECT_FLOAT_EQ(d.x, c.offset.x) << c.room << " at " << c.finger.x << ", " << c.finger.y;
        EXPECT_FLOAT_EQ(d.y, c.offset.y) << c.room << " at " << c.finger.x << ", " << c.finger.y;
    }
}

TEST(PrincessEyesRules, AGlanceGoesLeftOnAnEvenDrawAndRightOnAnOddOne) {
    struct Case {
        const char* room;
        const PrincessEyes::Look& look;
        int draw;
        float posX;
        float shift;
    };
    const Case cases[] = {
        {"make-up", makeup::kEyeLook, 0, 1.0f, -5.0f},
        {"make-up", makeup::kEyeLook, 1, 1.0f, 5.0f},
        {"make-up", makeup::kEyeLook, 4, 2.0f, -10.0f},
        {"wardrobe", dressup::kEyeLook, 0, 1.0f, -2.0f},
        {"wardrobe", dressup::kEyeLook, 41, 1.0f, 2.0f},
        {"wardrobe", dressup::kEyeLook, 2, 1.5f, -3.0f},
        // the parity of the draw's bits, also for a draw the engine never makes
        {"make-up", makeup::kEyeLook, -1, 1.0f, 5.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(glanceShift(c.look, c.draw, c.posX), c.shift)
            << c.room << ", draw " << c.draw;
}

class PrincessEyesTest : public FrameTest {
protected:
    static constexpr PrincessEyes::Look kLook{0.01f, 4.0f, 2, false};

    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_TRUE(useHeadlessScreen());
        host = engine::Layer::create();
        left = engine::Sprite::create("DV_EyeBall_1.png");
        right = engine::Sprite::create("DV_EyeBall_1.png");
        left->setPosition(300, 600);
        right->setPosition(460, 600);
        host->addChild(left);
        host->addChild(right);
        runScene(host, 1);
        eyes = std::make_unique<PrincessEyes>(*host, kLook);
        eyes->attach(left, right);
    }

    void TearDown() override {
        eyes.reset();
        FrameTest::TearDown();
    }

    engine::Layer* host = nullptr;
    engine::Sprite* left = nullptr;
    engine::Sprite* right = nullptr;
    std::unique_ptr<PrincessEyes> eyes;
};

TEST_F(PrincessEyesTest, AFingerTurnsBothEyesAtOnceAndHoldsTheGlanceUntilItLifts) {
    eyes->startGlancing();
    ASSERT_TRUE(host->isScheduled(PrincessEyes::kGlanceKey));
    eyes->follow({484, 562});  // 100 points right of the face's centre
    EXPECT_FLOAT_EQ(left->getPositionX(), 301.0f);
    EXPECT_FLOAT_EQ(right->getPositionX(), 461.0f);
    EXPECT_FLOAT_EQ(left->getPositionY(), 600.0f);
    EXPECT_FALSE(host->isScheduled(PrincessEyes::kGlanceKey));
    // Moving on from where it is: the offset is from the rest, not added up.
    eyes->follow({484, 562});
    EXPECT_FLOAT_EQ(left->getPositionX(), 301.0f);

    eyes->lookBack();
    EXPECT_TRUE(host->isScheduled(PrincessEyes::kGlanceKey));
    testsupport::runSeconds(0.6f);
    EXPECT_EQ(left->getPosition(), engine::Vec2(300, 600));
    EXPECT_EQ(right->getPosition(), engine::Vec2(460, 600));
}

TEST_F(PrincessEyesTest, AGlanceGoesAsideFromTheRestAndComesBack) {
    engine::seedRandom(7);
    const float dx = glanceShift(kLook, engine::randomInt(kLook.glanceDrawBound), 1.0f);
    engine::seedRandom(7);
    // A glance begun while the finger still holds the eyes aside goes from the rest all the same.
    eyes->follow({584, 562});
    eyes->glance();
    // aside in 0.5 s, held 3 s, back in 0.5 s
    testsupport::runSeconds(1.0f);
    EXPECT_FLOAT_EQ(left->getPositionX(), 300.0f + dx);
    EXPECT_FLOAT_EQ(right->getPositionX(), 460.0f + dx);
    testsupport::runSeconds(2.0f);
    EXPECT_FLOAT_EQ(left->getPositionX(), 300.0f + dx);
    testsupport::runSeconds(1.1f);
    EXPECT_EQ(left->getPosition(), engine::Vec2(300, 600));
    EXPECT_EQ(right->getPosition(), engine::Vec2(460, 600));
    EXPECT_EQ(left->getNumberOfRunningActions(), 0);
}

TEST_F(PrincessEyesTest, TheGlanceComesEveryTwelveSecondsFromTheLastLift) {
    eyes->startGlancing();
    testsupport::runSeconds(6.0f);
    eyes->follow({484, 562});
    eyes->lookBack();
    testsupport::runSeconds(0.6f);
    // Not at 12 s from the first start, only at 12 s from the lift.
    testsupport::runSeconds(6.0f);
    EXPECT_EQ(left->getNumberOfRunningActions(), 0);
    testsupport::runSeconds(5.5f);
    EXPECT_EQ(left->getNumberOfRunningActions(), 1);
    EXPECT_EQ(right->getNumberOfRunningActions(), 1);
}

// A finger in the host's space: the host here is moved, so a point that skips the conversion
// turns the eyes the wrong way.
TEST_F(PrincessEyesTest, TheHostsTouchesTurnTheEyesAndOnlyTheMakeUpTableLogsEveryMove) {
    host->setPosition(100, 0);
    for (bool logsMoves : {true, false}) {
        SCOPED_TRACE(logsMoves ? "moves logged" : "lifts logged");
        PrincessEyes room(*host, {0.01f, 4.0f, 2, logsMoves});
        room.attach(left, right);
        engine::Touch finger;
        finger.locationInView = viewPoint({584, 462});  // (484, 462) in the host: 100 right
        const engine::TouchList touches{&finger};
        trace.clear();
        room.touchesBegan(touches);
        EXPECT_FLOAT_EQ(left->getPositionX(), 301.0f);
        EXPECT_FLOAT_EQ(left->getPositionY(), 599.0f);
        room.touchesMoved(touches);
        EXPECT_EQ(trace.has("log  ccp(POSX*484, POSY*462)"), logsMoves);
        trace.clear();
        room.touchesEnded(touches);
        EXPECT_TRUE(trace.has("log  ccp(POSX*484, POSY*462)"));
        EXPECT_TRUE(host->isScheduled(PrincessEyes::kGlanceKey));
        testsupport::runSeconds(0.6f);
        EXPECT_EQ(left->getPosition(), engine::Vec2(300, 600));
    }
}

}  // namespace
