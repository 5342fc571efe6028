/*
 * Splits the command line into option names and values and checks the value kinds the hosts share.
 * A caller loops on OptionReader::next() and calls value() only for options that take one, since
 * that call may consume the following word. The read...Option functions then check the text,
 * changing their result only when it is accepted and otherwise explaining the refusal in `error`.
 */
#include "hosts/shared/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace hosts {

bool OptionReader::next() {
    // The index starts at 0 and is raised first, which skips the program name.
    if (++index_ >= argc_)
        return false;
    name_ = argv_[index_];
    hasInlineValue_ = false;
    const size_t equals = name_.find('=');
    // Splits at the first '=', so "--frame=768x1024" gives "--frame" and "768x1024", and a value
    // may itself contain '='.
    if (name_.rfind("--", 0) == 0 && equals != std::string::npos) {
        inlineValue_ = name_.substr(equals + 1);
        name_.erase(equals);
        hasInlineValue_ = true;
    }
    return true;
}

bool OptionReader::value(std::string& out, std::string& error) {
    if (hasInlineValue_) {
        out = inlineValue_;
        return true;
    }
    if (index_ + 1 >= argc_) {
        error = name_ + " needs a value";
        return false;
    }
    // Takes the next word whatever it looks like, even one starting with "--", and moves past it
    // so that next() does not read it as an option.
    out = argv_[++index_];
    return true;
}

bool parseFrameSize(const std::string& text, int maxSide, FrameSize& size) {
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    unsigned long long width = 0, height = 0;
    const auto max = static_cast<unsigned long long>(maxSide);
    // Everything after the first 'x' must be digits, so "768x1024x2" and "768x" are both refused.
    if (!parseWholeNumber(text.substr(0, x), max, width) ||
        !parseWholeNumber(text.substr(x + 1), max, height) || width < 1 || height < 1) {
        return false;
    }
    size = {static_cast<int>(width), static_cast<int>(height)};
    return true;
}

bool parseWholeNumber(const std::string& text, unsigned long long max, unsigned long long& value) {
    // strtoull would accept leading blanks and signs, so only digits are let through. Twenty
    // digits are enough for the largest 64-bit number; a 20-digit value beyond it is caught by
    // errno.
    if (text.empty() || text.size() > 20 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0 && value <= max;
}

bool isClassDotMethod(const std::string& text) {
    // The last dot separates the method, and both sides of it must be non-empty.
    const size_t dot = text.rfind('.');
    return dot != std::string::npos && dot != 0 && dot + 1 != text.size();
}

bool readSeedOption(const std::string& value, unsigned int& seed, std::string& error) {
    unsigned long long number = 0;
    if (!parseWholeNumber(value, 0xFFFFFFFFull, number)) {
        error = "--seed wants a whole number from 0 to 4294967295, not \"" + value + "\"";
        return false;
    }
    seed = static_cast<unsigned int>(number);
    return true;
}

bool readRedrawOption(const std::string& value, bool& full, std::string& error) {
    if (value != "changed" && value != "full") {
        error = "--redraw wants changed or full, not \"" + value + "\"";
        return false;
    }
    full = value == "full";
    return true;
}

bool readMissingJavaOption(const std::string& value, std::vector<std::string>& methods,
                           std::string& error) {
    if (!isClassDotMethod(value)) {
        error =
            "--missing-java wants CLASS.METHOD, e.g. com/tarnwick/velmora/Velmora.showMore, "
            "not \"" +
            value + "\"";
        return false;
    }
    methods.push_back(value);
    return true;
}

bool readWholeFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    // An empty file sets the fail bit of `content`, not of `file`, so it counts as read.
    return !file.bad();
}

}  // namespace hosts
