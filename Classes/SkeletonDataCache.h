// Keeps the parsed skeleton data of each atlas for the rest of the process, with its registry
// in the settings store, so later constructions from the same files reuse it.
#pragma once

#include <string>

namespace engine {
class SkeletonAnimation;
}

class SkeletonDataCache {
public:
    static constexpr int kSlotCount = 200;    // slot 0 unused
    static constexpr int kPreparedSlots = 100;

    // The main screen's character: a node from (skeleton file, atlas file, scale) through the cache.
    static engine::SkeletonAnimation* createSkeleton(const std::string& skeletonFile,
                                                     const std::string& atlasFile, float scale);
    // The launch reset of the registry.
    static void resetRegistry();
};
