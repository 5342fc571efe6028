// Keeps the parsed skeleton data of each atlas for the rest of the process, with its registry
// in the settings store, so later constructions from the same files reuse it.
#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/SkeletonAnimation.h"

struct SkeletonDataDeleter {
    void operator()(engine::SkeletonData* data) const { engine::disposeSkeletonData(data); }
};

// One cache slot: the parsed data and the atlas it was read with. The data points into its
// atlas, so the atlas is declared first and outlives it.
struct SkeletonDataSlot {
    std::unique_ptr<engine::Atlas> atlas;
    std::unique_ptr<engine::SkeletonData, SkeletonDataDeleter> data;
    std::string atlasFile;
    // False while the slot holds the empty data that slot preparation puts in.
    bool readFromFiles = false;
};

class SkeletonDataCache {
public:
    static constexpr int kSlotCount = 200;  // slot 0 unused
    static constexpr int kPreparedSlots = 100;
    // Registry entries are numbered from here; "SpineResetData" holds the next one.
    static constexpr int kFirstRegistryEntry = 1000;

    // The main screen's character: a node from (skeleton file, atlas file, scale) through the
    // cache. Never null: files that cannot be read give a node that draws nothing.
    static engine::SkeletonAnimation* createSkeleton(const std::string& skeletonFile,
                                                     const std::string& atlasFile, float scale);
    // The launch reset of the registry: every atlas registered by an earlier run is marked
    // as not cached (launch then stores the registry's start values).
    static void resetRegistry();
};
