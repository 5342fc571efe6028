// Values from the shell and the settings store that no banner can mean: a squeeze value that
// would shrink the scene to nothing, flip it or blow it up keeps the scale, and a stored ratio
// that is not a usable scale gives new scenes 1.
#include <cmath>
#include <limits>
#include <string>

#include "engine/scene/Scene.h"
#include "frame/SceneReplacement.h"
#include "shared/GameState.h"
#include "test_scale_fixture.h"

namespace {

engine::SettingsStore& store() {
    return engine::SettingsStore::getInstance();
}

class OutsideValuesTest : public ScaleRuleTest {};

TEST_F(OutsideValuesTest, ASqueezeValueNoBannerCanMeanKeepsTheScale) {
    for (const char* value : {"-2", "-100", "1001", "2147483647", "-2147483648", "99999999999"}) {
        SCOPED_TRACE(value);
        engine::Scene* scene = runScene();
        trace.clear();
        ScaleMyView(value);
        testsupport::runFrames(40);
        EXPECT_EQ(scene->getScaleY(), 1.0f);
        EXPECT_EQ(store().getFloatForKey(StoreKey::ScaleRatio), 1.0f);
        EXPECT_EQ(trace.startingWith("store").size(), 0u);
        const std::vector<std::string> logged = trace.startingWith("log ");
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("ScaleMyView: "), std::string::npos) << logged[0];
    }
    // The ends of the range still squeeze: -1 to 1 %, 1000 to ten screens.
    engine::Scene* scene = runScene();
    ScaleMyView("-1");
    testsupport::runFrames(40);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.01f);
    ScaleMyView("1000");
    testsupport::runFrames(40);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 10.02f);
}

TEST_F(OutsideValuesTest, AStoredRatioThatIsNoScaleGivesNewScenesOne) {
    for (float ratio : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity(), 1e30f}) {
        SCOPED_TRACE(ratio);
        store().setFloatForKey(StoreKey::ScaleRatio, ratio);
        trace.clear();
        engine::Scene* scene = runScene();
        EXPECT_EQ(scene->getScaleY(), 1.0f);
        const std::vector<std::string> logged = trace.startingWith("log Scale_Ratio ");
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("is not a usable scale; the scene keeps 1"), std::string::npos);
    }
    store().setFloatForKey(StoreKey::ScaleRatio, 0.91f);
    EXPECT_FLOAT_EQ(runScene()->getScaleY(), 0.91f);
}

}  // namespace
