// The layout file of an activity whose parts are points (the hair salon, the spa): a root of
// dictionaries, a part with "PosX" and "PosY" numbers, a group of points with "PosX" and
// "PosY" dictionaries keyed by the point's number as decimal text ("%d"). Points come back in
// window pixels (design units x POSX / POSY); numbers are read with the dictionary's own
// conversion (text beyond a float reads 0, never infinity).
//
// The one rule for what is missing: a part or a group the file lacks reads as the point (0, 0)
// or an empty group, with one log line naming the file, the key and that fallback at each
// ask; a group without "PosX" likewise. A coordinate missing inside a group reads 0 without a
// line. When the whole file is missing or malformed nothing more is said: the loader said so
// already.
#pragma once

#include <memory>

#include "engine/base/Geometry.h"

namespace engine {
class PlistDict;
}

class PointLayout {
public:
    explicit constexpr PointLayout(const char* file) : file_(file) {}

    // Reads the file; a new load replaces what was held.
    void load();
    // The part's ("PosX", "PosY").
    engine::Vec2 part(const char* name) const;
    // Entries of the group's "PosX" dictionary, whatever their keys; "PosY" is never counted.
    int groupSize(const char* group) const;
    // The group's point `index`.
    engine::Vec2 groupPoint(const char* group, int index) const;

private:
    // The root's dictionary `key`; null, with a line naming the file, the key and `fallback`
    // (what the caller answers instead), when the file lacks it.
    std::shared_ptr<engine::PlistDict> rootEntry(const char* key, const char* fallback) const;

    const char* file_;
    std::shared_ptr<engine::PlistDict> layout_;
};
