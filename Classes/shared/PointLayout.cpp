/*
 * Looks up named points in a property list and scales them to the window. load() has to run first,
 * because every query answers zero or empty while layout_ is null. part() and groupSize() go
 * through rootEntry(), which logs a missing key, while groupPoint() looks its group up directly
 * and stays silent.
 */
#include "shared/PointLayout.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/data/Plist.h"
#include "shared/ScreenScale.h"

namespace {

// A null axis reads 0, so groupPoint() can pass on a missing "PosX" or "PosY" unchecked.
float readCoordinate(const engine::PlistDict* axis, const char* key) {
    return axis ? engine::plistToFloat(axis->valueForKey(key)) : 0.0f;
}

}  // namespace

void PointLayout::load() {
    layout_ =
        engine::loadPlistDictionary(engine::FileUtils::getInstance().fullPathForFilename(file_));
}

std::shared_ptr<engine::PlistDict> PointLayout::rootEntry(const char* key,
                                                          const char* fallback) const {
    if (!layout_)
        return nullptr;
    std::shared_ptr<engine::PlistDict> entry = layout_->dictForKey(key);
    if (!entry)
        engine::log("%s: no \"%s\"; %s", file_, key, fallback);
    return entry;
}

engine::Vec2 PointLayout::part(const char* name) const {
    // Held in a local so the dictionary outlives the raw pointer passed below.
    const std::shared_ptr<engine::PlistDict> entry =
        rootEntry(name, "it reads as the point (0, 0)");
    if (!entry)
        return {};
    // In a 1536 x 2048 window both factors are 2, so PosX 384 comes back as 768.
    return {readCoordinate(entry.get(), "PosX") * POSX(),
            readCoordinate(entry.get(), "PosY") * POSY()};
}

int PointLayout::groupSize(const char* group) const {
    const std::shared_ptr<engine::PlistDict> points = rootEntry(group, "the group has no points");
    if (!points)
        return 0;
    const std::shared_ptr<engine::PlistDict> xs = points->dictForKey("PosX");
    if (!xs) {
        engine::log("%s: \"%s\" has no \"PosX\"; the group has no points", file_, group);
        return 0;
    }
    return static_cast<int>(xs->count());
}

engine::Vec2 PointLayout::groupPoint(const char* group, int index) const {
    if (!layout_)
        return {};
    const std::shared_ptr<engine::PlistDict> points = layout_->dictForKey(group);
    if (!points)
        return {};
    // Room for any 32-bit int: at most 11 characters and the terminator.
    char key[16];
    std::snprintf(key, sizeof key, "%d", index);
    const std::shared_ptr<engine::PlistDict> xs = points->dictForKey("PosX");
    const std::shared_ptr<engine::PlistDict> ys = points->dictForKey("PosY");
    return {readCoordinate(xs.get(), key) * POSX(), readCoordinate(ys.get(), key) * POSY()};
}
