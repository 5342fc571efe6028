#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Trace.h"

namespace engine {
namespace {

// Most lines fit; longer ones get a heap buffer of their exact length.
constexpr size_t kStackLine = 512;

bool echoToStderr() {
    static const bool echo = std::getenv("VELMORA_LOG_STDERR") != nullptr;
    return echo;
}

// Formats into `line` (reused, so steady logging does not allocate) and drops the trailing
// line breaks a caller may have added: the trace is one event a line.
void formatLine(std::string& line, const char* format, va_list args) {
    char buffer[kStackLine];
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (needed < 0) {
        line.assign("(unprintable log line)");
        return;
    }
    if (static_cast<size_t>(needed) < sizeof buffer) {
        line.assign(buffer, static_cast<size_t>(needed));
    } else {
        line.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(&line[0], line.size(), format, args);
        line.resize(static_cast<size_t>(needed));
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
}

void emit(const char* channel, const std::string& text) {
    if (echoToStderr())
        std::fprintf(stderr, "%s %s\n", channel, text.c_str());
    trace(channel, text);
}

// A sink may log while a line is being emitted; such nested lines use their own buffer.
int g_depth = 0;

}  // namespace

void log(const char* format, ...) {
    static std::string shared;
    std::string nested;
    std::string& line = g_depth == 0 ? shared : nested;
    va_list args;
    va_start(args, format);
    formatLine(line, format, args);
    va_end(args);
    ++g_depth;
    emit("log", line);
    --g_depth;
}

void androidLog(AndroidLogPriority /*priority*/, const char* tag, const char* format, ...) {
    std::string text;
    va_list args;
    va_start(args, format);
    formatLine(text, format, args);
    va_end(args);
    text.insert(0, std::string(tag ? tag : "") + " ");
    ++g_depth;
    emit("alog", text);
    --g_depth;
}

void assertReport(const char* condition, const char* message, const char* file,
                  const char* function, int line) {
    log("Assertion failed: %s: %s (%s, %s, line %d)", condition ? condition : "?",
        message ? message : "", file ? file : "?", function ? function : "?", line);
}

}  // namespace engine
