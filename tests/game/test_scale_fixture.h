// The frame with the rule that gives every new scene the stored vertical scale, that scale at
// 1 and the banner at the bottom: where the scaling tests start.
#pragma once

#include "frame/SceneReplacement.h"
#include "shared/GameState.h"
#include "test_frame_fixture.h"

class ScaleRuleTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        installSceneReplacementRule();
        engine::SettingsStore& store = engine::SettingsStore::getInstance();
        store.setFloatForKey(StoreKey::ScaleRatio, 1.0f);
        store.setBoolForKey(StoreKey::AdGravityBottom, true);
        trace.clear();
    }
};
