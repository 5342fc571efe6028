// The skeletal data cache: files read once per run, the registry in the settings store, the
// launch reset, the bounded slot table and files that cannot be read.
#include <fstream>

#include "shared/GameState.h"
#include "shared/SkeletonDataCache.h"
#include "test_frame_fixture.h"

namespace {

engine::SettingsStore& store() {
    return engine::SettingsStore::getInstance();
}

// One page with a single 4 x 4 region named "dot". The skeleton's attachment has the same name,
// which is how the two files fit together.
const char* const kAtlasText =
    "dot.png\n"
    "size: 4,4\n"
    "format: RGBA8888\n"
    "filter: Linear,Linear\n"
    "repeat: none\n"
    "dot\n"
    "  rotate: false\n"
    "  xy: 0, 0\n"
    "  size: 4, 4\n"
    "  orig: 4, 4\n"
    "  offset: 0, 0\n"
    "  index: -1\n";

// The smallest skeleton the tests need: one bone, one slot, a default skin, and an "Idle"
// animation that turns the root from 0 to 90 degrees in one second.
const char* const kSkeletonText = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "dot", "bone": "root", "attachment": "dot"}],
  "skins": {"default": {"dot": {"dot": {"width": 4, "height": 4}}}},
  "animations": {"Idle": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}}}
})";

// The atlas page: one white pixel, RGBA.
const unsigned char kOnePixelPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0x0f, 0x04, 0x00, 0x09, 0xfb, 0x03, 0xfd, 0xfb, 0x5e, 0x6b, 0x2b,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// Provides three atlas and skeleton pairs with identical contents, so only the file names can tell
// them apart in the cache and the registry.
class SkeletonCacheTest : public FrameTest {
protected:
    // The base set-up has to run first, because the scratch folder is made inside its writable
    // one. The trace is cleared last, so each test compares only what its own calls record.
    void SetUp() override {
        FrameTest::SetUp();
        useScratchAssets();
        writeBytes("dot.png", kOnePixelPng, sizeof kOnePixelPng);
        for (const char* name : {"dot", "other", "third"}) {
            write(std::string(name) + ".atlas", kAtlasText);
            write(std::string(name) + ".json", kSkeletonText);
        }
        trace.clear();
    }

    // What launch stores after the reset (the registry's start values).
    static void storeLaunchValues() {
        // Slot numbers start at 1, so the first atlas after a reset goes into mydata[1]. The
        // registry counter starts at its first entry, 1000, the key under which the next atlas
        // name is stored.
        store().setIntegerForKey(StoreKey::SpineIndex, 1);
        store().setBoolForKey(StoreKey::IsAppOpenFirstTimeSpine, false);
        store().setIntegerForKey(StoreKey::SpineResetData, SkeletonDataCache::kFirstRegistryEntry);
    }
};

// Fixes the full order of a first construction: the slots are prepared, the files read, the atlas
// flagged and given slot 1, then its name is stored under registry key 1000. Both counters move on
// by one, to 2 and 1001, and each write is followed by its own flush.
TEST_F(SkeletonCacheTest, FirstConstructionReadsTheFilesAndRegistersTheAtlas) {
    engine::SkeletonAnimation* node =
        SkeletonDataCache::createSkeleton("dot.json", "dot.atlas", 1.0f);
    ASSERT_NE(node, nullptr);
    const std::vector<std::string> expected = {
        // slot preparation
        "store set SpineIndex int 1",
        "store flush",
        "store set IsAppOpenFirsTime_Spine bool true",
        "store flush",
        "store set SpineResetData int 1000",
        "store flush",
        // read from the files
        "log dot.atlas Created From File ",
        "store set SpineDataFlag_dot.atlas bool true",
        "store flush",
        "store set SpineDataIndexNumber_dot.atlas int 1",
        "store flush",
        "log FileName ==> dot.atlas",
        "log IndexNumber ==> 1",
        "store set SpineIndex int 2",
        "store flush",
        "store set 1000 string \"dot.atlas\"",
        "store flush",
        "store set SpineResetData int 1001",
        "store flush",
    };
    EXPECT_EQ(trace.lines(), expected);
    // The cache keeps the data and the node only borrows it, so the node must not free it: later
    // nodes for the same atlas use the same pointer.
    EXPECT_FALSE(node->getOwnsSkeletonData());
    // Stops the test here if the slot table was not made, since the next line indexes it.
    ASSERT_TRUE(mydata);
    EXPECT_EQ(node->getSkeletonData(), mydata[1].data.get());
    EXPECT_TRUE(node->setAnimation(1, "Idle", true));
}

TEST_F(SkeletonCacheTest, SecondConstructionTakesTheCachedDataWithoutReadingFiles) {
    engine::SkeletonAnimation* first =
        SkeletonDataCache::createSkeleton("dot.json", "dot.atlas", 1.0f);
    // With both files gone, the second construction can only succeed from memory.
    remove("dot.atlas");
    remove("dot.json");
    trace.clear();

    engine::SkeletonAnimation* second =
        SkeletonDataCache::createSkeleton("dot.json", "dot.atlas", 1.0f);
    // No store line appears here: a cache hit changes neither the flag, the slot number nor the
    // counters.
    const std::vector<std::string> expected = {
        "log dot.atlas Created From Cache Animations ",
        "log FileName ==> dot.atlas",
        "log IndexNumber ==> 1",
        "log ownsSkeletonData====0",
    };
    EXPECT_EQ(trace.lines(), expected);
    // Both nodes share one data object rather than holding equal copies.
    EXPECT_EQ(second->getSkeletonData(), first->getSkeletonData());
    EXPECT_TRUE(second->setAnimation(1, "Idle", true));
}

TEST_F(SkeletonCacheTest, LaunchResetForgetsEveryRegisteredAtlas) {
    SkeletonDataCache::createSkeleton("dot.json", "dot.atlas", 1.0f);
    SkeletonDataCache::createSkeleton("other.json", "other.atlas", 1.0f);
    EXPECT_EQ(store().getIntegerForKey("SpineDataIndexNumber_other.atlas"), 2);
    EXPECT_EQ(store().getStringForKey("1001"), "other.atlas");
    // Two atlases took entries 1000 and 1001, so the counter stands at 1002, one past the last
    // used entry.
    EXPECT_EQ(store().getIntegerForKey(StoreKey::SpineResetData), 1002);
    trace.clear();

    SkeletonDataCache::resetRegistry();
    EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_dot.atlas"));
    EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_other.atlas"));
    const std::vector<std::string> logged = trace.startingWith("log ");
    // At least two lines, as only the first two are compared. They show the entries being walked
    // in the order they were registered.
    ASSERT_GE(logged.size(), 2u);
    EXPECT_EQ(logged[0], "log dot.atlas");
    EXPECT_EQ(logged[1], "log other.atlas");
    // Every write is flushed at once.
    const std::vector<std::string>& all = trace.lines();
    // Checked pair by pair: a write as the very last line fails too, because no flush could follow
    // it.
    for (size_t i = 0; i < all.size(); i++) {
        if (all[i].rfind("store set", 0) == 0) {
            ASSERT_LT(i + 1, all.size());
            EXPECT_EQ(all[i + 1], "store flush");
        }
    }

    // The next run reads the files again, into the first slot.
    storeLaunchValues();
    trace.clear();
    engine::SkeletonAnimation* node =
        SkeletonDataCache::createSkeleton("other.json", "other.atlas", 1.0f);
    EXPECT_TRUE(trace.has("log other.atlas Created From File "));
    // This atlas had slot 2 before the reset. It now gets slot 1, which shows that numbering
    // restarts and that the old number is not reused.
    EXPECT_EQ(store().getIntegerForKey("SpineDataIndexNumber_other.atlas"), 1);
    EXPECT_EQ(node->getSkeletonData(), mydata[1].data.get());
}

// On a store where nothing was ever registered, the reset must leave no trace at all: no write, no
// flush and no log line.
TEST_F(SkeletonCacheTest, FirstRunResetDoesNothing) {
    SkeletonDataCache::resetRegistry();
    EXPECT_TRUE(trace.lines().empty());
}

TEST_F(SkeletonCacheTest, TheLastSlotIsUsedAndAnAtlasBeyondItIsNotCached) {
    // Slots prepared, every slot up to 198 taken.
    SkeletonDataCache::createSkeleton("dot.json", "dot.atlas", 1.0f);
    // Moves the next free slot to 199, the last one of 200, without building 198 skeletons. The
    // earlier construction is needed so that the table is already prepared; otherwise the
    // preparation would set the index back to 1.
    store().setIntegerForKey(StoreKey::SpineIndex, SkeletonDataCache::kSlotCount - 1);

    engine::SkeletonAnimation* last =
        SkeletonDataCache::createSkeleton("other.json", "other.atlas", 1.0f);
    EXPECT_EQ(store().getIntegerForKey("SpineDataIndexNumber_other.atlas"), 199);
    EXPECT_EQ(last->getSkeletonData(), mydata[199].data.get());
    // The index now equals the slot count, which means full: valid slots end one below it.
    EXPECT_EQ(store().getIntegerForKey(StoreKey::SpineIndex), SkeletonDataCache::kSlotCount);
    trace.clear();

    engine::SkeletonAnimation* beyond =
        SkeletonDataCache::createSkeleton("third.json", "third.atlas", 1.0f);
    ASSERT_NE(beyond, nullptr);
    // One log line and no store line: the atlas gets no flag, no slot number and no registry
    // entry, and the index stays at 200.
    EXPECT_EQ(trace.startingWith("log ").size(), 1u);
    EXPECT_TRUE(trace.startingWith("store ").empty());
    EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_third.atlas"));
    // Read from its files and owned by the node: it draws and animates like any other.
    EXPECT_TRUE(beyond->getOwnsSkeletonData());
    EXPECT_TRUE(beyond->setAnimation(1, "Idle", true));

    // Again: the same, never a cache hit on a slot that does not exist.
    trace.clear();
    // Since no flag was stored, the lookup misses again and the node is built from the files a
    // second time.
    SkeletonDataCache::createSkeleton("third.json", "third.atlas", 1.0f);
    EXPECT_EQ(trace.startingWith("log ").size(), 1u);
}

TEST_F(SkeletonCacheTest, ADamagedSlotNumberIsNeverUsed) {
    SkeletonDataCache::createSkeleton("dot.json", "dot.atlas", 1.0f);
    // Covers both sides of the valid range 1 to 199: zero, a negative number, the first number
    // past the end and a very large one.
    for (int bad : {0, -7, SkeletonDataCache::kSlotCount, 1 << 30}) {
        SCOPED_TRACE(bad);
        store().setIntegerForKey(StoreKey::SpineIndex, bad);
        trace.clear();
        engine::SkeletonAnimation* node =
            SkeletonDataCache::createSkeleton("other.json", "other.atlas", 1.0f);
        EXPECT_TRUE(node->getOwnsSkeletonData());
        // Nothing is written, so other.atlas stays unflagged and the next bad value meets the same
        // check instead of a cache hit.
        EXPECT_TRUE(trace.startingWith("store ").empty());
    }
}

TEST_F(SkeletonCacheTest, ARegistryThatNamesNoDataInThisProcessReadsTheFilesAgain) {
    // A store left behind by a run that stopped between registering and resetting.
    SkeletonDataCache::createSkeleton("dot.json", "dot.atlas", 1.0f);
    // The store claims that ghost.atlas is cached in slot 150, but nothing was loaded there in
    // this process. The flag and the number alone must not be believed.
    store().setBoolForKey("SpineDataFlag_ghost.atlas", true);
    store().setIntegerForKey("SpineDataIndexNumber_ghost.atlas", 150);
    write("ghost.atlas", kAtlasText);
    write("ghost.json", kSkeletonText);
    trace.clear();

    engine::SkeletonAnimation* node =
        SkeletonDataCache::createSkeleton("ghost.json", "ghost.atlas", 1.0f);
    EXPECT_TRUE(trace.has("log ghost.atlas Created From File "));
    const int slot = store().getIntegerForKey("SpineDataIndexNumber_ghost.atlas");
    // The stale 150 is replaced by the next free slot: dot.atlas holds 1, so this one gets 2.
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(node->getSkeletonData(), mydata[slot].data.get());

    // A slot that holds another atlas's data is not taken either.
    store().setIntegerForKey("SpineDataIndexNumber_ghost.atlas", 1);
    trace.clear();
    node = SkeletonDataCache::createSkeleton("ghost.json", "ghost.atlas", 1.0f);
    EXPECT_TRUE(trace.has("log ghost.atlas Created From File "));
    EXPECT_NE(node->getSkeletonData(), mydata[1].data.get());
}

// One way for the pair of files to be unreadable. A null text means that the file is left out, and
// a null log text that the exact wording is not fixed.
struct UnreadableCase {
    const char* what;
    const char* atlasText;     // null: no file
    const char* skeletonText;  // null: no file
    const char* logged;        // null: the reader's own text
};

TEST_F(SkeletonCacheTest, UnreadableFilesGiveANodeThatDrawsNothing) {
    const UnreadableCase cases[] = {
        {"no atlas", nullptr, kSkeletonText,
         "log Error reading atlas file. bad.atlas: the file cannot be read"},
        {"no skeleton file", kAtlasText, nullptr,
         "log Error reading skeleton data file. bad.json: the file cannot be read"},
        {"skeleton file not JSON", kAtlasText, "{ bones: oops", nullptr},
        {"region missing from the atlas", "dot.png\nsize: 4,4\n", kSkeletonText, nullptr},
    };
    for (const UnreadableCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case wrote, so a null text really means a missing file.
        // Removing a file that does not exist is no error.
        remove("bad.atlas");
        remove("bad.json");
        if (c.atlasText)
            write("bad.atlas", c.atlasText);
        if (c.skeletonText)
            write("bad.json", c.skeletonText);
        trace.clear();

        engine::SkeletonAnimation* node =
            SkeletonDataCache::createSkeleton("bad.json", "bad.atlas", 1.0f);
        ASSERT_NE(node, nullptr);
        const std::vector<std::string> logged = trace.startingWith("log ");
        ASSERT_FALSE(logged.empty());
        if (c.logged) {
            // The last log line is compared, so lines logged before the error do not matter.
            EXPECT_EQ(logged.back(), c.logged);
        } else {
            EXPECT_NE(logged.back(), "log Error reading skeleton data file.");
            // "log " alone is four characters, so a longer line proves that the reader gave some
            // reason of its own.
            EXPECT_GT(logged.back().size(), 4u);
        }
        // Nothing is registered: a later construction tries the files again.
        EXPECT_FALSE(store().getBoolForKey("SpineDataFlag_bad.atlas"));
        // Failed data is not put into the cache, so ownership stays with the node.
        EXPECT_TRUE(node->getOwnsSkeletonData());
        // The results are not checked: an empty node only has to take the calls a normal one gets
        // and come through a frame.
        node->setSkin("default");
        node->setAnimation(1, "Idle", true);
        testsupport::runFrames(1);
    }
}

TEST_F(SkeletonCacheTest, ADamagedResetCounterStartsTheRegistryAgain) {
    SkeletonDataCache::createSkeleton("dot.json", "dot.atlas", 1.0f);
    // Two values below the first entry, 1000, and the largest int, which could not be counted up
    // by one without overflow.
    for (int bad : {0, 999, 2147483647}) {
        SCOPED_TRACE(bad);
        store().setIntegerForKey(StoreKey::SpineResetData, bad);
        // From the second round on, other.atlas is already cached. Without clearing its flag the
        // construction would be a hit, register nothing and leave the bad counter in place.
        store().setBoolForKey("SpineDataFlag_other.atlas", false);
        SkeletonDataCache::createSkeleton("other.json", "other.atlas", 1.0f);
        // Entry 1000 held dot.atlas until now; starting again overwrites it, and the counter moves
        // on to 1001.
        EXPECT_EQ(store().getStringForKey("1000"), "other.atlas");
        EXPECT_EQ(store().getIntegerForKey(StoreKey::SpineResetData), 1001);
    }
}

TEST_F(SkeletonCacheTest, ADamagedResetCounterDoesNotStallTheLaunch) {
    // Read as it stands, the counter would mean two billion store writes and flushes.
    store().setIntegerForKey(StoreKey::SpineResetData, 2000000000);
    trace.clear();
    SkeletonDataCache::resetRegistry();
    // The walk is capped by the slot count, so a counter of two billion costs exactly 200 writes.
    EXPECT_EQ(trace.startingWith("store set").size(),
              static_cast<size_t>(SkeletonDataCache::kSlotCount));
}

}  // namespace
