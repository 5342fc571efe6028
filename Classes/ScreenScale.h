// Position factors of the fixed design area, computed from the window size at each use.
#pragma once

float POSX();
float POSY();
// The mean factor M = (POSX + POSY) / 2, used as a uniform scale.
float POSM();
