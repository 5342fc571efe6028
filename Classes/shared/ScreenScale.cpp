#include "shared/ScreenScale.h"

#include "engine/scene/Director.h"

// The design area is 768 x 1024 in portrait and 1024 x 768 in landscape; the factors map it
// onto the window the engine reports. Both comparisons are strict, so a square window
// divides both sides by 1024.
float POSX() {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    return win.width / (win.width < win.height ? 768.0f : 1024.0f);
}

float POSY() {
    const engine::Size win = engine::Director::getInstance().getWinSize();
    return win.height / (win.width > win.height ? 768.0f : 1024.0f);
}

float POSM() {
    return (POSX() + POSY()) / 2.0f;
}

engine::Vec2 designPoint(float x, float y) {
    return {x * POSX(), y * POSY()};
}
