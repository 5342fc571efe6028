/*
 * Turns script text into a list of ScriptCommand values without running any of them. parseScript
 * cuts the text into lines, drops comments and blank lines, and hands each remaining line with its
 * words to a LineReader. The reader picks a method by the first word, and that method checks the
 * number of words before it indexes them, then fills the command. A failure comes back as a
 * reason, to which parseScript adds the line number before it stops.
 */
#include "hosts/shared/Script.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/scene/Director.h"

namespace hosts {
namespace {

using Kind = ScriptCommand::Kind;

// Their names as the shell's bridge class has them; only ScaleMyView takes an argument.
struct NativeName {
    const char* name;
    NativeEntry entry;
};
constexpr NativeName kNativeNames[] = {
    {"ScaleMyView", NativeEntry::ScaleMyView},
    {"saveShareCallback", NativeEntry::SaveShareCallback},
    {"isAdColonyAdAvailable", NativeEntry::IsAdColonyAdAvailable},
    {"AdColonyVideoShown", NativeEntry::AdColonyVideoShown},
};

// '\n' is left out because parseScript has already cut the lines there. Counting '\r' as blank
// lets files with CRLF line ends read the same as others.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Text that is all blanks gives an empty string: begin stops at end, and the second loop has
// nothing left to do.
std::string trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Everything after the command word, as written (for file names and ScaleMyView's text).
std::string restAfterWord(const std::string& line, const std::string& word) {
    // The word must occur in the line, since the result of find is not checked. Callers pass the
    // line's first word, so the first match is that word itself and not a later repeat of it.
    const size_t at = line.find(word);
    return trim(line.substr(at + word.size()));
}

// A plain decimal number: digits, a point, a sign, an exponent; no hex, inf or nan.
bool parseNumber(const std::string& word, double& value) {
    // strtod alone would also take "0x10", "inf", "nan" and leading blanks; the character list
    // keeps them out.
    if (word.empty() || word.find_first_not_of("+-.0123456789eE") != std::string::npos)
        return false;
    // strtod sets errno on a range error but does not clear it on success, so an older error would
    // otherwise fail a good number.
    errno = 0;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    // The end test refuses words that only begin as a number: "1.2.3" passes the character list,
    // but strtod stops before ".3".
    return errno == 0 && end == word.c_str() + word.size() && std::isfinite(value);
}

bool parseWhole(const std::string& word, long long& value) {
    // '-' is not in the list, so "-5" is reported as not a whole number and never reaches a range
    // check. "+5" is accepted.
    if (word.empty() || word.find_first_not_of("+0123456789") != std::string::npos)
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(word.c_str(), &end, 10);
    return errno == 0 && end == word.c_str() + word.size();
}

// Reads one line into one command. It keeps references to the line and the command, so both must
// outlive it, and it needs at least one word because read() takes words_[0] unchecked.
class LineReader {
public:
    LineReader(const std::string& line, std::vector<std::string> words, ScriptCommand& command)
        : line_(line), words_(std::move(words)), command_(command) {}

    // Builds the command of this line; false with the reason when it cannot be read.
    bool read(std::string& reason) {
        const std::string& word = words_[0];
        struct Simple {
            const char* word;
            Kind kind;
        };
        static const Simple kNoArguments[] = {
            {"back", Kind::Back},
            {"background", Kind::Background},
            {"foreground", Kind::Foreground},
            {"dump", Kind::Dump},
            {"state", Kind::State},
            {"settings", Kind::Settings},
        };
        for (const Simple& simple : kNoArguments) {
            // Whole words are compared, with case, so "back" does not match "background" and the
            // order of the table does not matter.
            if (word == simple.word) {
                command_.kind = simple.kind;
                return expectCount(0, "", reason);
            }
        }
        if (word == "wait")
            return readWait(reason);
        if (word == "frames")
            return readFrameCount(reason);
        static const Simple kPoints[] = {
            {"down", Kind::Down},     {"move", Kind::Move},   {"up", Kind::Up},
            {"cancel", Kind::Cancel}, {"down2", Kind::Down2}, {"move2", Kind::Move2},
            {"up2", Kind::Up2},       {"tap", Kind::Tap},
        };
        for (const Simple& point : kPoints) {
            if (word == point.word)
                return readPoint(point.kind, reason);
        }
        if (word == "drag")
            return readDrag(reason);
        if (word == "surface")
            return readSurface(reason);
        if (word == "native")
            return readNative(reason);
        if (word == "shot")
            return readShot(reason);
        reason = "unknown command \"" + word + "\"";
        return false;
    }

private:
    bool expectCount(size_t count, const char* usage, std::string& reason) {
        // words_ includes the command word itself, hence the minus one: "drag 1 2" has three words
        // and two arguments, where five are needed.
        if (words_.size() - 1 == count)
            return true;
        reason = words_[0] +
                 (count == 0 ? std::string(" takes no argument") : std::string(" needs ") + usage);
        return false;
    }

    // The index is not checked here; callers run expectCount first and rely on && to stop when it
    // fails.
    bool coordinate(size_t index, float& out, std::string& reason) {
        double value = 0;
        // Coordinates are floats; a number beyond one is not a coordinate (the engine itself
        // drops points no screen can report, so a far but finite point is still sent).
        if (!parseNumber(words_[index], value) || std::fabs(value) > FLT_MAX) {
            reason = "\"" + words_[index] + "\" is not a number";
            return false;
        }
        out = static_cast<float>(value);
        return true;
    }

    // Both limits are inclusive. `out` may already hold the refused value when this returns false,
    // which does no harm as parseScript drops the command.
    bool count(size_t index, long long min, long long max, long long& out, std::string& reason) {
        if (!parseWhole(words_[index], out)) {
            reason = "\"" + words_[index] + "\" is not a whole number";
            return false;
        }
        if (out < min || out > max) {
            reason = words_[index] + " is out of range (" + std::to_string(min) + " to " +
                     std::to_string(max) + ")";
            return false;
        }
        return true;
    }

    bool readWait(std::string& reason) {
        command_.kind = Kind::Wait;
        if (!expectCount(1, "the seconds to wait", reason))
            return false;
        double seconds = 0;
        if (!parseNumber(words_[1], seconds)) {
            reason = "\"" + words_[1] + "\" is not a number of seconds";
            return false;
        }
        // Rounds to the nearest frame: at 60 frames a second, "wait 0.51" is 30.6 and becomes 31
        // frames, while "wait 0.001" becomes none.
        const double frames = std::round(seconds * engine::kFramesPerSecond);
        // The sign is tested on the seconds because a tiny negative wait rounds to zero frames and
        // would pass. The upper limit is tested while the value is still a double, as converting
        // one too large for long long is undefined.
        if (seconds < 0 || frames > static_cast<double>(kMaxScriptFrames)) {
            reason = "wait " + words_[1] + " is out of range (0 to a day)";
            return false;
        }
        command_.frames = static_cast<long long>(frames);
        return true;
    }

    bool readFrameCount(std::string& reason) {
        command_.kind = Kind::Frames;
        // Zero is allowed and makes a command that runs no frame.
        return expectCount(1, "the number of frames", reason) &&
               count(1, 0, kMaxScriptFrames, command_.frames, reason);
    }

    bool readPoint(Kind kind, std::string& reason) {
        command_.kind = kind;
        return expectCount(2, "X Y", reason) && coordinate(1, command_.x1, reason) &&
               coordinate(2, command_.y1, reason);
    }

    bool readDrag(std::string& reason) {
        command_.kind = Kind::Drag;
        // At least one move is required, because the player divides by this number to place each
        // move.
        return expectCount(5, "X1 Y1 X2 Y2 N", reason) && coordinate(1, command_.x1, reason) &&
               coordinate(2, command_.y1, reason) && coordinate(3, command_.x2, reason) &&
               coordinate(4, command_.y2, reason) &&
               count(5, 1, kMaxScriptFrames, command_.frames, reason);
    }

    bool readSurface(std::string& reason) {
        command_.kind = Kind::Surface;
        long long width = 0, height = 0;
        // The || chain stops at the first failure, so the reason names the first bad argument. The
        // range also guarantees that both sides fit an int.
        if (!expectCount(2, "W H", reason) || !count(1, 1, kMaxSurfaceSide, width, reason) ||
            !count(2, 1, kMaxSurfaceSide, height, reason)) {
            return false;
        }
        command_.width = static_cast<int>(width);
        command_.height = static_cast<int>(height);
        return true;
    }

    bool readNative(std::string& reason) {
        command_.kind = Kind::Native;
        if (words_.size() < 2) {
            reason = "native needs the name of a native entry";
            return false;
        }
        const std::string& name = words_[1];
        const NativeName* known = nullptr;
        for (const NativeName& entry : kNativeNames) {
            if (name == entry.name)
                known = &entry;
        }
        if (!known) {
            reason = "unknown native entry \"" + name + "\"";
            return false;
        }
        command_.entry = known->entry;
        if (known->entry == NativeEntry::ScaleMyView) {
            // The shell's string, whatever it holds, even nothing.
            const std::string afterNative = restAfterWord(line_, words_[0]);
            // Taken from the line and not from the words, so blanks inside the text survive:
            // "native ScaleMyView a  b" gives "a  b" with both spaces.
            command_.text = restAfterWord(afterNative, name);
            return true;
        }
        if (words_.size() > 2) {
            reason = name + " takes no argument";
            return false;
        }
        return true;
    }

    bool readShot(std::string& reason) {
        command_.kind = Kind::Shot;
        if (words_.size() < 2) {
            reason = "shot needs a file name";
            return false;
        }
        // The whole rest of the line is the name, so "shot my room.png" saves to "my room.png" and
        // needs no quotes.
        command_.text = restAfterWord(line_, words_[0]);
        return true;
    }

    const std::string& line_;
    std::vector<std::string> words_;
    ScriptCommand& command_;
};

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptCommand>& commands,
                 std::string& error) {
    // Cleared up front, so a failed parse leaves only the commands read before the bad line.
    commands.clear();
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its line break. Setting start to end + 1 then puts it past the
        // text and ends the loop.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;

        // Looked for before the comment is cut, so a NUL byte inside a comment fails the script
        // too.
        if (line.find('\0') != std::string::npos) {
            error = "line " + std::to_string(lineNumber) + ": the line holds a NUL byte";
            return false;
        }
        const size_t comment = line.find('#');
        // A '#' starts a comment wherever it stands, even inside a file name or ScaleMyView's
        // text; there is no way to escape it.
        if (comment != std::string::npos)
            line.erase(comment);
        std::vector<std::string> words = splitWords(line);
        if (words.empty())
            continue;

        ScriptCommand command;
        // Blank and comment lines have been counted too, so the number matches the line as a text
        // editor shows it.
        command.line = lineNumber;
        std::string reason;
        if (!LineReader(line, std::move(words), command).read(reason)) {
            error = "line " + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
        commands.push_back(std::move(command));
    }
    return true;
}

}  // namespace hosts
