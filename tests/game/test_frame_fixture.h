// Sets the engine up as a host does, for the game's unit tests: the engine and the game's
// globals as a new process finds them, content from the build's assets, a fresh writable
// folder, a recorded trace, silent audio and the simulated Java shell answering every lookup.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/FileUtils.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "shared/GameState.h"
#include "support/CleanEngineTest.h"
#include "support/Frames.h"
#include "support/TestGL.h"
#include "support/TraceRecorder.h"

class FrameTest : public testsupport::CleanEngineTest {
protected:
    void SetUp() override {
        CleanEngineTest::SetUp();
        resetGameState();
        char pattern[] = "/tmp/velmora-frame-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dataDir_ = pattern;
        engine::FileUtils::getInstance().setAssetsRoot(VELMORA_ASSETS_DIR);
        engine::FileUtils::getInstance().setWritablePath(dataDir_);
        engine::SettingsStore::getInstance().reload();
        trace.listen();
    }

    void TearDown() override {
        // The engine first: the scenes it tears down may still write the game's globals.
        CleanEngineTest::TearDown();
        resetGameState();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    // The director draws into the process's headless screen (768 x 1024), which the game tests
    // of this binary share; false when no context can be made.
    static bool useHeadlessScreen() {
        std::string whyNot;
        if (!testsupport::testGLContext(&whyNot)) {
            ADD_FAILURE() << "no headless GL context: " << whyNot;
            return false;
        }
        testsupport::screenRenderer();
        return true;
    }

    // A finger (id) at a GL point of the design area, through the director as a player's finger
    // goes: the menus first, then the layers that handle touches, nothing during a transition.
    static engine::Vec2 viewPoint(engine::Vec2 gl) {
        return engine::Director::getInstance().convertToUI(gl);
    }
    static void fingerDown(int id, engine::Vec2 gl) {
        const engine::Vec2 v = viewPoint(gl);
        engine::Director::getInstance().handleTouchesBegin(id, v.x, v.y);
    }
    static void fingerMove(int id, engine::Vec2 gl) {
        const engine::Vec2 v = viewPoint(gl);
        engine::Director::getInstance().handleTouchesMove(id, v.x, v.y);
    }
    static void fingerUp(int id, engine::Vec2 gl) {
        const engine::Vec2 v = viewPoint(gl);
        engine::Director::getInstance().handleTouchesEnd(id, v.x, v.y);
    }
    static void fingerCancel(int id, engine::Vec2 gl) {
        const engine::Vec2 v = viewPoint(gl);
        engine::Director::getInstance().handleTouchesCancel(id, v.x, v.y);
    }

    // A new scene holding `layer` (none: an empty scene), in place of the running one if there
    // is one, after `frames` frames.
    static engine::Scene* runScene(engine::Node* layer = nullptr, int frames = 1) {
        engine::Director& director = engine::Director::getInstance();
        engine::Scene* scene = engine::Scene::create();
        if (layer)
            scene->addChild(layer);
        if (director.getRunningScene()) {
            director.replaceScene(scene);
        } else {
            director.runWithScene(scene);
        }
        testsupport::runFrames(frames);
        return scene;
    }

    // Content from a scratch folder inside the writable one, for tests that write their own files.
    void useScratchAssets() {
        assetsDir_ = dataDir_ + "/assets";
        std::filesystem::create_directories(assetsDir_);
        engine::FileUtils::getInstance().setAssetsRoot(assetsDir_);
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(assetsDir_ + "/" + name) << text;
    }
    void writeBytes(const std::string& name, const unsigned char* bytes, size_t size) {
        std::ofstream(assetsDir_ + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }
    void remove(const std::string& name) { std::filesystem::remove(assetsDir_ + "/" + name); }

    testsupport::TraceRecorder trace;
    std::string dataDir_;
    std::string assetsDir_;
};
