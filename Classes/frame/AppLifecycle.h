// The application's lifecycle handler: the launch sequence, and what happens when the app
// leaves and returns to the foreground.
#pragma once

#include "engine/base/Application.h"

class AppLifecycle : public engine::Application {
public:
    // The launch sequence; always returns true.
    bool applicationDidFinishLaunching() override;
    // Pauses the frame loop and the music, and silences effects.
    void applicationDidEnterBackground() override;
    // Resumes the frame loop, and effects and music as far as the sound switches allow.
    void applicationWillEnterForeground() override;
};
