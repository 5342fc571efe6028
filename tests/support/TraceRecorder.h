// The one trace recorder of the unit tests: the engine's trace as a case hears it, with the
// lookups the cases make of it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Trace.h"

namespace testsupport {

// Listens from the moment it is made (or told to listen again) until it goes. One recorder
// listens at a time: the latest one made or told to listen. A line is "CHANNEL TEXT", as the
// headless runner prints it without its time.
class TraceRecorder {
public:
    TraceRecorder() { listen(); }
    ~TraceRecorder() {
        if (listening() == this) {
            listening() = nullptr;
            engine::setTraceSink(nullptr);
        }
    }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // Installs this recorder as the engine's trace sink (after engine::resetForTests, which
    // removes every sink); what it has heard so far stays.
    void listen() {
        listening() = this;
        engine::setTraceSink([this](const char* channel, const std::string& text) {
            entries_.emplace_back(channel, text);
        });
    }
    void clear() { entries_.clear(); }

    // Every line heard, in order.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& entry : entries_) out.push_back(entry.first + " " + entry.second);
        return out;
    }
    // The texts heard on one channel ("log", "audio", "java", "scene", ...), in order.
    std::vector<std::string> on(const std::string& channel) const {
        std::vector<std::string> out;
        for (const auto& entry : entries_) {
            if (entry.first == channel)
                out.push_back(entry.second);
        }
        return out;
    }
    std::vector<std::string> logs() const { return on("log"); }
    std::vector<std::string> startingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : lines()) {
            if (line.compare(0, prefix.size(), prefix) == 0)
                out.push_back(line);
        }
        return out;
    }
    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& heard : lines()) n += heard == line;
        return n;
    }
    bool has(const std::string& line) const { return count(line) > 0; }

private:
    static TraceRecorder*& listening() {
        static TraceRecorder* recorder = nullptr;
        return recorder;
    }
    std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace testsupport
