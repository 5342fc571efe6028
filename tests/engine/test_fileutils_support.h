// Shared by the data, audio and bridge tests: a scratch folder removed afterwards, and a trace
// sink that keeps the lines of the test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Trace.h"

namespace testsupport {

// Makes a uniquely named directory under the system's temporary path and lets tests write, read
// and list files in it by relative name. A second class registers a callback that appends trace
// lines to its own vector, from which a test later picks one channel. Both tie cleanup to object
// lifetime and forbid copying, since a copy's destructor would remove the directory or the sink
// while the first object still needs it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern + "/";
    }
    ~ScratchFolder() {
        // This overload reports file system errors through its argument; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Ends with '/'.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }

    void write(const std::string& name, const std::string& content) const {
        const std::filesystem::path target = path_ + name;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << content;
    }
    // A file that cannot be opened reads as an empty string, just like an empty file; exists()
    // tells them apart.
    std::string read(const std::string& name) const {
        std::ifstream in(path_ + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path_ + name); }
    // Lists direct entries only, folders included, in no specified order.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            out.push_back(entry.path().filename().string());
        }
        return out;
    }

private:
    std::string path_;
};

// Installs itself as the trace sink for its lifetime.
class TraceCapture {
public:
    TraceCapture() {
        engine::setTraceSink([this](const char* channel, const std::string& text) {
            lines_.emplace_back(channel, text);
        });
    }
    // Clears the sink without putting an earlier one back, so an outer capture records nothing
    // after an inner one ends.
    ~TraceCapture() { engine::setTraceSink(nullptr); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::vector<std::string> on(const std::string& channel) const {
        std::vector<std::string> out;
        for (const auto& line : lines_) {
            if (line.first == channel)
                out.push_back(line.second);
        }
        return out;
    }
    std::vector<std::string> logs() const { return on("log"); }
    void clear() { lines_.clear(); }

private:
    std::vector<std::pair<std::string, std::string>> lines_;
};

// A sound file the audio service plays: `frames` silent MP3 frames (MPEG-2 layer III, 64 kbit/s,
// 22,050 Hz mono, 208 bytes each), like the game's own effects.
inline std::string mp3Frames(int frames) {
    std::string frame("\xFF\xF3\x80\xC4", 4);
    frame.resize(208, '\0');
    std::string out;
    for (int i = 0; i < frames; ++i) out += frame;
    return out;
}

}  // namespace testsupport
