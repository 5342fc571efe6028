#include "engine/base/Trace.h"

#include <utility>

namespace engine {
namespace {

TraceSink& sink() {
    static TraceSink installed;
    return installed;
}

}  // namespace

void setTraceSink(TraceSink newSink) {
    sink() = std::move(newSink);
}

void trace(const char* channel, const std::string& text) {
    TraceSink& installed = sink();
    if (installed)
        installed(channel, text);
}

bool hasTraceSink() {
    return static_cast<bool>(sink());
}

std::string traceQuote(const std::string& text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    for (char c : text) {
        if (c == '\\' || c == '"')
            quoted.push_back('\\');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

}  // namespace engine
