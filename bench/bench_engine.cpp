// The engine's hot paths on a real headless GL ES 2.0 context: a busy frame (update and draw
// submission), tag look-ups in a big batch, and brush stamps into a window-sized render texture.
// Rows that hand work to GL finish every frame (glFinish) inside the timed span and report the
// calling thread's CPU, the whole process's CPU and wall time per finished frame (FrameCost.h).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchGL.h"
#include "FrameCost.h"
#include "engine/action/Actions.h"
#include "engine/base/Ref.h"
#include "engine/data/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatch.h"
#include "engine/testing/ResetForTests.h"
#include "hosts/shared/HeadlessGL.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// A few pictures in a scratch assets folder, made once for the whole run, and the director's
// renderer on the run's headless context.
struct World {
    std::string assets;

    World() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::exit(1);
        assets = pattern + "/";
        writePicture("a.png", 48, 48, 255, 200, 200, 255);
        writePicture("b.png", 32, 64, 200, 255, 200, 200);
        writePicture("c.png", 24, 24, 200, 200, 255, 255);
        writePicture("brush.png", 64, 64, 255, 255, 255, 255);
        writeAtlas();
    }
    // The same three pictures as regions of one premultiplied page, 2 pixels apart.
    void writeAtlas() {
        struct Region {
            const char* name;
            int x, w, h;
            unsigned char r, g, b, a;
        };
        const Region regions[] = {{"atlas_a.png", 2, 48, 48, 255, 200, 200, 255},
                                  {"atlas_b.png", 54, 32, 64, 200, 255, 200, 200},
                                  {"atlas_c.png", 90, 24, 24, 200, 200, 255, 255}};
        const int width = 116, height = 68;
        std::vector<unsigned char> page(static_cast<size_t>(width) * height * 4, 0);
        std::string list = "{\"pages\": [{\"file\": \"busy_page.png\", \"pictures\": {";
        for (const Region& r : regions) {
            for (int y = 0; y < r.h + 4; ++y)
                for (int x = r.x - 2; x < r.x + r.w + 2; ++x) {
                    unsigned char* p = &page[(static_cast<size_t>(y) * width + x) * 4];
                    p[0] = static_cast<unsigned char>(r.r * r.a / 255);
                    p[1] = static_cast<unsigned char>(r.g * r.a / 255);
                    p[2] = static_cast<unsigned char>(r.b * r.a / 255);
                    p[3] = r.a;
                }
            list += std::string(r.x == 2 ? "" : ", ") + "\"" + r.name + "\": [" +
                    std::to_string(r.x) + ", 2, " + std::to_string(r.w) + ", " +
                    std::to_string(r.h) + "]";
        }
        savePng(assets + "busy_page.png", page.data(), width, height);
        std::FILE* f = std::fopen((assets + "atlases.json").c_str(), "w");
        if (f) {
            std::fputs((list + "}}]}").c_str(), f);
            std::fclose(f);
        }
    }
    ~World() {
        std::error_code ignored;
        std::filesystem::remove_all(assets, ignored);
    }
    void writePicture(const char* name, int w, int h, unsigned char r, unsigned char g,
                      unsigned char b, unsigned char a) {
        std::vector<unsigned char> rgba;
        for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {r, g, b, a});
        savePng(assets + name, rgba.data(), w, h);
    }
    // A clean engine whose renderer draws into the headless screen, reading these pictures.
    void resetDirector() {
        bench::cleanEngine();
        FileUtils::getInstance().setAssetsRoot(assets);
    }
};

World& world() {
    static World w;
    return w;
}

// 600 sprites turning, 1,000 children in two sprite batches and 20 running actions on each of
// 100 nodes, all times `scale`; with `atlas`, the pictures are regions of one page.
Scene* busyScene(int scale, bool atlas) {
    Scene* scene = Scene::create();
    const char* separate[] = {"a.png", "b.png", "c.png"};
    const char* regions[] = {"atlas_a.png", "atlas_b.png", "atlas_c.png"};
    const char* const* pictures = atlas ? regions : separate;
    for (int i = 0; i < 600 * scale; ++i) {
        Sprite* sprite = Sprite::create(pictures[i % 3]);
        sprite->setPosition(static_cast<float>(i * 37 % 768), static_cast<float>(i * 53 % 1024));
        sprite->runAction(RepeatForever::create(RotateBy::create(1.0f + (i % 5) * 0.25f, 90)));
        scene->addChild(sprite);
    }
    for (const char* picture : {pictures[0], pictures[2]}) {
        SpriteBatch* batch = SpriteBatch::create(picture, 500 * scale);
        for (int i = 0; i < 500 * scale; ++i) {
            Sprite* sprite = Sprite::create(picture);
            sprite->setPosition(static_cast<float>(i * 13 % 768),
                                static_cast<float>(i * 29 % 1024));
            batch->addChild(sprite, 0, i);
        }
        scene->addChild(batch);
    }
    for (int n = 0; n < 100 * scale; ++n) {
        Sprite* node = Sprite::create(pictures[1]);
        node->setPosition(static_cast<float>(n * 7 % 768), static_cast<float>(n * 11 % 1024));
        for (int k = 0; k < 20; ++k) {
            const float d = 0.5f + 0.1f * k;
            FiniteTimeAction* step = nullptr;
            switch (k % 5) {
                case 0:
                    step = Sequence::create(
                        {MoveBy::create(d, Vec2(10, 0)), MoveBy::create(d, Vec2(-10, 0))});
                    break;
                case 1:
                    step = Sequence::create({ScaleTo::create(d, 1.2f), ScaleTo::create(d, 1.0f)});
                    break;
                case 2:
                    step = Sequence::create({FadeTo::create(d, 128), FadeTo::create(d, 255)});
                    break;
                case 3:
                    step = RotateBy::create(d, 30);
                    break;
                default:
                    step = Sequence::create(
                        {TintTo::create(d, 200, 200, 255), TintTo::create(d, 255, 255, 255)});
                    break;
            }
            node->runAction(RepeatForever::create(step));
        }
        scene->addChild(node);
    }
    return scene;
}

// What one frame costs, by how much of the frame runs (range(1)):
//   0  update only (timers and actions); the renderer has no GL, so nothing is drawn;
//   1  update and draw submission: the whole frame into a 1 x 1 viewport, so the software
//      rasteriser has almost no pixels to fill;
//   2  the whole frame at 768 x 1024, finished: llvmpipe sets up, bins and fills every triangle
//      (work a phone's GPU does in hardware), on the calling thread when pinned to one core,
//      on its own threads otherwise;
//   3  the engine's own share: update, then the scene visited into a renderer that builds and
//      batches every quad but hands nothing to GL.
// range(2) 1 draws as the renderer once did (every batch sampling all eight units, every quad
// drawn and blended), the baseline; range(3) 1 takes the pictures from one atlas page.
enum FrameMode { kUpdateOnly = 0, kSubmission = 1, kFullFrame = 2, kEngineOnly = 3 };

void BM_BusyFrame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const auto mode = static_cast<FrameMode>(state.range(1));
    const bool oldShader = state.range(2) != 0;
    const bool atlas = state.range(3) != 0;
    world().resetDirector();
    Director& director = Director::getInstance();
    director.getRenderer().setBaselineDrawing(oldShader);
    if (mode == kUpdateOnly || mode == kEngineOnly)
        director.getRenderer().invalidateGL();
    if (mode == kSubmission)
        director.getOpenGLView()->setFrameSize(1, 1);
    // For the engine's share: one renderer keeps the context ready (textures have GL names),
    // the other, never set up, drops what it would draw.
    Renderer uploader, dropper;
    if (mode == kEngineOnly)
        uploader.initGL();
    Scene* scene = busyScene(scale, atlas);
    director.runWithScene(scene);
    // Settle: the scene enters, textures upload, every action has had its first step.
    for (int i = 0; i < 3; ++i) director.mainLoop(kFrame);
    glFinish();
    const std::size_t allocationsBefore = bench::allocationCount();
    bench::CostMeter meter;
    for (auto _ : state) {
        director.mainLoop(kFrame);
        if (mode == kEngineOnly) {
            dropper.resetStats();
            scene->visit(dropper, AffineTransform::identity(), false);
            dropper.flush();
        } else if (mode != kUpdateOnly) {
            glFinish();
        }
    }
    meter.report(state);
    // Steady frames must not allocate: this stays 0.
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - allocationsBefore) /
        static_cast<double>(state.iterations());
    Renderer& renderer = mode == kEngineOnly ? dropper : director.getRenderer();
    state.counters["draw_calls"] = renderer.getDrawCalls();
    state.counters["quads"] = renderer.getQuadCount();
    engine::resetForTests();
}
BENCHMARK(BM_BusyFrame)
    ->ArgNames({"scale", "mode", "old", "atlas"})
    ->ArgsProduct({{1, 2, 4}, {kUpdateOnly, kEngineOnly, kSubmission, kFullFrame}, {0}, {0}})
    ->Args({1, kFullFrame, 1, 0})
    ->Args({1, kFullFrame, 0, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_TagLookups(benchmark::State& state) {
    const int children = static_cast<int>(state.range(0));
    world().resetDirector();
    SpriteBatch* batch = SpriteBatch::create("c.png", static_cast<size_t>(children));
    batch->retain();
    for (int i = 0; i < children; ++i) batch->addChild(Sprite::create("c.png"), 0, i);
    AutoreleasePool::drain();
    // Walk every tag one by one, as the screens do.
    for (auto _ : state) {
        for (int tag = 0; tag < children; ++tag)
            benchmark::DoNotOptimize(batch->getChildByTag(tag));
    }
    state.SetItemsProcessed(state.iterations() * children);
    batch->release();
    engine::resetForTests();
}
BENCHMARK(BM_TagLookups)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The spa's stroke: each stamp moves and turns the brush, restricts writes to alpha, draws
// the brush by a direct visit and re-enables every channel.
void BM_BrushStamps(benchmark::State& state) {
    const int stamps = static_cast<int>(state.range(0));
    world().resetDirector();
    RenderTexture* texture = RenderTexture::create(768, 1024);
    texture->retain();
    texture->clear(1, 0, 0, 1);
    Sprite* brush = Sprite::create("brush.png");
    brush->retain();
    brush->setBlendFunc({GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
    AutoreleasePool::drain();
    Renderer& renderer = Director::getInstance().getRenderer();
    glFinish();
    bench::CostMeter meter;
    for (auto _ : state) {
        renderer.resetStats();
        texture->begin();
        for (int i = 0; i < stamps; ++i) {
            brush->setPosition(191.0f + static_cast<float>(i % 435),
                               301.0f + static_cast<float>(i / 435 % 435));
            brush->setRotation(static_cast<float>(i * 37 % 360));
            texture->setColorMask(false, false, false, true);
            texture->visit(brush);
            texture->setColorMask(true, true, true, true);
        }
        texture->end();
        glFinish();
    }
    meter.report(state);
    state.counters["draw_calls"] = renderer.getDrawCalls();
    state.SetItemsProcessed(state.iterations() * stamps);
    brush->release();
    texture->release();
    engine::resetForTests();
}
BENCHMARK(BM_BrushStamps)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
const bool kComparisons = [] {
    bench::compareRows("BM_BusyFrame/scale:1/mode:2/old:0/atlas:0",
                       "BM_BusyFrame/scale:1/mode:2/old:1/atlas:0",
                       "busy frame: now / as the renderer once drew");
    return true;
}();
}  // namespace
