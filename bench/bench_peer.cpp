// The peer: the busy frame's workload drawn by SDL2's own renderer (its GL ES 2 back end, on
// the same Mesa, in a hidden window of the offscreen video driver), finished the same way and
// measured the same way as BM_BusyFrame/mode:2, in the same run. The closing table prints the
// project's row as a ratio of this one. range(1) 1 draws every picture from one atlas texture,
// as the project's row of the same argument does; range(2) 1 switches SDL's batching on.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchGL.h"
#include "FrameCost.h"

namespace {

struct Picture {
    int w, h;
    Uint8 r, g, b, a;
};
// The busy frame's pictures: a, b, c.
constexpr Picture kPictures[] = {
    {48, 48, 255, 200, 200, 255}, {32, 64, 200, 255, 200, 200}, {24, 24, 200, 200, 255, 255}};

struct Peer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    void (*finish)() = nullptr;
    SDL_Texture* own[3] = {};  // one texture a picture
    SDL_Texture* atlas = nullptr;
    SDL_Rect atlasRect[3] = {};

    // With `batching`, SDL's renderer gathers consecutive copies into few draw calls (as a
    // game programmer would switch it on); off, each copy is a draw call of its own.
    bool open(bool batching) {
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, batching ? "1" : "0");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        // Filtered as the engine's textures are (SDL's default would be nearest).
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return fail("SDL video");
        window = SDL_CreateWindow("peer", 0, 0, 768, 1024, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window)
            return fail("window");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer)
            return fail("renderer");
        finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        int x = 0;
        SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 128, 64, 32, SDL_PIXELFORMAT_RGBA32);
        for (int i = 0; i < 3; ++i) {
            const Picture& p = kPictures[i];
            SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, p.r, p.g, p.b, p.a));
            own[i] = SDL_CreateTextureFromSurface(renderer, s);
            SDL_SetTextureBlendMode(own[i], SDL_BLENDMODE_BLEND);
            atlasRect[i] = {x, 0, p.w, p.h};
            SDL_FillRect(sheet, &atlasRect[i], SDL_MapRGBA(sheet->format, p.r, p.g, p.b, p.a));
            x += p.w + 2;
            SDL_FreeSurface(s);
        }
        atlas = SDL_CreateTextureFromSurface(renderer, sheet);
        SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(sheet);
        return finish != nullptr;
    }
    bool fail(const char* what) {
        std::fprintf(stderr, "SDL2 peer: no %s: %s\n", what, SDL_GetError());
        return false;
    }
    void close() {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// One copy of picture `p` centred at design point (x, y) (y up, as the engine's), turned
// `angle` degrees clockwise, scaled and tinted.
void copy(Peer& peer, bool atlas, int p, float x, float y, double angle, float scale = 1,
          Uint8 r = 255, Uint8 g = 255, Uint8 b = 255, Uint8 a = 255) {
    SDL_Texture* texture = atlas ? peer.atlas : peer.own[p];
    const Picture& pic = kPictures[p];
    const float w = static_cast<float>(pic.w) * scale, h = static_cast<float>(pic.h) * scale;
    const SDL_FRect to = {x - w * 0.5f, 1024.0f - y - h * 0.5f, w, h};
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_RenderCopyExF(peer.renderer, texture, atlas ? &peer.atlasRect[p] : nullptr, &to, angle,
                      nullptr, SDL_FLIP_NONE);
}

void BM_PeerBusyFrame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const bool atlas = state.range(1) != 0;
    const bool batching = state.range(2) != 0;
    Peer peer;
    if (!peer.open(batching)) {
        state.SkipWithError("SDL2's renderer cannot start here");
        peer.close();
        bench::glContext();
        return;
    }
    // The busy scene's nodes: 600 turning, two batches of 500, 100 with running actions.
    struct Turning {
        float x, y, speed;
        double angle;
    };
    std::vector<Turning> turning;
    for (int i = 0; i < 600 * scale; ++i)
        turning.push_back({static_cast<float>(i * 37 % 768), static_cast<float>(i * 53 % 1024),
                           90.0f / (1.0f + (i % 5) * 0.25f), 0.0});
    double t = 0;
    auto frame = [&] {
        t += 1.0 / 60.0;
        SDL_SetRenderDrawColor(peer.renderer, 0, 0, 0, 255);
        SDL_RenderClear(peer.renderer);
        for (size_t i = 0; i < turning.size(); ++i) {
            Turning& s = turning[i];
            s.angle = std::fmod(s.angle + s.speed / 60.0, 360.0);
            copy(peer, atlas, static_cast<int>(i % 3), s.x, s.y, s.angle);
        }
        for (int picture : {0, 2}) {
            for (int i = 0; i < 500 * scale; ++i)
                copy(peer, atlas, picture, static_cast<float>(i * 13 % 768),
                     static_cast<float>(i * 29 % 1024), 0);
        }
        for (int n = 0; n < 100 * scale; ++n) {
            const float wave = static_cast<float>(0.5 + 0.5 * std::sin(t * 3 + n));
            copy(peer, atlas, 1, static_cast<float>(n * 7 % 768) + 10 * wave,
                 static_cast<float>(n * 11 % 1024), 30 * wave, 1.0f + 0.2f * wave,
                 static_cast<Uint8>(255 - 55 * wave), static_cast<Uint8>(255 - 55 * wave), 255,
                 static_cast<Uint8>(255 - 127 * wave));
        }
        SDL_RenderFlush(peer.renderer);
        peer.finish();
    };
    for (int i = 0; i < 3; ++i) frame();
    bench::CostMeter meter;
    for (auto _ : state) frame();
    meter.report(state);
    peer.close();
    bench::glContext();
}
BENCHMARK(BM_PeerBusyFrame)
    ->ArgNames({"scale", "atlas", "batching"})
    ->ArgsProduct({{1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

const bool kComparisons = [] {
    for (const char* batching : {"0", "1"}) {
        const std::string peer =
            std::string("SDL2's renderer, batching ") + (batching[0] == '1' ? "on" : "off");
        const std::string suffix = std::string("/batching:") + batching;
        bench::compareRows("BM_BusyFrame/scale:1/mode:2/old:0/atlas:0",
                           "BM_PeerBusyFrame/scale:1/atlas:0" + suffix,
                           "busy frame, separate pictures: project / " + peer);
        bench::compareRows("BM_BusyFrame/scale:1/mode:2/old:0/atlas:1",
                           "BM_PeerBusyFrame/scale:1/atlas:1" + suffix,
                           "busy frame, one atlas: project / " + peer);
    }
    bench::compareRows("BM_BusyFrame/scale:1/mode:2/old:1/atlas:0",
                       "BM_PeerBusyFrame/scale:1/atlas:0/batching:0",
                       "busy frame, drawn as once: project / SDL2's renderer, batching off");
    return true;
}();

}  // namespace
