// The one JSON writer: strings escaped into valid UTF-8, numbers printed with %g. The node dump
// (one JSON object a line), the settings store's dump and the game state's dump write with it.
#pragma once

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "engine/data/Utf8.h"

namespace engine {

// A string of any bytes as a JSON string in valid UTF-8: a byte that is not part of valid
// UTF-8 becomes U+FFFD.
inline void appendJsonString(std::string& out, const std::string& text) {
    out.push_back('"');
    for (size_t pos = 0; pos < text.size(); ++pos) {
        const unsigned char c = static_cast<unsigned char>(text[pos]);
        if (c >= 0x80) {
            size_t next = pos;
            char32_t codePoint;
            if (decodeUtf8(text, next, codePoint)) {
                out.append(text, pos, next - pos);
                pos = next - 1;
            } else {
                out += "\\ufffd";
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out.push_back('"');
}

// JSON has no NaN or infinity: they print as null.
inline void appendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char number[32];
    std::snprintf(number, sizeof number, "%g", value);
    out += number;
}

inline void appendJsonBool(std::string& out, bool value) {
    out += value ? "true" : "false";
}

// [a,b,...] of numbers (colours, boxes, blend factors).
template <class... Numbers>
void appendJsonNumbers(std::string& out, Numbers... values) {
    out.push_back('[');
    bool first = true;
    for (double value : {static_cast<double>(values)...}) {
        if (!first)
            out.push_back(',');
        first = false;
        appendJsonNumber(out, value);
    }
    out.push_back(']');
}

// ,"key": ready for the value.
inline void appendJsonKey(std::string& out, const char* key) {
    out += ",\"";
    out += key;
    out += "\":";
}

}  // namespace engine
