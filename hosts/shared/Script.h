// The runner's script language (one command a line, `#` comments, design-point coordinates),
// read and checked as a whole before any of it runs.
#pragma once

#include <string>
#include <vector>

namespace hosts {

// The natives of the shell's bridge class a script may call.
enum class NativeEntry {
    ScaleMyView,
    SaveShareCallback,
    IsAdColonyAdAvailable,
    AdColonyVideoShown
};

struct ScriptCommand {
    enum class Kind {
        Wait,  // run `frames` frames (the seconds, rounded to whole frames)
        Frames,
        Down,
        Move,
        Up,
        Cancel,  // the platform cancels the first finger's touch
        Down2,   // a second finger
        Move2,
        Up2,
        Tap,
        Drag,  // from (x1, y1) to (x2, y2) in `frames` moves
        Back,
        Background,
        Foreground,
        Surface,  // width x height
        Native,   // `entry`, with `text` as the argument of ScaleMyView
        Shot,     // `text` is the file
        Dump,
        State,
        Settings,
    };

    Kind kind = Kind::Frames;
    int line = 0;
    long long frames = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 0, height = 0;
    NativeEntry entry = NativeEntry::ScaleMyView;
    std::string text;
};

// The longest `wait`, `frames` or `drag` a line may ask for: a day of frames.
constexpr long long kMaxScriptFrames = 60LL * 60 * 60 * 24;
// The largest surface side a line may ask for.
constexpr int kMaxSurfaceSide = 16384;

// Reads every line. False, with "line N: reason" in `error`, at the first line that cannot
// be read; `commands` is then incomplete and must not be run.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error);

}  // namespace hosts
