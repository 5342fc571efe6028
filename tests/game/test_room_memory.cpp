// Memory that stays flat over visits to the rooms: leaving a room lets its pictures and atlas
// pages go (the frame's own stay cached), so a visit to each room and back leaves the process
// about as large as before it, and coming back reads the room's pictures again.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "dressup/DressupView.h"
#include "dressup/gameConfigDressup2.h"
#include "engine/render/Texture2D.h"
#include "frame/LevelScreen.h"
#include "hair/HairSalon.h"
#include "hair/HairSalonViewConfig.h"
#include "makeup/MakeUpView.h"
#include "makeup/gameConfigMakeup.h"
#include "shared/Activities.h"
#include "shared/GameState.h"
#include "spa/SpaView.h"
#include "spa/SpaViewConfig.h"
#include "test_frame_fixture.h"

namespace {

// The process's resident memory now, in MB.
double residentMB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

struct Room {
    const char* name;
    int number;        // its row in the activities' table
    const char* page;  // its atlas page, let go when it is left
};

const Room kRooms[] = {
    {"hair salon", kHairSalon, "atlas_hair_0.png"},
    {"spa", kSpa, "atlas_spa_0.png"},
    {"make-up", kMakeUp, "atlas_makeup_0.png"},
    {"wardrobe", kDressUp, "atlas_dressup_0.png"},
};

class RoomMemoryTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Mesa's rasteriser threads each keep memory of their own that comes and goes with
        // their timing; with none (when this process makes its GL context here, as under
        // ctest), what is measured is the game's.
        setenv("LP_NUM_THREADS", "0", 0);
        ASSERT_TRUE(useHeadlessScreen());
        gameConfigDressup2::Initialize();
        gameConfigMakeup::Initialize();
        SpaViewConfig::Initialize();
        HairSalonViewConfig::Initialize();
    }

    static void show(engine::Scene* scene) {
        engine::Director::getInstance().replaceScene(scene);
        testsupport::runFrames(20);
    }
    static engine::TextureCache& cache() {
        return engine::Director::getInstance().getTextureCache();
    }
    // Whether the cache holds the atlas page `file` of the assets folder.
    static bool holdsPage(const std::string& file) {
        for (engine::Texture2D* texture : engine::Texture2D::liveTextures()) {
            const std::string& path = texture->getSourcePath();
            if (path.size() > file.size() &&
                path.compare(path.size() - file.size(), file.size(), file) == 0 &&
                path[path.size() - file.size() - 1] == '/')
                return true;
        }
        return false;
    }
    void visitEachRoomAndBack() {
        for (const Room& room : kRooms) {
            show(activityScene(room.number));
            EXPECT_TRUE(holdsPage(room.page)) << room.name;
            // A picture two rooms show lives with the frame's, never in one room's page.
            for (const Room& other : kRooms) {
                if (&other != &room) {
                    EXPECT_FALSE(holdsPage(other.page)) << room.name << " holds " << other.page;
                }
            }
            show(LevelScreen::scene());
            EXPECT_FALSE(holdsPage(room.page)) << room.name << " left its page behind";
        }
    }
};

TEST_F(RoomMemoryTest, LeavingARoomLetsItsPagesGoAndTheFramesStay) {
    runScene();
    show(LevelScreen::scene());
    ASSERT_TRUE(holdsPage("atlas_frame_0.png"));
    visitEachRoomAndBack();
    // The frame's page stays for the screens that come back.
    EXPECT_TRUE(holdsPage("atlas_frame_0.png"));
    EXPECT_TRUE(cache().isResident("Level_Next.png"));
    EXPECT_FALSE(cache().isResident("HV_Background.png"));
}

TEST_F(RoomMemoryTest, AVisitToEachRoomAndBackLeavesTheResidentMemoryWithinATenth) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#endif
    runScene();
    show(LevelScreen::scene());
    // The first round warms what GL keeps for good once it has drawn each room (Mesa's compiled
    // shader variants and its binning buffers, some 80 MB on the software renderer); the
    // rooms' own memory is what comes and goes after it.
    visitEachRoomAndBack();
    const double before = residentMB();
    visitEachRoomAndBack();
    const double afterOne = residentMB();
    for (int round = 0; round < 3; ++round) visitEachRoomAndBack();
    const double afterFour = residentMB();
    std::printf(
        "resident memory: %.1f MB before, %.1f MB after a visit to each room, %.1f MB "
        "after three more\n",
        before, afterOne, afterFour);
    EXPECT_LE(afterOne, before * 1.10);
    EXPECT_LE(afterFour, afterOne * 1.10);
}

}  // namespace
