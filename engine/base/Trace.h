// The trace: every observable thing the engine does (log lines, sounds, Java calls, scene
// changes, store writes, files, alerts) goes to one sink as (channel, text). The headless
// runner prints it with the simulated time; other hosts may leave the sink unset.
#pragma once

#include <functional>
#include <string>

namespace engine {

using TraceSink = std::function<void(const char* channel, const std::string& text)>;

void setTraceSink(TraceSink sink);
// No-op when no sink is installed.
void trace(const char* channel, const std::string& text);
bool hasTraceSink();

// Quotes text for a trace line: "text" with \ and " escaped.
std::string traceQuote(const std::string& text);

// The text of one trace line as printed: valid UTF-8 on one line whatever bytes it holds. Line
// breaks are written \n and \r, and a byte that is not part of valid UTF-8 as \xHH.
std::string traceLineText(const std::string& text);

}  // namespace engine
