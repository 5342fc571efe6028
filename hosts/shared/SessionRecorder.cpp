/*
 * Writes a session to a text file as it is played. open() starts the file with comment lines, and
 * event(), touch() and finish() then add to it. They all pass through catchUp(), which first
 * writes the frames run since the last entry, so the file keeps the order of play. Without an open
 * file they write nothing, so a caller need not check whether recording is on.
 */
#include "hosts/shared/SessionRecorder.h"

#include <algorithm>

#include "engine/base/Geometry.h"
#include "engine/scene/Director.h"

namespace hosts {

SessionRecorder::~SessionRecorder() {
    if (file_)
        std::fclose(file_);
}

bool SessionRecorder::open(const std::string& path, const std::string& source,
                           const RecordedLaunch& launch, FrameSize frame) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_)
        return false;
    path_ = path;
    // For a 960x640 frame, seed 7 and noJava this gives "--frame 960x640 --seed 7 --no-java".
    std::string args = "--frame " + std::to_string(frame.width) + "x" +
                       std::to_string(frame.height) + " --seed " + std::to_string(launch.seed);
    if (launch.noJava)
        args += " --no-java";
    for (const std::string& missing : launch.missingJava) args += " --missing-java " + missing;
    std::fprintf(file_, "# A session of %s, for velmora-headless:\n", source.c_str());
    std::fprintf(file_, "#   velmora-headless --script %s %s\n", path.c_str(), args.c_str());
    std::fprintf(file_, "# args: %s\n", args.c_str());
    std::fflush(file_);
    return true;
}

void SessionRecorder::event(unsigned long long frame, const std::string& line) {
    if (!file_)
        return;
    catchUp(frame);
    std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);
}

void SessionRecorder::touch(unsigned long long frame, const char* command, float x, float y,
                            FrameSize size) {
    // In design points, as the runner reads them.
    const engine::Vec2 point =
        engine::viewToDesign({x, y}, engine::Director::getInstance().getWinSize(),
                             {static_cast<float>(size.width), static_cast<float>(size.height)});
    char line[128];
    // Nine significant digits are enough to read the same float back.
    std::snprintf(line, sizeof line, "%s %.9g %.9g", command, static_cast<double>(point.x),
                  static_cast<double>(point.y));
    event(frame, line);
}

void SessionRecorder::finish(unsigned long long frame) {
    if (!file_)
        return;
    catchUp(frame);
    std::fflush(file_);
}

void SessionRecorder::catchUp(unsigned long long frame) {
    // With 120 frames recorded, an event at frame 150 writes "frames 30", and a second one at 150
    // writes no count.
    if (frame > recordedFrames_)
        std::fprintf(file_, "frames %llu\n", frame - recordedFrames_);
    // The count never goes back, so a smaller frame number cannot make later frames count twice.
    recordedFrames_ = std::max(recordedFrames_, frame);
}

}  // namespace hosts
