// Particle systems: emission from the file's settings, particles that stay where they were
// emitted, finite systems that leave when their last particle dies, and seeded replays.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "GLTestContext.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "support/ScratchFolder.h"
#include "support/TraceRecorder.h"

namespace {

using testsupport::ScratchFolder;
using testsupport::TraceRecorder;

// Writes particle settings files, loads them with ParticleSystem::create and drives each system by
// calling update by hand, one sixtieth of a second at a time. The fixture holds a scratch folder,
// a white spark picture and a parent node; make() merges a test's overrides into steady defaults,
// writes the file and hangs the new system under that parent. Tests then look at counts,
// positions, the active flag, the parent link, the log and the renderer's counters.
constexpr float kFrame = 1.0f / 60.0f;

class ParticleTest : public gltest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                         255, 255, 255, 255, 255, 255, 255, 255};
        ASSERT_TRUE(engine::savePng(folder_.file("spark.png"), white, 2, 2));
        parent_ = engine::Node::create();
        parent_->retain();
    }
    void TearDown() override {
        parent_->release();
        GLTest::TearDown();
    }

    // A particle file: the defaults below, with `overrides` on top.
    std::string writeSystem(const std::string& name,
                            const std::map<std::string, std::string>& overrides) {
        // With the variances at 0 and no speed, each particle sits still at the emitter, and 20
        // particles living 1 s make 20 a second. The duration of -1 means endless.
        std::map<std::string, std::string> keys = {
            {"maxParticles", "20"},
            {"duration", "-1"},
            {"emitterType", "0"},
            {"angle", "90"},
            {"angleVariance", "0"},
            {"speed", "0"},
            {"speedVariance", "0"},
            {"particleLifespan", "1"},
            {"particleLifespanVariance", "0"},
            {"gravityx", "0"},
            {"gravityy", "0"},
            {"sourcePositionVariancex", "0"},
            {"sourcePositionVariancey", "0"},
            {"startParticleSize", "8"},
            {"finishParticleSize", "8"},
            {"startColorRed", "1"},
            {"startColorGreen", "1"},
            {"startColorBlue", "1"},
            {"startColorAlpha", "1"},
            {"finishColorRed", "1"},
            {"finishColorGreen", "1"},
            {"finishColorBlue", "1"},
            {"finishColorAlpha", "1"},
            {"blendFuncSource", "770"},
            {"blendFuncDestination", "1"},
            {"textureFileName", folder_.file("spark.png")},
        };
        for (const auto& o : overrides) keys[o.first] = o.second;
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (const auto& k : keys) {
            // The picture's path is the one value written as a string; any other key, whole
            // numbers included, is written as real.
            const bool text = k.first == "textureFileName";
            xml += "<key>" + k.first + "</key><" + (text ? "string" : "real") + ">" + k.second +
                   "</" + (text ? "string" : "real") + ">\n";
        }
        xml += "</dict>\n</plist>\n";
        folder_.write(name, xml);
        return folder_.file(name);
    }

    // Every call writes the same p.plist anew. The parent keeps the system, so a test that uses
    // the pointer after the system has left the parent must retain it.
    engine::ParticleSystem* make(const std::map<std::string, std::string>& overrides) {
        engine::ParticleSystem* system =
            engine::ParticleSystem::create(writeSystem("p.plist", overrides));
        if (system)
            parent_->addChild(system);
        return system;
    }

    std::vector<engine::Vec2> positions(const engine::ParticleSystem* system) {
        std::vector<engine::Vec2> out;
        system->getParticlePositions(out);
        return out;
    }

    ScratchFolder folder_;
    engine::Node* parent_ = nullptr;
};

TEST_F(ParticleTest, EmitsAtTheRateThatKeepsTheFilesCountAlive) {
    // 30 particles living 1 s: the first at once, then 30 a second, never more than 30 at once.
    engine::ParticleSystem* system = make({{"maxParticles", "30"}, {"particleLifespan", "1"}});
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getName(), folder_.file("p.plist"));
    int most = 0;
    // Three seconds in all. At 30 a second one particle comes every second frame, so about 16 are
    // alive after frame 30, counting the one emitted at once; from 1 s on, births and deaths
    // balance near 30.
    for (int frame = 1; frame <= 180; ++frame) {
        system->update(kFrame);
        most = std::max(most, system->getParticleCount());
        if (frame == 1) {
            EXPECT_EQ(system->getParticleCount(), 1);
        }
        if (frame == 30) {
            EXPECT_NEAR(system->getParticleCount(), 16, 1);
        }
    }
    EXPECT_LE(most, 30);
    EXPECT_GE(most, 29);
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleTest, AFiniteSystemStopsThenLeavesItsParentWhenItsLastParticleDies) {
    engine::ParticleSystem* system =
        make({{"duration", "0.5"}, {"particleLifespan", "0.25"}, {"maxParticles", "40"}});
    ASSERT_NE(system, nullptr);
    // The system leaves its parent inside update, and this hold keeps it valid for the calls that
    // follow; the release at the end gives it back.
    system->retain();
    float stoppedAt = -1, removedAt = -1;
    for (int frame = 1; frame <= 120 && removedAt < 0; ++frame) {
        system->update(kFrame);
        const float t = frame * kFrame;
        if (stoppedAt < 0 && !system->isActive())
            stoppedAt = t;
        if (system->getParent() == nullptr)
            removedAt = t;
    }
    // The stop is due at frame 30 and the removal at frame 45, 15 frames of life later, each with
    // two frames to spare.
    EXPECT_NEAR(stoppedAt, 0.5f, 2 * kFrame);
    // The last particle was emitted just before the stop and lives 0.25 s.
    EXPECT_NEAR(removedAt, 0.75f, 2 * kFrame);
    EXPECT_EQ(parent_->getChildrenCount(), 0u);
    EXPECT_EQ(system->getParticleCount(), 0);
    system->release();
}

TEST_F(ParticleTest, AnEndlessSystemStoppedStaysAndCanBeReset) {
    engine::ParticleSystem* system = make({});
    ASSERT_NE(system, nullptr);
    for (int i = 0; i < 30; ++i) system->update(kFrame);
    EXPECT_GT(system->getParticleCount(), 0);
    system->stopSystem();
    // Stopping only ends emission. The 1.5 s here outlast the 1 s lifespan, so the particles
    // already out die off by themselves.
    for (int i = 0; i < 90; ++i) system->update(kFrame);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), parent_);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    for (int i = 0; i < 30; ++i) system->update(kFrame);
    EXPECT_GT(system->getParticleCount(), 0);
}

TEST_F(ParticleTest, ParticlesStayWhereTheyWereEmittedWhenTheSystemMoves) {
    // A lifespan of 10 s against 1 s of updates means none dies, so the count taken before the
    // move splits the particles into old and new. The rate is 20 / 10 = 2 a second, enough for
    // each half second to add one.
    engine::ParticleSystem* system = make({{"particleLifespan", "10"}});
    ASSERT_NE(system, nullptr);
    parent_->setPosition(10, 20);
    system->setPosition(100, 100);
    for (int i = 0; i < 30; ++i) system->update(kFrame);
    const size_t early = positions(system).size();
    ASSERT_GT(early, 0u);
    system->setPosition(500, 400);
    for (int i = 0; i < 30; ++i) system->update(kFrame);
    const std::vector<engine::Vec2> now = positions(system);
    ASSERT_GT(now.size(), early);
    int atOld = 0, atNew = 0;
    for (const engine::Vec2& p : now) {
        // Positions include the parent's: (10, 20) plus (100, 100) gives (110, 120), and after the
        // move (500, 400) gives (510, 420).
        if (p.distance({110, 120}) < 0.01f)
            ++atOld;
        if (p.distance({510, 420}) < 0.01f)
            ++atNew;
    }
    EXPECT_EQ(atOld, static_cast<int>(early));
    EXPECT_EQ(atNew, static_cast<int>(now.size() - early));
}

TEST_F(ParticleTest, FlightFollowsSpeedAngleAndGravity) {
    // One particle at a time, flying straight up at 100 points a second, then pulled down.
    engine::ParticleSystem* system = make(
        {{"maxParticles", "1"}, {"particleLifespan", "5"}, {"speed", "100"}, {"gravityy", "-100"}});
    ASSERT_NE(system, nullptr);
    // The one particle lives 5 s and fills the limit of 1, so no second appears in these 60
    // frames. At t = 1 the height is 100 - 50 = 50; the margin of 3 allows for moving in steps.
    for (int i = 0; i < 60; ++i) system->update(kFrame);
    std::vector<engine::Vec2> p = positions(system);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0].x, 0, 0.01f);
    // About 1 s of flight: 100 * t - 100 * t^2 / 2.
    EXPECT_NEAR(p[0].y, 50, 3);
}

TEST_F(ParticleTest, TheSameSeedReplaysTheSameParticles) {
    const std::map<std::string, std::string> spread = {{"angleVariance", "180"},
                                                       {"speed", "80"},
                                                       {"speedVariance", "40"},
                                                       {"particleLifespanVariance", "0.5"},
                                                       {"sourcePositionVariancex", "30"}};
    // Seeds before the system is made, so that numbers drawn at any point of its life repeat. The
    // positions are copied out before removeFromParent, as the system may be gone after it.
    auto run = [&](unsigned seed) {
        engine::seedRandom(seed);
        engine::ParticleSystem* system = make(spread);
        for (int i = 0; i < 45; ++i) system->update(kFrame);
        std::vector<engine::Vec2> out = positions(system);
        system->removeFromParent();
        return out;
    };
    const std::vector<engine::Vec2> first = run(7);
    // Guards the comparisons below: two empty lists would be equal for any seed.
    ASSERT_GT(first.size(), 5u);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(ParticleTest, DrawsEveryParticleInOneCallAndNothingWithoutItsPicture) {
    engine::ParticleSystem* system = make({});
    ASSERT_NE(system, nullptr);
    for (int i = 0; i < 30; ++i) system->update(kFrame);
    engine::Renderer& r = gltest::renderer();
    r.resetStats();
    system->draw(r, system->getNodeToWorldTransform());
    r.flush();
    EXPECT_EQ(r.getQuadCount(), system->getParticleCount());
    EXPECT_EQ(r.getDrawCalls(), 1);

    // Recording starts before the system is made, so the single line may come from loading,
    // updating or drawing; 30 updates must not add more.
    TraceRecorder trace;
    engine::ParticleSystem* blind = make({{"textureFileName", folder_.file("nothing-here.png")}});
    ASSERT_NE(blind, nullptr);
    for (int i = 0; i < 30; ++i) blind->update(kFrame);
    r.resetStats();
    blind->draw(r, blind->getNodeToWorldTransform());
    r.flush();
    EXPECT_EQ(r.getQuadCount(), 0);
    EXPECT_EQ(trace.logs().size(), 1u);
}

TEST_F(ParticleTest, AMissingOrBrokenFileGivesASystemThatNeverEmits) {
    folder_.write("broken.plist", "<plist><dict><key>maxParticles</key>");
    for (const std::string& file : {folder_.file("absent.plist"), folder_.file("broken.plist")}) {
        SCOPED_TRACE(file);
        TraceRecorder trace;
        // Calls create directly, since make would write a valid file first.
        engine::ParticleSystem* system = engine::ParticleSystem::create(file);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(trace.logs().size(), 1u);
        EXPECT_EQ(system->getName(), file);
        parent_->addChild(system);
        system->setPosition(10, 10);
        // Reset and stop are called on purpose: neither may start emission, log again or take the
        // system off its parent.
        system->resetSystem();
        for (int i = 0; i < 30; ++i) system->update(kFrame);
        system->stopSystem();
        system->update(kFrame);
        EXPECT_EQ(system->getParticleCount(), 0);
        EXPECT_EQ(system->getParent(), parent_);  // no finite duration to end
        engine::Renderer& r = gltest::renderer();
        r.resetStats();
        system->draw(r, system->getNodeToWorldTransform());
        r.flush();
        EXPECT_EQ(r.getQuadCount(), 0);
        EXPECT_EQ(trace.logs().size(), 1u);
        system->removeFromParent();
    }
}

TEST_F(ParticleTest, AFiniteSystemWithoutAutomaticRemovalStaysAndCanBeReset) {
    engine::ParticleSystem* system =
        make({{"duration", "0.2"}, {"particleLifespan", "0.1"}, {"maxParticles", "10"}});
    system->setAutoRemoveOnFinish(false);
    // Emission ends at 0.2 s and the last particle dies about 0.1 s later, so 1 s is ample time
    // for a removal to show.
    for (int i = 0; i < 60; ++i) system->update(kFrame);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), parent_);
    system->resetSystem();
    // One frame is enough, because a started system emits its first particle at once.
    system->update(kFrame);
    EXPECT_GT(system->getParticleCount(), 0);
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleTest, TheSystemsRotationTurnsItsEmission) {
    // Straight up at 100 points a second; the system turned clockwise on screen.
    struct Case {
        float rotation;
        engine::Vec2 after;  // where the particle is after 0.5 s of flight
    };
    // A clockwise turn is taken off the file's angle of 90: turned by 90 the particle flies at 0
    // degrees, to the right, and turned by 45 each axis gets 50 * 0.7071 = 35.36.
    const Case cases[] = {
        {0, {0, 50}}, {90, {50, 0}}, {180, {0, -50}}, {-90, {-50, 0}}, {45, {35.36f, 35.36f}},
    };
    for (const Case& c : cases) {
        engine::ParticleSystem* system =
            make({{"maxParticles", "1"}, {"particleLifespan", "5"}, {"speed", "100"}});
        system->setRotation(c.rotation);
        for (int i = 0; i < 30; ++i) system->update(kFrame);
        std::vector<engine::Vec2> p = positions(system);
        ASSERT_EQ(p.size(), 1u);
        // A frame of flight is 1.67 points, more than the margin of 0.5, so the particle must
        // already move in the update that emits it: 30 frames of 100 / 60 make the full 50.
        EXPECT_NEAR(p[0].x, c.after.x, 0.5f) << c.rotation;
        EXPECT_NEAR(p[0].y, c.after.y, 0.5f) << c.rotation;
        system->removeFromParent();
    }
}

}  // namespace
