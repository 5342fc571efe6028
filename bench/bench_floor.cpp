// The floor for redrawing a whole screen: a minimal GL ES 2.0 program, no engine, that fills
// the 768 x 1024 screen once with one opaque textured quad (a 768 x 1024 picture, blending
// off, one draw call) and finishes. No way of drawing the whole screen costs less, so every
// frame row is shown as a share of it, measured in the same run.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchGL.h"
#include "FrameCost.h"
#include "engine/render/Renderer.h"

namespace {

constexpr int kWidth = 768, kHeight = 1024;

const char* const kVertexShader =
    "attribute vec2 a_position;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "    v_texCoord = a_position * 0.5 + 0.5;\n"
    "    gl_Position = vec4(a_position, 0.0, 1.0);\n"
    "}\n";
const char* const kFragmentShader =
    "precision mediump float;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }\n";

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The program's GL objects, made once and deleted at the row's end.
struct FloorProgram {
    GLuint program = 0, texture = 0, buffer = 0;

    FloorProgram() {
        program = glCreateProgram();
        const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
        const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glBindAttribLocation(program, 0, "a_position");
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        // An opaque picture with some detail, as a background is.
        std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            const size_t p = i / 4;
            pixels[i] = static_cast<unsigned char>(p % kWidth);
            pixels[i + 1] = static_cast<unsigned char>(p / kWidth);
            pixels[i + 2] = static_cast<unsigned char>(p * 7);
            pixels[i + 3] = 255;
        }
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    }
    ~FloorProgram() {
        glDeleteBuffers(1, &buffer);
        glDeleteTextures(1, &texture);
        glDeleteProgram(program);
    }

    void drawFrame() {
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glFinish();
    }
    void bind() {
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBindFramebuffer(GL_FRAMEBUFFER, bench::glContext().screenFramebuffer());
        glViewport(0, 0, kWidth, kHeight);
    }
};

void BM_Floor(benchmark::State& state) {
    bench::glContext();
    {
        FloorProgram floor;
        floor.bind();
        floor.drawFrame();  // the first draw compiles the shader's variant
        bench::CostMeter meter;
        for (auto _ : state) floor.drawFrame();
        meter.report(state);
    }
    // The engine's GL state cache did not see any of this; the screen holds the floor's
    // picture, not the engine's last frame.
    glEnable(GL_BLEND);
    engine::forgetGLState();
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);

}  // namespace
