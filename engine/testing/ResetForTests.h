// One reset for test fixtures: every engine singleton and process-wide registry back to the
// state of a new process, so no case sees what an earlier one left behind.
#pragma once

namespace engine {

// Covers the director (its scenes, scene rule, scheduler, action manager, touch dispatcher,
// texture cache, renderer and view), the autorelease pool, the audio service, the notification
// centre, the simulated Java shell and the Java VM pointer, the file utils' folders, the
// settings store in memory (its file is left alone), the random source, the GL state cache,
// the trace sink and the message box presenter. The GL context and the files on disk are the
// test's own and stay as they are.
void resetForTests();

}  // namespace engine
