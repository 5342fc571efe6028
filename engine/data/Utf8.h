// UTF-8 decoding shared by the settings store (what to escape) and the Java bridge (Java
// strings are UTF-16). Text from content and callers is arbitrary bytes, so invalid sequences
// are reported rather than assumed away.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Decodes the code point starting at text[pos]. On success stores it, advances pos past the
// sequence and returns true; on an invalid, overlong, truncated or surrogate sequence returns
// false and leaves pos alone.
bool decodeUtf8(const std::string& text, size_t& pos, char32_t& codePoint);

// Appends a code point (at most U+10FFFF, no surrogates) as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace engine
