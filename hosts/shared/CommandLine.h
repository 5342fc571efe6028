// Reading the hosts' command lines: "--name value" or "--name=value", and the value kinds
// the hosts share (sizes in pixels, whole numbers, Java methods).
#pragma once

#include <string>

#include "hosts/shared/Host.h"

namespace hosts {

class OptionReader {
public:
    OptionReader(int argc, char** argv) : argc_(argc), argv_(argv) {}

    // Moves to the next word of the command line; false after the last.
    bool next();
    // The option as written before any '=' ("--frame").
    const std::string& name() const { return name_; }
    // The option's value: after its '=', or the next word. False, with the reason in
    // `error`, when there is none.
    bool value(std::string& out, std::string& error);

private:
    int argc_;
    char** argv_;
    int index_ = 0;
    std::string name_;
    std::string inlineValue_;
    bool hasInlineValue_ = false;
};

// "WxH", each side from 1 to maxSide.
bool parseFrameSize(const std::string& text, int maxSide, FrameSize& size);
// Decimal digits only, at most `max`.
bool parseWholeNumber(const std::string& text, unsigned long long max, unsigned long long& value);
// "CLASS.METHOD" as --missing-java takes it, e.g. com/tarnwick/velmora/Velmora.showMore.
bool isClassDotMethod(const std::string& text);

}  // namespace hosts
