// Shared by the scene-graph, action, timer, dispatch and director tests: an engine reset to a
// new process's state for every case, its trace recorded, frames of the engine's step, and
// small node types that record what happens to them. Nothing here needs GL: the director draws
// only once its renderer is initialised.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/CleanEngineTest.h"
#include "support/Frames.h"
#include "support/TraceRecorder.h"

namespace scenetest {

constexpr float kFrame = static_cast<float>(engine::kFrameSeconds);

// Records what its node was told: entering, leaving, being drawn (with its world transform).
struct Journal {
    std::vector<std::string> events;
    void add(std::string event) { events.push_back(std::move(event)); }
    int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event ? 1 : 0;
        return n;
    }
};

class RecordingNode : public engine::Node {
public:
    static RecordingNode* create(const std::string& name, Journal* journal) {
        auto* node = new RecordingNode();
        node->init();
        node->setName(name);
        node->journal_ = journal;
        node->autorelease();
        return node;
    }
    void draw(engine::Renderer&, const engine::AffineTransform& nodeToWorld) override {
        lastWorld = nodeToWorld;
        if (journal_)
            journal_->add("draw " + getName());
    }
    void onEnter() override {
        Node::onEnter();
        if (journal_)
            journal_->add("enter " + getName());
    }
    void onExit() override {
        if (journal_)
            journal_->add("exit " + getName());
        Node::onExit();
    }
    void update(float dt) override {
        updates.push_back(dt);
        if (journal_)
            journal_->add("update " + getName());
    }
    engine::AffineTransform lastWorld;
    std::vector<float> updates;

private:
    Journal* journal_ = nullptr;
};

// A layer standing for a game screen: named like its class, recording its touches and keys.
class RecordingLayer : public engine::Layer {
public:
    static RecordingLayer* create(const std::string& name, Journal* journal = nullptr) {
        auto* layer = new RecordingLayer();
        layer->init();
        layer->setName(name);
        layer->journal_ = journal;
        layer->autorelease();
        return layer;
    }
    void onTouchesBegan(const engine::TouchList& touches) override { record("began", touches); }
    void onTouchesMoved(const engine::TouchList& touches) override { record("moved", touches); }
    void onTouchesEnded(const engine::TouchList& touches) override { record("ended", touches); }
    void onTouchesCancelled(const engine::TouchList& touches) override {
        record("cancelled", touches);
    }
    void onBackKey() override {
        if (journal_)
            journal_->add(getName() + " back");
        if (onBack)
            onBack();
    }
    void onEnter() override {
        Layer::onEnter();
        if (journal_)
            journal_->add("enter " + getName());
    }
    void onExit() override {
        if (journal_)
            journal_->add("exit " + getName());
        Layer::onExit();
    }
    // Runs inside the handler, after recording.
    std::function<void(const std::string& phase)> onTouch;
    std::function<void()> onBack;
    engine::Vec2 lastLocation, lastPrevious;

private:
    void record(const char* phase, const engine::TouchList& touches) {
        lastLocation = touches.front()->getLocation();
        lastPrevious = touches.front()->getPreviousLocation();
        if (journal_)
            journal_->add(getName() + " " + phase);
        if (onTouch)
            onTouch(phase);
    }
    Journal* journal_ = nullptr;
};

// A scene that says when it is destroyed.
class MortalScene : public engine::Scene {
public:
    static MortalScene* create(bool* destroyed) { return make<MortalScene>(destroyed); }
    ~MortalScene() override {
        if (destroyed_)
            *destroyed_ = true;
    }

protected:
    // A new, autoreleased scene of a kind derived from this one.
    template <typename Kind>
    static Kind* make(bool* destroyed) {
        auto* scene = new Kind();
        scene->init();
        scene->destroyed_ = destroyed;
        scene->autorelease();
        return scene;
    }

private:
    bool* destroyed_ = nullptr;
};

// A scene holding one layer, as every game screen is made.
inline engine::Scene* sceneWith(engine::Layer* layer) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

// A picture of w x h of one colour, made in memory (no file, no GL needed).
inline engine::Texture2D* solidTexture(int w, int h, unsigned char r = 255, unsigned char g = 255,
                                       unsigned char b = 255, unsigned char a = 255) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    return engine::Texture2D::createWithPixels(pixels.data(), w, h);
}

class EngineTest : public testsupport::CleanEngineTest {
protected:
    void SetUp() override {
        CleanEngineTest::SetUp();
        trace.listen();
    }

    engine::Director& director() { return engine::Director::getInstance(); }
    void frames(int count, float dt = kFrame) { testsupport::runFrames(count, dt); }
    // Runs the scene and the one frame that makes it the running scene.
    engine::Scene* run(engine::Scene* scene) {
        director().runWithScene(scene);
        frames(1);
        return scene;
    }

    testsupport::TraceRecorder trace;
};

}  // namespace scenetest
