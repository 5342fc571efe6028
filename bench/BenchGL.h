// The run's one headless GL context (768 x 1024), shared by every benchmark. A row that made
// another context current (the SDL2 peer) gets this one back, and the engine's GL state cache
// forgets what it knew.
#pragma once

#include "hosts/shared/HeadlessGL.h"

namespace bench {
hosts::HeadlessGLContext& glContext();
}
