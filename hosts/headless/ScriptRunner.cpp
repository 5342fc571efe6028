/*
 * Steps a ScriptPlayer until the script ends or a stop signal is seen, and is itself the stage
 * that player plays on, saving shots and hashing drawn frames.
 */
#include "hosts/headless/ScriptRunner.h"

#include <cstdio>

namespace hosts {

bool ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    ScriptPlayer player(*this, app_, commands);
    while (!player.finished()) {
        if (stop_)
            return false;
        player.step();
    }
    return !stop_;
}

void ScriptRunner::saveShot(const ScriptCommand& command) {
    if (!host_.saveScreen(command.text)) {
        std::fprintf(stderr, "line %d: cannot save the screen to %s\n", command.line,
                     command.text.c_str());
    }
}

void ScriptRunner::frameShown(bool drawn) {
    // Undrawn frames count too, so the numbers in the hash file can have gaps.
    ++framesRun_;
    if (!frameHashes_ || !drawn)
        return;
    std::fprintf(frameHashes_, "%llu %.3f %016llx\n", framesRun_, host_.now(),
                 static_cast<unsigned long long>(host_.hashScreen()));
}

}  // namespace hosts
