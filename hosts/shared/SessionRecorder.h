// A play session as a script for velmora-headless: every touch, key and lifecycle event the
// game got, each after the frames that ran before it, so that the runner replays it to the
// same trace. Each line is flushed as it is written: after a crash the file holds everything
// up to it. The desktop window and the web page record their sessions with it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "hosts/shared/Host.h"

namespace hosts {

// What the replay must be started with to see the same game.
struct RecordedLaunch {
    unsigned int seed = 1;
    bool noJava = false;
    std::vector<std::string> missingJava;
};

class SessionRecorder {
public:
    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Starts the script at `path` with the runner's command line for it in its header;
    // `source` names what is recorded ("the velmora window"). False when it cannot be written.
    bool open(const std::string& path, const std::string& source, const RecordedLaunch& launch,
              FrameSize frame);
    const std::string& path() const { return path_; }

    // `line` happened after `frame` frames had run.
    void event(unsigned long long frame, const std::string& line);
    // A touch at view pixels (x, y) of a frame of the given size, in design points.
    void touch(unsigned long long frame, const char* command, float x, float y, FrameSize size);
    // The frames run since the last event, so that the replay ends where the session did.
    void finish(unsigned long long frame);

private:
    void catchUp(unsigned long long frame);

    std::FILE* file_ = nullptr;
    std::string path_;
    unsigned long long recordedFrames_ = 0;
};

}  // namespace hosts
