// Frames as every host steps them: the director's main loop at the engine's frame step.
#pragma once

#include "engine/scene/Director.h"

namespace testsupport {

inline void runFrames(int count, float dt = static_cast<float>(engine::kFrameSeconds)) {
    for (int i = 0; i < count; ++i) engine::Director::getInstance().mainLoop(dt);
}

// The whole frames nearest to `seconds`.
inline void runSeconds(float seconds) {
    runFrames(static_cast<int>(seconds * engine::kFramesPerSecond + 0.5f));
}

}  // namespace testsupport
