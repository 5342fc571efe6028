// The run's one headless GL context (768 x 1024), shared by every benchmark. A row that made
// another context current (the SDL2 peer) gets this one back, and the engine's GL state cache
// forgets what it knew.
#pragma once

#include "hosts/shared/HeadlessGL.h"

namespace bench {
hosts::HeadlessGLContext& glContext();

// Where every engine row starts: the engine as a new process finds it (engine::resetForTests),
// its director's renderer drawing into the run's headless screen. A row that ends calls
// engine::resetForTests() (or bench::endGame()) so that what it built goes with it.
void cleanEngine();
}  // namespace bench
