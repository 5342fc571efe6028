// Position factors of the fixed design area, computed from the window size at each use.
#pragma once

#include "engine/base/Geometry.h"

float POSX();
float POSY();
// The mean factor M = (POSX + POSY) / 2, used as a uniform scale.
float POSM();
// A point of the design area in window coordinates: (x x POSX, y x POSY).
engine::Vec2 designPoint(float x, float y);
