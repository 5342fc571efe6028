// Scenes and the shell's advertising banner: every scene the game shows takes the vertical
// scale stored under "Scale_Ratio", and the banner squeeze changes that scale.
#pragma once

namespace engine {
class Scene;
}

// Installs the scene-replacement rule in the director's scene switching (once, at launch).
void installSceneReplacementRule();

// The rule: on a replacement the outgoing scene stops its actions and stands at full height
// again; the incoming scene (also the first one, pushed with no outgoing scene) takes the
// stored "Scale_Ratio". Its anchor point is left as it is.
void applySceneReplacementRule(engine::Scene* outgoing, engine::Scene* incoming);

// The banner squeeze entry of the shell's bridge class: `value` holds a decimal integer n,
// the squeeze percentage minus one. Safe before any scene runs.
void ScaleMyView(const char* value);

// The leading decimal integer of `text` as the C library's atoi reads it (leading blanks, an
// optional sign, digits), 0 when there is none; values beyond int are clamped.
int parseLeadingInt(const char* text);
