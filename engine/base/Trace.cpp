/*
 * Passes each event to the single installed sink and drops it when there is none. The two text
 * helpers do not touch the sink: one escapes an argument inside quotes, the other makes a whole
 * line printable.
 */
#include "engine/base/Trace.h"

#include <utility>

#include "engine/data/Utf8.h"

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
        // Line breaks pass through unchanged here; only traceLineText rewrites them.
        if (c == '\\' || c == '"')
            quoted.push_back('\\');
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

std::string traceLineText(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '\n' || c == '\r') {
            out += c == '\n' ? "\\n" : "\\r";
            ++pos;
            continue;
        }
        // Decoding moves a copy of the position, so after a failure pos is still on the bad byte.
        // Only that byte is escaped, 0xFF as \xFF, and decoding resumes at the next one.
        size_t next = pos;
        char32_t codePoint;
        if (decodeUtf8(text, next, codePoint)) {
            out.append(text, pos, next - pos);
            pos = next;
            continue;
        }
        const unsigned char byte = static_cast<unsigned char>(c);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
        ++pos;
    }
    return out;
}

}  // namespace engine
