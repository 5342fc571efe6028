// Skeletal animation: the atlas and skeleton readers, bone poses over time, drawing the slots'
// regions, and the errors a caller logs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GLTestContext.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/ScratchFolder.h"
#include "support/TraceRecorder.h"

namespace {

using testsupport::ScratchFolder;
using testsupport::TraceRecorder;

// A 4 x 2 page: a red region on the left, a green one on the right.
const char* const kAtlas = R"(
rig.png
size: 4,2
format: RGBA8888
filter: Linear,Linear
repeat: none
red
  rotate: false
  xy: 0, 0
  size: 2, 2
  orig: 2, 2
  offset: 0, 0
  index: -1
green
  rotate: false
  xy: 2, 0
  size: 2, 2
  orig: 2, 2
  offset: 0, 0
  index: -1
)";

// root at (100, 100); arm 50 along root, turned by the animation; the red body on root and
// the green hand at the arm's end.
const char* const kSkeleton = R"({
  "skeleton": {"hash": "x", "spine": "3.8"},
  "bones": [
    {"name": "root", "x": 100, "y": 100},
    {"name": "arm", "parent": "root", "length": 50, "x": 50}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "red"},
    {"name": "hand", "bone": "arm", "attachment": "green"},
    {"name": "empty", "bone": "arm"}
  ],
  "skins": {"default": {
    "body": {"red": {"width": 40, "height": 40}},
    "hand": {"green": {"x": 20, "width": 20, "height": 20}}
  }},
  "animations": {
    "Idle": {"bones": {
      "root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]},
      "arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 10, "y": 0}],
              "scale": [{"time": 0}, {"time": 1, "x": 2, "y": 3}]}
    }},
    "Wrap": {"bones": {
      "root": {"rotate": [{"time": 0, "angle": 350}, {"time": 1, "angle": 10}]}
    }}
  }
})";

// Each test gets its own fixture object, so SetUp writes the picture, atlas and skeleton again
// before every test body. The atlas names its page simply as rig.png, so the three files have to
// sit in the same folder.
class SkeletonTest : public gltest::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // Two identical rows of four RGBA pixels, red red green green: 4 x 2 x 4 = 32 bytes. The
        // columns match the atlas, where red starts at x 0 and green at x 2.
        const unsigned char page[] = {255, 0,   0,   255, 255, 0,   0, 255, 0,   255, 0,
                                      255, 0,   255, 0,   255, 255, 0, 0,   255, 255, 0,
                                      0,   255, 0,   255, 0,   255, 0, 255, 0,   255};
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a rig
        // without its picture.
        ASSERT_TRUE(engine::savePng(folder_.file("rig.png"), page, 4, 2));
        folder_.write("rig.atlas", kAtlas);
        folder_.write("rig.json", kSkeleton);
    }

    // Maps the bone's own (0, 0) through its transform, so the answer is in the node's coordinates
    // and the node's position plays no part. It uses EXPECT because gtest's ASSERT macros cannot
    // be used in a function that returns a value.
    engine::Vec2 boneOrigin(engine::SkeletonAnimation* node, const char* bone) {
        engine::AffineTransform t;
        EXPECT_TRUE(node->getBoneToNodeTransform(bone, t)) << bone;
        return t.apply(engine::Vec2(0, 0));
    }

    ScratchFolder folder_;
};

TEST_F(SkeletonTest, TheAtlasNamesItsPageAndRegions) {
    std::string error;
    std::unique_ptr<engine::Atlas> atlas =
        engine::Atlas::createFromFile(folder_.file("rig.atlas"), error);
    ASSERT_NE(atlas, nullptr) << error;
    EXPECT_EQ(atlas->getPagePicture(), "rig.png");
    ASSERT_NE(atlas->getPageTexture(), nullptr);
    EXPECT_EQ(atlas->getPageWidth(), 4);
    const engine::Atlas::Region* green = atlas->findRegion("green");
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->x, 2);
    EXPECT_EQ(green->y, 0);
    EXPECT_EQ(green->width, 2);
    EXPECT_EQ(green->height, 2);
    EXPECT_FALSE(green->rotate);
    // An unknown region is a null result, not an error; the skeleton reader turns the same case
    // into its "Region not found in atlas" text.
    EXPECT_EQ(atlas->findRegion("blue"), nullptr);
}

TEST_F(SkeletonTest, BonesFollowTheAnimationOverTime) {
    engine::SkeletonAnimation* node = engine::SkeletonAnimation::createWithFiles(
        folder_.file("rig.json"), folder_.file("rig.atlas"), 1);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->getOwnsSkeletonData());
    // Setup pose: the arm 50 to the right of the root.
    EXPECT_NEAR(boneOrigin(node, "arm").x, 150, 1e-3);
    // Read before any animation or update, so a new node must already have its bones posed: 100 +
    // 50 = 150 across, 100 up.
    EXPECT_NEAR(boneOrigin(node, "arm").y, 100, 1e-3);
    ASSERT_TRUE(node->setAnimation(1, "Idle", true));
    EXPECT_EQ(node->getCurrentAnimation(), "Idle");

    // Times are totals and must not decrease from row to row, because the loop feeds update the
    // difference between neighbours.
    struct Case {
        float time;  // total time since the animation was set
        float armX, armY;
        float armScaleX;
    };
    // The root turns 0 -> 90 degrees (counter-clockwise) while the arm slides 0 -> 10 along it
    // and grows 1 -> 2; the loop starts over after 1 s.
    const float c45 = std::cos(3.14159265f / 4);
    // Translate keys add to the setup position. At 0.5 s the root is at 45 degrees and the arm at
    // 50 + 5 = 55, so both coordinates are 100 + 55 * 0.707, about 138.9. The third row stops at
    // 0.999 because at 1 s the loop would be back at its start; 1.5 s must match 0.5 s.
    const Case cases[] = {
        {0.0f, 150, 100, 1.0f},
        {0.5f, 100 + 55 * c45, 100 + 55 * c45, 1.5f},
        {0.999f, 100, 160, 2.0f},
        {1.5f, 100 + 55 * c45, 100 + 55 * c45, 1.5f},
    };
    float now = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // update takes a step, not a clock time. The first step is 0, which still has to apply the
        // animation's first keys.
        node->update(c.time - now);
        now = c.time;
        const engine::Vec2 arm = boneOrigin(node, "arm");
        EXPECT_NEAR(arm.x, c.armX, 0.2f);
        EXPECT_NEAR(arm.y, c.armY, 0.2f);
        engine::AffineTransform t;
        node->getBoneToNodeTransform("arm", t);
        // (a, b) is where the bone's x axis lands, so its length is the x scale whatever the
        // rotation. The y scale grows to 3 rather than 2, so mixing up the axes would fail here.
        EXPECT_NEAR(std::hypot(t.a, t.b), c.armScaleX, 0.01f);
    }
    engine::AffineTransform unused;
    EXPECT_FALSE(node->getBoneToNodeTransform("leg", unused));
}

TEST_F(SkeletonTest, RotationKeysTurnTheShortWayRound) {
    engine::SkeletonAnimation* node = engine::SkeletonAnimation::createWithFiles(
        folder_.file("rig.json"), folder_.file("rig.atlas"), 1);
    ASSERT_TRUE(node->setAnimation(0, "Wrap", true));
    // The short way is +20 degrees, so half of it gives 360, the same as 0. Plain averaging would
    // give 180 and put the arm at x 50; y would be 100 either way, so x is the check that tells
    // them apart.
    node->update(0.5f);
    // Half-way from 350 to 10 is 0 (through 360), not 180.
    EXPECT_NEAR(boneOrigin(node, "arm").x, 150, 0.01f);
    EXPECT_NEAR(boneOrigin(node, "arm").y, 100, 0.01f);
}

TEST_F(SkeletonTest, SlotsDrawTheirRegionsAtTheirBones) {
    engine::SkeletonAnimation* node = engine::SkeletonAnimation::createWithFiles(
        folder_.file("rig.json"), folder_.file("rig.atlas"), 1);
    ASSERT_TRUE(node->setSkin("default"));
    // The node's offset reaches the picture through the world transform given to draw: 200 + 100
    // and 300 + 100 put the root at (300, 400).
    node->setPosition(200, 300);
    engine::Renderer& r = gltest::renderer();
    r.beginTarget(gltest::context()->screenFramebuffer(), 768, 1024, engine::Size(768, 1024));
    r.clear(0, 0, 0, 1);
    // The renderer is shared between tests, so its counters are cleared before this draw is
    // counted.
    r.resetStats();
    node->draw(r, node->getNodeToWorldTransform());
    // Quads are batched, so the flush has to come before the draw calls are counted and the pixels
    // are read.
    r.flush();
    // Two slots with regions, one page: one call.
    EXPECT_EQ(r.getQuadCount(), 2);
    // The third slot, "empty", has no attachment and adds no quad.
    EXPECT_EQ(r.getDrawCalls(), 1);
    // The body: 40 x 40 centred on the root at (300, 400); the hand: 20 x 20 centred 20 past
    // the arm's origin, at (370, 400), drawn after the body.
    EXPECT_PIXEL_NEAR(gltest::pixelAt(290, 410), (gltest::Pixel{255, 0, 0, 255}));
    EXPECT_PIXEL_NEAR(gltest::pixelAt(370, 400), (gltest::Pixel{0, 255, 0, 255}));
    // The gap between the two: the body ends at x 320 and the hand starts at 360, so the clear
    // colour must show at 330.
    EXPECT_PIXEL_NEAR(gltest::pixelAt(330, 400), (gltest::Pixel{0, 0, 0, 255}));
    r.endTarget();
}

TEST_F(SkeletonTest, UnreadableFilesGiveTheCallerItsErrorText) {
    std::string error;
    EXPECT_EQ(engine::Atlas::createFromFile(folder_.file("absent.atlas"), error), nullptr);
    EXPECT_EQ(error, "Error reading atlas file. " + folder_.file("absent.atlas") +
                         ": the file cannot be read");

    std::unique_ptr<engine::Atlas> atlas =
        engine::Atlas::createFromFile(folder_.file("rig.atlas"), error);
    ASSERT_NE(atlas, nullptr);
    // Each row is one way for the skeleton reader to fail, all against the same good atlas. In the
    // last row the slot shows no attachment, yet its skin entry still fails: regions are looked up
    // while reading, not when drawing.
    struct Case {
        const char* name;
        const char* json;  // null: no such file
        const char* errorStart;
    };
    const Case cases[] = {
        {"no file", nullptr, "Error reading skeleton data file. "},
        {"broken JSON", "{\"bones\": [", "[json.exception.parse_error"},
        {"unknown parent", R"({"bones": [{"name": "a", "parent": "ghost"}]})",
         "Parent bone not found: ghost"},
        {"unknown slot bone",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
         "Slot bone not found: b"},
        {"region not in the atlas",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "skins": {"default": {"s": {"blue": {"width": 1, "height": 1}}}}})",
         "Region not found in atlas: blue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".json";
        if (c.json)
            folder_.write(file, c.json);
        // Filled beforehand so that a reader which left the text alone, or appended to it, would
        // fail the check on how it starts.
        error = "stale";
        EXPECT_EQ(engine::readSkeletonDataFile(*atlas, folder_.file(file), 1, error), nullptr);
        // rfind with position 0 can match only at the very start, so this means "begins with".
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
        // Every reason names the file it is about.
        EXPECT_NE(error.find(folder_.file(file)), std::string::npos) << error;
    }
}

// Here skins is an array of objects with a name and attachments, while the shared rig uses an
// object keyed by skin name; the reader takes both.
TEST_F(SkeletonTest, TheNewerSkinListAndScaleAreRead) {
    std::string error;
    std::unique_ptr<engine::Atlas> atlas =
        engine::Atlas::createFromFile(folder_.file("rig.atlas"), error);
    ASSERT_NE(atlas, nullptr);
    engine::SkeletonData* data = engine::readSkeletonData(*atlas, R"({
        "bones": [{"name": "root", "x": 10, "y": 20}],
        "slots": [{"name": "body", "bone": "root", "attachment": "red"}],
        "skins": [{"name": "default", "attachments": {"body": {"red": {"width": 4, "height": 4}}}}]
    })",
                                                          2.0f, error);
    ASSERT_NE(data, nullptr) << error;
    engine::SkeletonAnimation* node = engine::SkeletonAnimation::createWithData(data, false);
    EXPECT_FALSE(node->getOwnsSkeletonData());
    // The scale of 2 applies to bone positions: 10, 20 in the file becomes 20, 40.
    EXPECT_NEAR(boneOrigin(node, "root").x, 20, 1e-4);
    EXPECT_NEAR(boneOrigin(node, "root").y, 40, 1e-4);
    engine::Renderer& r = gltest::renderer();
    r.resetStats();
    node->draw(r, engine::AffineTransform::identity());
    r.flush();
    // No setSkin call was made, so the default skin's attachment is drawn without one.
    EXPECT_EQ(r.getQuadCount(), 1);
    engine::AutoreleasePool::drain();  // the node goes; the data is the caller's
    // This must follow the drain: the node was created without ownership and uses the data until
    // it is destroyed.
    engine::disposeSkeletonData(data);
}

TEST_F(SkeletonTest, MissingFilesGiveANodeThatDrawsNothingAndSaysWhy) {
    // Recording has to start before the node is created, since that is when the reason is logged.
    TraceRecorder trace;
    engine::SkeletonAnimation* node = engine::SkeletonAnimation::createWithFiles(
        folder_.file("rig.json"), folder_.file("none.atlas"), 1);
    // Callers get a usable node even when reading fails, so they need no null check; setAnimation
    // then returns false and draw adds nothing.
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(trace.logs(),
              std::vector<std::string>{"Error reading atlas file. " + folder_.file("none.atlas") +
                                       ": the file cannot be read"});
    // The reason was given once: the stand-in node asked for an animation says nothing more.
    EXPECT_FALSE(node->setAnimation(1, "Idle", true));
    EXPECT_EQ(trace.logs().size(), 1u);
    engine::Renderer& r = gltest::renderer();
    r.resetStats();
    node->draw(r, engine::AffineTransform::identity());
    r.flush();
    EXPECT_EQ(r.getQuadCount(), 0);
}

TEST_F(SkeletonTest, TheDumpNamesTheFileAndTheAnimation) {
    engine::SkeletonAnimation* node = engine::SkeletonAnimation::createWithFiles(
        folder_.file("rig.json"), folder_.file("rig.atlas"), 1);
    node->setAnimation(1, "Idle", true);
    // The checks look for fragments, so other fields and their order are free to change, but the
    // dump must put no space after a colon.
    const std::string dump = node->dumpJson();
    EXPECT_NE(dump.find("\"type\":\"Skeleton\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"animation\":\"Idle\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("rig.json"), std::string::npos) << dump;
}

// Reads the real asset files rather than the small rig, so renaming the Idle animation or a region
// the skeleton uses fails here.
TEST_F(SkeletonTest, TheGamesCharacterReadsWithItsIdleAnimation) {
    const std::string assets = VELMORA_ASSETS_DIR;
    std::string error;
    std::unique_ptr<engine::Atlas> atlas =
        engine::Atlas::createFromFile(assets + "/character.atlas", error);
    ASSERT_NE(atlas, nullptr) << error;
    ASSERT_NE(atlas->getPageTexture(), nullptr);
    engine::SkeletonData* data =
        engine::readSkeletonDataFile(*atlas, assets + "/character.json", 1, error);
    ASSERT_NE(data, nullptr) << error;
    // Passing true hands the data to the node, so this test does not dispose of it, unlike the one
    // that passes false.
    engine::SkeletonAnimation* node = engine::SkeletonAnimation::createWithData(data, true);
    EXPECT_TRUE(node->setAnimation(1, "Idle", true));
    engine::Renderer& r = gltest::renderer();
    r.resetStats();
    node->update(0.5f);
    node->draw(r, engine::AffineTransform::identity());
    r.flush();
    // Only "more than none" is asked, so the test does not depend on how many slots the art has.
    EXPECT_GT(r.getQuadCount(), 0);
}

}  // namespace
