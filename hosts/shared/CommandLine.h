// Reading the hosts' command lines: "--name value" or "--name=value", and the value kinds
// the hosts share (sizes in pixels, whole numbers, Java methods).
#pragma once

#include <string>
#include <vector>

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

// The options every host reads alike. Each is false, with the reason in `error`, for a value
// it cannot take.
// --seed N: a whole number from 0 to 4294967295.
bool readSeedOption(const std::string& value, unsigned int& seed, std::string& error);
// --redraw changed|full: `full` true for full.
bool readRedrawOption(const std::string& value, bool& full, std::string& error);
// --missing-java CLASS.METHOD, added to `methods`.
bool readMissingJavaOption(const std::string& value, std::vector<std::string>& methods,
                           std::string& error);

// The whole file as it is (a script); false when it cannot be read.
bool readWholeFile(const std::string& path, std::string& text);

}  // namespace hosts
