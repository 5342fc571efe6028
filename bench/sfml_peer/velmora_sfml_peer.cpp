// velmora_sfml_peer: the busy frame's workload drawn by SFML from one atlas texture, as a game
// programmer who knows SFML would draw it: every quad of the frame in one vertex array, one
// draw call, into a 768 x 1024 render texture, each frame finished (glFinish). A program of its
// own, because SFML's GLX contexts and the benchmarks' EGL one do not live in one process; the
// benchmark BM_PeerSfmlBusyFrame runs it and reads its one line:
//
//   velmora_sfml_peer SCALE FRAMES   ->   "THREAD_MS PROCESS_MS WALL_MS" per finished frame
//
// SFML makes its contexts through the X server: it needs a display (xvfb-run without one).
#include <GL/gl.h>
#include <time.h>

#include <SFML/Graphics.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct FrameCost {
    double threadMs = 0, processMs = 0, wallMs = 0;
};

double seconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Picture {
    int w, h;
    sf::Uint8 r, g, b, a;
};
// The busy frame's pictures a, b, c, side by side in one atlas, 2 pixels apart.
constexpr Picture kPictures[] = {
    {48, 48, 255, 200, 200, 255}, {32, 64, 200, 255, 200, 200}, {24, 24, 200, 200, 255, 255}};
constexpr int kAtlasX[] = {0, 50, 84};

// Four corners of picture `p` centred at design point (x, y) (y up), turned `degrees`
// clockwise, scaled and tinted, appended to `quads`.
void addQuad(sf::VertexArray& quads, int p, float x, float y, float degrees, float scale = 1,
             sf::Color tint = sf::Color::White) {
    const Picture& pic = kPictures[p];
    const float hw = static_cast<float>(pic.w) * scale * 0.5f;
    const float hh = static_cast<float>(pic.h) * scale * 0.5f;
    const float rad = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const float u0 = static_cast<float>(kAtlasX[p]), u1 = u0 + static_cast<float>(pic.w);
    const float v1 = static_cast<float>(pic.h);
    const float cx = x, cy = 1024.0f - y;
    const float corners[4][4] = {
        {-hw, -hh, u0, 0}, {hw, -hh, u1, 0}, {hw, hh, u1, v1}, {-hw, hh, u0, v1}};
    for (const auto& k : corners)
        quads.append(
            sf::Vertex({cx + k[0] * c - k[1] * s, cy + k[0] * s + k[1] * c}, tint, {k[2], k[3]}));
}

// The frames drawn and measured in this process, which must have no other GL context (SFML's
// GLX contexts and the run's EGL one do not live side by side): filled into `cost`; false when
// SFML cannot draw here.
bool measureSfmlFrames(int scale, int frames, FrameCost& cost) {
    sf::RenderTexture target;
    if (!target.create(768, 1024))
        return false;
    sf::Image sheet;
    sheet.create(128, 64, sf::Color::Transparent);
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < kPictures[p].h; ++y)
            for (int x = 0; x < kPictures[p].w; ++x)
                sheet.setPixel(static_cast<unsigned>(kAtlasX[p] + x), static_cast<unsigned>(y),
                               {kPictures[p].r, kPictures[p].g, kPictures[p].b, kPictures[p].a});
    sf::Texture atlas;
    atlas.loadFromImage(sheet);
    atlas.setSmooth(true);  // filtered as the engine's textures are
    struct Turning {
        float x, y, speed, angle;
    };
    std::vector<Turning> turning;
    for (int i = 0; i < 600 * scale; ++i)
        turning.push_back({static_cast<float>(i * 37 % 768), static_cast<float>(i * 53 % 1024),
                           90.0f / (1.0f + static_cast<float>(i % 5) * 0.25f), 0.0f});
    sf::VertexArray quads(sf::Quads);
    sf::RenderStates states(&atlas);
    double t = 0;
    auto frame = [&] {
        t += 1.0 / 60.0;
        quads.clear();
        for (size_t i = 0; i < turning.size(); ++i) {
            Turning& s = turning[i];
            s.angle = std::fmod(s.angle + s.speed / 60.0f, 360.0f);
            addQuad(quads, static_cast<int>(i % 3), s.x, s.y, s.angle);
        }
        for (int picture : {0, 2})
            for (int i = 0; i < 500 * scale; ++i)
                addQuad(quads, picture, static_cast<float>(i * 13 % 768),
                        static_cast<float>(i * 29 % 1024), 0);
        for (int n = 0; n < 100 * scale; ++n) {
            const float wave = static_cast<float>(0.5 + 0.5 * std::sin(t * 3 + n));
            const auto shade = static_cast<sf::Uint8>(255 - 55 * wave);
            addQuad(quads, 1, static_cast<float>(n * 7 % 768) + 10 * wave,
                    static_cast<float>(n * 11 % 1024), 30 * wave, 1.0f + 0.2f * wave,
                    {shade, shade, 255, static_cast<sf::Uint8>(255 - 127 * wave)});
        }
        target.clear(sf::Color::Black);
        target.draw(quads, states);
        target.display();
        glFinish();
    };
    for (int i = 0; i < 3; ++i) frame();
    const double thread0 = seconds(CLOCK_THREAD_CPUTIME_ID);
    const double process0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double wall0 = seconds(CLOCK_MONOTONIC);
    for (int i = 0; i < frames; ++i) frame();
    cost.threadMs = (seconds(CLOCK_THREAD_CPUTIME_ID) - thread0) * 1e3 / frames;
    cost.processMs = (seconds(CLOCK_PROCESS_CPUTIME_ID) - process0) * 1e3 / frames;
    cost.wallMs = (seconds(CLOCK_MONOTONIC) - wall0) * 1e3 / frames;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int scale = argc > 1 ? std::atoi(argv[1]) : 1;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 40;
    if (scale < 1 || frames < 1) {
        std::fprintf(stderr, "usage: velmora_sfml_peer SCALE FRAMES\n");
        return 2;
    }
    FrameCost cost;
    if (!measureSfmlFrames(scale, frames, cost)) {
        std::fprintf(stderr, "velmora_sfml_peer: SFML cannot make its render texture here\n");
        return 1;
    }
    std::printf("%.4f %.4f %.4f\n", cost.threadMs, cost.processMs, cost.wallMs);
    return 0;
}
