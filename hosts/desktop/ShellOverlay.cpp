/*
 * Draws a fading "saved" card and a press-and-hold gate over a finished frame with a GLES2 program
 * of its own. Pointer events and the clock only change the hold, the progress and the pending
 * callback, and draw turns that state into quads. Layouts are kept in the pictures' own pixels and
 * scaled by the panel's width, so drawing and hit tests share the same numbers. The hit tests use
 * the size of the last draw, so a frame must be drawn before presses mean anything. Textures and
 * the program are made on the first draw that needs them, with the GL context current.
 */
#include "hosts/desktop/ShellOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace hosts {
namespace {

constexpr double kCardSeconds = 2.0;
// Spent at both ends and counted inside kCardSeconds, so the card is fully opaque for 1.5 of its 2
// seconds.
constexpr double kCardFadeSeconds = 0.25;
constexpr double kHoldSeconds = 3.0;
// The thumbnail's side at most, in pixels: plenty for a card a fifth of the window wide.
constexpr int kThumbnailHeight = 144;

// The pictures' own geometry in their pixels (content/shells/recipes.py draws them so).
constexpr float kCardWidth = 280, kCardHeight = 96;
// Left, top, width and height; kGateCancel has the same order.
constexpr float kCardThumbnail[4] = {12, 12, 54, 72};
constexpr float kGateWidth = 600, kGateHeight = 560;
// Centre x, centre y, and the radius to the middle of the track. With the band of 11 the track
// runs from 81 to 103.
constexpr float kGateRing[3] = {300, 292, 92};
constexpr float kGateRingBand = 11;  // half the track's width
constexpr float kGateCancel[4] = {190, 440, 220, 76};
// The card's and the gate's width as a share of the window's.
constexpr float kCardShare = 0.42f, kGateShare = 0.8f;

// Mode 0 a picture, 1 the ring's filled part, 2 a flat shade over the game.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main() {
    v_texCoord = a_texCoord;
    gl_Position = vec4(a_position, 0.0, 1.0);
})";
// In mode 1 the quad is the ring's bounding square, so r is 1 at the outer edge. The inner limit
// 0.78 is close to 81/103, the track's inner edge. v grows downwards, so turned is 0 at the
// bottom, 0.25 at the left, 0.5 at the top and 0.75 at the right: the ring fills clockwise from
// the bottom. The factor 40 softens both edges over 1/40 of the radius.
constexpr const char* kFragmentShader = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform int u_mode;
uniform float u_progress;
uniform float u_alpha;
void main() {
    if (u_mode == 0) {
        vec4 colour = texture2D(u_texture, v_texCoord);
        gl_FragColor = vec4(colour.rgb, colour.a * u_alpha);
    } else if (u_mode == 1) {
        vec2 p = v_texCoord * 2.0 - 1.0;
        float r = length(p);
        float inner = 0.78;
        float turned = atan(p.x, -p.y) / 6.2831853 + 0.5;
        if (r > 1.0 || r < inner || turned > u_progress) discard;
        float edge = min(1.0 - r, r - inner) * 40.0;
        gl_FragColor = vec4(0.91, 0.35, 0.61, clamp(edge, 0.0, 1.0) * u_alpha);
    } else {
        gl_FragColor = vec4(0.16, 0.04, 0.14, 0.55 * u_alpha);
    }
})";

// Returns 0 after printing the log when the source does not compile; otherwise the caller owns the
// shader.
GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {0};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "velmora: the shell's overlay shader: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// A box filter down to at most `height` rows, keeping the shape.
void shrink(std::vector<unsigned char>& rgba, int& width, int& height, int most) {
    if (height <= most)
        return;
    const int outHeight = most;
    // 1080x1920 with most = 144 becomes 81x144. A very narrow picture still keeps one column.
    const int outWidth = std::max(1, width * most / height);
    std::vector<unsigned char> out(static_cast<size_t>(outWidth) * outHeight * 4);
    for (int y = 0; y < outHeight; ++y) {
        // Each output row averages source rows y0 up to, not including, y1. From 1920 rows to 144
        // the first blocks are 0-13, 13-26 and 26-40: they differ in size but leave no gap and no
        // overlap.
        const int y0 = y * height / outHeight, y1 = std::max(y0 + 1, (y + 1) * height / outHeight);
        for (int x = 0; x < outWidth; ++x) {
            const int x0 = x * width / outWidth, x1 = std::max(x0 + 1, (x + 1) * width / outWidth);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += rgba[(static_cast<size_t>(sy) * width + sx) * 4 + c];
            // The ranges hold at least one row and one column, so the division below never meets
            // zero.
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                out[(static_cast<size_t>(y) * outWidth + x) * 4 + c] =
                    static_cast<unsigned char>(sum[c] / count);
        }
    }
    rgba.swap(out);
    width = outWidth;
    height = outHeight;
}

}  // namespace

ShellOverlay::ShellOverlay(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {
    // File names are appended directly later. An empty folder stays empty, because a lone slash
    // would turn the names into paths from the root.
    if (!assetsDir_.empty() && assetsDir_.back() != '/')
        assetsDir_ += '/';
}

ShellOverlay::~ShellOverlay() {
    for (Picture* picture : {&card_, &gate_, &thumbnail_})
        if (picture->texture)
            glDeleteTextures(1, &picture->texture);
    if (program_)
        glDeleteProgram(program_);
    engine::forgetGLState();
}

bool ShellOverlay::loadPicture(Picture& picture, const std::string& path) {
    // Set before the outcome is known, so that draw does not read and report a missing card or
    // gate picture again on every frame.
    picture.tried = true;
    std::string error;
    if (!engine::loadImageFile(path, picture.rgba, picture.width, picture.height, error)) {
        std::fprintf(stderr, "velmora: the shell cannot show %s: %s\n", path.c_str(),
                     error.c_str());
        // Empty pixels are what makes upload pass this picture over.
        picture.rgba.clear();
        return false;
    }
    return true;
}

void ShellOverlay::showCard(const std::string& picturePath, double now) {
    if (loadPicture(thumbnail_, picturePath))
        shrink(thumbnail_.rgba, thumbnail_.width, thumbnail_.height, kThumbnailHeight);
    // The texture is made again from the new picture at the next draw.
    if (thumbnail_.texture) {
        // Needs the GL context current. The old thumbnail goes even when the new file could not be
        // read, so the card then appears without one rather than with the previous picture.
        glDeleteTextures(1, &thumbnail_.texture);
        thumbnail_.texture = 0;
        engine::forgetGLState();
    }
    // A card already showing starts over, fade-in included.
    cardFrom_ = now;
    cardUntil_ = now + kCardSeconds;
}

void ShellOverlay::askGrownUp(std::function<void(bool)> answer) {
    // Must come before the new callback is stored, or the new question would be the one refused.
    refuse();
    answer_ = std::move(answer);
    holdingSince_ = -1;
    progress_ = 0;
    cancelPressed_ = false;
}

void ShellOverlay::refuse() {
    answer(false);
}

void ShellOverlay::answer(bool passed) {
    if (!answer_)
        return;
    // The answer may ask again: the gate is closed before it runs.
    std::function<void(bool)> done = std::move(answer_);
    // A moved-from std::function is left in an unspecified state, so only this assignment makes
    // gateOpen() surely false.
    answer_ = nullptr;
    holdingSince_ = -1;
    progress_ = 0;
    done(passed);
}

ShellOverlay::Rect ShellOverlay::gatePanel(FrameSize size) const {
    // The narrower of 80% of the window's width and the width at which the panel is 90% of its
    // height. At 1920x1080 the height decides: min(1536, 1041) gives about 1041x972. At 720x1280
    // the width does: 576x538.
    const float width =
        std::min(size.width * kGateShare, size.height * 0.9f * kGateWidth / kGateHeight);
    const float height = width * kGateHeight / kGateWidth;
    return {(size.width - width) / 2, (size.height - height) / 2, width, height};
}

// Centred, with the bottom edge at 94% of the height. A 1000x800 window gives a card of 420x144 at
// (290, 608).
ShellOverlay::Rect ShellOverlay::cardRect(FrameSize size) const {
    const float width = size.width * kCardShare;
    const float height = width * kCardHeight / kCardWidth;
    return {(size.width - width) / 2, size.height * 0.94f - height, width, height};
}

// Accepts the whole disc out to the track's outer edge, the hole in the middle included. Squared
// distances are compared, which saves a root.
bool ShellOverlay::onRing(float x, float y) const {
    const Rect panel = gatePanel(lastSize_);
    const float scale = panel.width / kGateWidth;
    const float dx = x - (panel.x + kGateRing[0] * scale);
    const float dy = y - (panel.y + kGateRing[1] * scale);
    const float reach = (kGateRing[2] + kGateRingBand) * scale;
    return dx * dx + dy * dy <= reach * reach;
}

void ShellOverlay::pointerDown(float x, float y, double now) {
    if (!gateOpen())
        return;
    const Rect panel = gatePanel(lastSize_);
    const float scale = panel.width / kGateWidth;
    const Rect cancel{panel.x + kGateCancel[0] * scale, panel.y + kGateCancel[1] * scale,
                      kGateCancel[2] * scale, kGateCancel[3] * scale};
    // A press on cancel only arms it; pointerUp decides. Being assigned on every press, it also
    // forgets an earlier one.
    cancelPressed_ = cancel.contains(x, y);
    if (onRing(x, y))
        holdingSince_ = now;
    else if (!panel.contains(x, y))
        refuse();  // a tap beside the box
}

void ShellOverlay::pointerMove(float x, float y, double) {
    // Slipping off the ring starts the count again.
    if (holdingSince_ >= 0 && !onRing(x, y)) {
        // Only pointerDown starts a hold, so sliding back onto the ring does not resume it; a new
        // press is needed.
        holdingSince_ = -1;
        progress_ = 0;
    }
}

void ShellOverlay::pointerUp(float x, float y) {
    // Letting go before update has seen the full time loses all progress.
    holdingSince_ = -1;
    progress_ = 0;
    if (!gateOpen() || !cancelPressed_)
        return;
    cancelPressed_ = false;
    const Rect panel = gatePanel(lastSize_);
    const float scale = panel.width / kGateWidth;
    const Rect cancel{panel.x + kGateCancel[0] * scale, panel.y + kGateCancel[1] * scale,
                      kGateCancel[2] * scale, kGateCancel[3] * scale};
    // Cancel needs both the press and the release inside the button, so sliding off it before
    // letting go keeps the gate open.
    if (cancel.contains(x, y))
        refuse();
}

void ShellOverlay::update(double now) {
    // Negative means no hold, so the clock given to pointerDown must not be negative.
    if (!gateOpen() || holdingSince_ < 0)
        return;
    // Measured from the press rather than summed per frame, so the frame rate does not matter: 1.5
    // seconds held gives 0.5. The cap makes a full ring exactly 1.
    progress_ = static_cast<float>(std::min(1.0, (now - holdingSince_) / kHoldSeconds));
    if (progress_ >= 1.0f)
        answer(true);
}

bool ShellOverlay::makeProgram() {
    // After a failure program_ is still 0, so draw shows nothing and tries again on the next
    // frame.
    if (program_)
        return true;
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment)
        return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Deleting an attached shader only marks it; GL keeps it until the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    position_ = glGetAttribLocation(program_, "a_position");
    texCoord_ = glGetAttribLocation(program_, "a_texCoord");
    sampler_ = glGetUniformLocation(program_, "u_texture");
    mode_ = glGetUniformLocation(program_, "u_mode");
    progressUniform_ = glGetUniformLocation(program_, "u_progress");
    alpha_ = glGetUniformLocation(program_, "u_alpha");
    return true;
}

void ShellOverlay::upload(Picture& picture) {
    if (picture.texture || picture.rgba.empty())
        return;
    glGenTextures(1, &picture.texture);
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    // GLES2 samples a texture whose sides are not powers of two, such as an 81x144 thumbnail, only
    // with a filter without mipmaps and with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, picture.rgba.data());
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<unsigned char>().swap(picture.rgba);
}

void ShellOverlay::quad(Rect rect, FrameSize size, int mode, float progress, float alpha) {
    // Pixels from the top left to clip space.
    const float left = rect.x / size.width * 2 - 1,
                right = (rect.x + rect.width) / size.width * 2 - 1;
    // Clip space grows upwards, hence the flip. In an 800x600 window the rect {200, 150, 400, 300}
    // spans -0.5 to 0.5 both ways.
    const float top = 1 - rect.y / size.height * 2,
                bottom = 1 - (rect.y + rect.height) / size.height * 2;
    // Position and texture coordinate interleaved, in strip order. v is 0 at the top because the
    // first row uploaded is the picture's top row.
    const GLfloat vertices[] = {left, top,    0, 0, right, top,    1, 0,
                                left, bottom, 0, 1, right, bottom, 1, 1};
    glUniform1i(mode_, mode);
    glUniform1f(progressUniform_, progress);
    glUniform1f(alpha_, alpha);
    // The pointers lead into this local array, which is enough because glDrawArrays reads client
    // memory before it returns.
    glVertexAttribPointer(static_cast<GLuint>(position_), 2, GL_FLOAT, GL_FALSE,
                          4 * sizeof(GLfloat), vertices);
    glVertexAttribPointer(static_cast<GLuint>(texCoord_), 2, GL_FLOAT, GL_FALSE,
                          4 * sizeof(GLfloat), vertices + 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void ShellOverlay::draw(FrameSize size, double now) {
    // Kept even when nothing is drawn, so the hit tests know the window's size as soon as a gate
    // opens.
    lastSize_ = size;
    const bool card = cardShown(now);
    if ((!card && !gateOpen()) || size.width <= 0 || size.height <= 0 || !makeProgram())
        return;
    if (!card_.tried)
        loadPicture(card_, assetsDir_ + "Shell_Card.png");
    if (!gate_.tried)
        loadPicture(gate_, assetsDir_ + "Shell_Gate.png");
    for (Picture* picture : {&card_, &gate_, &thumbnail_}) upload(*picture);

    // With a buffer still bound, the addresses given in quad would be taken as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glViewport(0, 0, size.width, size.height);
    // Scissor, depth test or colour mask left on by the game's frame could cut parts of the
    // overlay away.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(sampler_, 0);
    glEnableVertexAttribArray(static_cast<GLuint>(position_));
    glEnableVertexAttribArray(static_cast<GLuint>(texCoord_));

    // The gate over the game, the card over both: it says what just happened.
    if (gateOpen()) {
        quad({0, 0, static_cast<float>(size.width), static_cast<float>(size.height)}, size, 2, 0,
             1);
        const Rect panel = gatePanel(size);
        const float scale = panel.width / kGateWidth;
        if (gate_.texture) {
            glBindTexture(GL_TEXTURE_2D, gate_.texture);
            quad(panel, size, 0, 0, 1);
        }
        if (progress_ > 0) {
            // Half the side of the square around the ring, so its outer edge meets r = 1 in the
            // shader.
            const float reach = (kGateRing[2] + kGateRingBand) * scale;
            quad({panel.x + kGateRing[0] * scale - reach, panel.y + kGateRing[1] * scale - reach,
                  2 * reach, 2 * reach},
                 size, 1, progress_, 1);
        }
    }
    if (card) {
        // Time to the nearer end of the card's span. For a card shown at 10, both 10.1 and 11.9
        // leave 0.1 second, an alpha of 0.4; at 11 it is capped at 1.
        const double left = std::min(now - cardFrom_, cardUntil_ - now);
        const float alpha = static_cast<float>(std::clamp(left / kCardFadeSeconds, 0.0, 1.0));
        const Rect body = cardRect(size);
        const float scale = body.width / kCardWidth;
        if (card_.texture) {
            glBindTexture(GL_TEXTURE_2D, card_.texture);
            quad(body, size, 0, 0, alpha);
        }
        if (thumbnail_.texture) {
            glBindTexture(GL_TEXTURE_2D, thumbnail_.texture);
            quad({body.x + kCardThumbnail[0] * scale, body.y + kCardThumbnail[1] * scale,
                  kCardThumbnail[2] * scale, kCardThumbnail[3] * scale},
                 size, 0, 0, alpha);
        }
    }
    // The arrays still point at quad's finished stack frame, so they must not stay enabled for
    // later draws.
    glDisableVertexAttribArray(static_cast<GLuint>(position_));
    glDisableVertexAttribArray(static_cast<GLuint>(texCoord_));
    // The engine's own record of the GL state no longer holds.
    engine::forgetGLState();
}

}  // namespace hosts
