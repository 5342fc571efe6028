// The princess's eyes at the make-up table and in the wardrobe: both eye balls follow a finger
// around the centre of her face, at once; every 12 s they glance aside and back. While a finger
// is down the glance waits, and the next one comes a full 12 s after the finger lifts.
//
// What differs between the two rooms is their look (PrincessEyes::Look), written in each
// room's tables: how far the eyes follow the finger, how far a glance goes, how its side is
// drawn, and whether a moving finger's point is logged. Timings are the same everywhere.
//
// How a scene uses it:
//
//     // member of the scene, which it schedules its glance on
//     PrincessEyes eyes{*this, myroom::kEyeLook};
//
//     // in init(), once the eye balls stand at their rest positions
//     eyes.attach(leftEyeBall, rightEyeBall);
//     eyes.startGlancing();
//
//     // the host's touch handlers, when its touches only move the eyes
//     void MyScene::onTouchesBegan(const engine::TouchList& t) { eyes.touchesBegan(t); }
//     ... moved, ended; a cancelled touch ends like a lifted one
//
// The glance is the host's timer "random_EyeAction". The eyes hold plain references to the eye
// balls, which are the scene's, and sit in the host's space; the object must be a member of its
// host.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Touch.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class PrincessEyes {
public:
    struct Look {
        // The eye balls' offset per design point of the finger away from the face's centre,
        // in the eye balls' own position units.
        float followFactor;
        // How far a glance moves the eye balls sideways, in design points (times POSX).
        float glancePoints;
        // A glance goes left on an even draw in [0, glanceDrawBound) and right on an odd one.
        // Each room keeps its own bound, so that a seed replays its glances as before.
        int glanceDrawBound;
        // Whether a moving finger's point is logged too, not only a lifted one's.
        bool logsMoves;
    };

    // The host's timer that runs the glance.
    static const std::string kGlanceKey;

    PrincessEyes(engine::Node& host, const Look& look);

    // The two eye balls, at rest where they stand now.
    void attach(engine::Sprite* left, engine::Sprite* right);

    // Turns both eye balls towards `point` (their parent's space) at once and holds the glance.
    void follow(engine::Vec2 point);
    // A short glance aside from the rest positions: there in 0.5 s, 3 s held, back in 0.5 s.
    void glance();
    // The glance every 12 s from now.
    void startGlancing();
    // The eye balls back to rest in 0.5 s, and the glance every 12 s from now.
    void lookBack();

    // The host's touches: a finger down or moving turns the eyes to its point (one touch of the
    // set, in the host's space); a lifted one logs its point " ccp(POSX*%3.0f, POSY*%3.0f)" and
    // the eyes look back.
    void touchesBegan(const engine::TouchList& touches);
    void touchesMoved(const engine::TouchList& touches);
    void touchesEnded(const engine::TouchList& touches);

    engine::Vec2 leftRest() const { return leftRest_; }
    engine::Vec2 rightRest() const { return rightRest_; }

private:
    engine::Node& host_;
    Look look_;
    engine::Sprite* left_ = nullptr;
    engine::Sprite* right_ = nullptr;
    engine::Vec2 leftRest_;
    engine::Vec2 rightRest_;
    engine::Vec2 touchPoint_;
};

// How far the eye balls follow a finger at `p`: around the face's centre, the window's centre
// raised by 50 points (times the vertical factor `posY`). Not clamped.
engine::Vec2 eyeFollowOffset(const PrincessEyes::Look& look, engine::Vec2 p, engine::Size win,
                             float posY);

// A glance's sideways move for the draw `r`: left on an even one, right on an odd one (times
// the horizontal factor `posX`).
float glanceShift(const PrincessEyes::Look& look, int r, float posX);
