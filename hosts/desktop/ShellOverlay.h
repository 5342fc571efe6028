// What the window's shell draws over the game's frame, just before it is shown: the "saved"
// card with the new picture's thumbnail for two seconds (it takes no touches), and the
// grown-up's gate: a ring a grown-up presses and holds for three seconds while it fills,
// with a cancel. While the gate is open the mouse is the gate's, not the game's.
#pragma once

#include <GLES2/gl2.h>

#include <functional>
#include <string>
#include <vector>

#include "hosts/shared/Host.h"

namespace hosts {

class ShellOverlay {
public:
    // `assetsDir`: where the shell's pictures (Shell_Card.png, Shell_Gate.png) are.
    explicit ShellOverlay(std::string assetsDir);
    // Call with the window's GL context current.
    ~ShellOverlay();
    ShellOverlay(const ShellOverlay&) = delete;
    ShellOverlay& operator=(const ShellOverlay&) = delete;

    // The card for a picture file (PNG or JPEG), from `now` (seconds) for two seconds.
    void showCard(const std::string& picturePath, double now);
    bool cardShown(double now) const { return cardUntil_ > now; }

    // Opens the gate; `answer(true)` once a grown-up held the ring for three seconds,
    // `answer(false)` on cancel. Asked again while open, the first question is refused.
    void askGrownUp(std::function<void(bool)> answer);
    bool gateOpen() const { return static_cast<bool>(answer_); }
    // Cancel, Escape or the back key: the gate refuses.
    void refuse();

    // The mouse while the gate is open, in drawable pixels from the top left.
    void pointerDown(float x, float y, double now);
    void pointerMove(float x, float y, double now);
    void pointerUp(float x, float y);

    // Fires the answer once the ring is full; call every frame.
    void update(double now);
    // Draws over the frame of `size` (the default framebuffer bound).
    void draw(FrameSize size, double now);

private:
    struct Rect {
        float x, y, width, height;
        bool contains(float px, float py) const {
            return px >= x && py >= y && px < x + width && py < y + height;
        }
    };
    struct Picture {
        GLuint texture = 0;
        int width = 0, height = 0;
        std::vector<unsigned char> rgba;  // until uploaded
        bool tried = false;
    };

    bool makeProgram();
    void upload(Picture& picture);
    bool loadPicture(Picture& picture, const std::string& path);
    Rect gatePanel(FrameSize size) const;
    Rect cardRect(FrameSize size) const;
    bool onRing(float x, float y) const;
    void answer(bool passed);
    void quad(Rect rect, FrameSize size, int mode, float progress, float alpha);

    std::string assetsDir_;
    Picture card_, gate_, thumbnail_;
    double cardUntil_ = -1;
    double cardFrom_ = -1;
    std::function<void(bool)> answer_;
    double holdingSince_ = -1;
    float progress_ = 0;
    bool cancelPressed_ = false;
    FrameSize lastSize_{0, 0};
    GLuint program_ = 0;
    GLint position_ = -1, texCoord_ = -1, sampler_ = -1, mode_ = -1, progressUniform_ = -1,
          alpha_ = -1;
};

}  // namespace hosts
