#include "shared/SkeletonDataCache.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/SettingsStore.h"
#include "shared/GameState.h"

// Allocated once and never freed: static destructors run in no fixed order, and the data's
// textures belong to the engine, which may be gone by then. The process end reclaims it.
SkeletonDataSlot* mydata = nullptr;

namespace {

constexpr int kFirstRegistryEntry = SkeletonDataCache::kFirstRegistryEntry;
// The registry gets one entry per cached atlas, so a run never registers more entries than
// there are usable slots; the launch reset reads no further than that.
constexpr int kLastRegistryEntry = kFirstRegistryEntry + SkeletonDataCache::kSlotCount - 1;

engine::SettingsStore& store() {
    return engine::SettingsStore::getInstance();
}

// A key from one of the store's printf formats and one argument.
template <typename Arg>
std::string formatKey(const char* format, Arg argument) {
    const int length = std::snprintf(nullptr, 0, format, argument);
    if (length <= 0)
        return std::string();
    std::string key(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(key.data(), key.size(), format, argument);
    key.resize(static_cast<size_t>(length));
    return key;
}

std::string flagKey(const std::string& atlasFile) {
    return formatKey(StoreKey::SpineDataFlagFormat, atlasFile.c_str());
}

std::string indexKey(const std::string& atlasFile) {
    return formatKey(StoreKey::SpineDataIndexNumberFormat, atlasFile.c_str());
}

std::string registryEntryKey(int entry) {
    return formatKey("%d", entry);
}

void storeBool(const std::string& key, bool value) {
    store().setBoolForKey(key, value);
    store().flush();
}

void storeInt(const std::string& key, int value) {
    store().setIntegerForKey(key, value);
    store().flush();
}

void storeString(const std::string& key, const std::string& value) {
    store().setStringForKey(key, value);
    store().flush();
}

// Data that a later slot preparation displaced. Nodes made from it may still be on screen,
// and nodes never dispose cached data, so it is kept until the process ends.
std::vector<SkeletonDataSlot>& retiredSlots() {
    static auto* retired = new std::vector<SkeletonDataSlot>();  // never freed, like mydata
    return *retired;
}

// The prepared empty data is never given to a node and can go; data read from files is kept.
void emptySlot(SkeletonDataSlot& slot) {
    if (slot.readFromFiles)
        retiredSlots().push_back(std::move(slot));
    slot = SkeletonDataSlot();
}

void prepareSlots() {
    // The table itself exists whatever the store says: a store from elsewhere may claim
    // prepared slots that this process never made.
    if (!mydata) {
        mydata = new SkeletonDataSlot[SkeletonDataCache::kSlotCount];
    }
    if (store().getBoolForKey(StoreKey::IsAppOpenFirstTimeSpine))
        return;
    for (int i = 1; i <= SkeletonDataCache::kPreparedSlots; i++) {
        emptySlot(mydata[i]);
        mydata[i].data.reset(engine::createEmptySkeletonData());
    }
    storeInt(StoreKey::SpineIndex, 1);
    storeBool(StoreKey::IsAppOpenFirstTimeSpine, true);
    storeInt(StoreKey::SpineResetData, kFirstRegistryEntry);
}

// A node that draws nothing: what an unreadable file gives.
engine::SkeletonAnimation* createEmptyNode() {
    return engine::SkeletonAnimation::createWithData(engine::createEmptySkeletonData(), true);
}

bool isUsableSlot(int slot) {
    return slot >= 1 && slot < SkeletonDataCache::kSlotCount;
}

engine::SkeletonAnimation* createFromFiles(const std::string& skeletonFile,
                                           const std::string& atlasFile, float scale) {
    const int slot = store().getIntegerForKey(StoreKey::SpineIndex);
    if (!isUsableSlot(slot)) {
        engine::log("Skeleton cache full: %s is read from its files without caching",
                    atlasFile.c_str());
        return engine::SkeletonAnimation::createWithFiles(skeletonFile, atlasFile, scale);
    }

    std::string error;
    std::unique_ptr<engine::Atlas> atlas = engine::Atlas::createFromFile(atlasFile, error);
    if (!atlas) {
        // The reader's text starts with "Error reading atlas file." and says what was wrong.
        engine::log("%s", error.empty() ? "Error reading atlas file." : error.c_str());
        return createEmptyNode();
    }
    std::unique_ptr<engine::SkeletonData, SkeletonDataDeleter> data(
        engine::readSkeletonDataFile(*atlas, skeletonFile, scale, error));
    if (!data) {
        engine::log("%s", error.empty() ? "Error reading skeleton data file." : error.c_str());
        return createEmptyNode();
    }
    engine::log("%s Created From File ", atlasFile.c_str());

    storeBool(flagKey(atlasFile), true);
    SkeletonDataSlot& target = mydata[slot];
    emptySlot(target);
    target.data = std::move(data);
    target.atlas = std::move(atlas);
    target.atlasFile = atlasFile;
    target.readFromFiles = true;
    storeInt(indexKey(atlasFile), slot);
    engine::log("FileName ==> %s", atlasFile.c_str());
    engine::log("IndexNumber ==> %d", store().getIntegerForKey(indexKey(atlasFile)));
    storeInt(StoreKey::SpineIndex, slot + 1);

    int entry = store().getIntegerForKey(StoreKey::SpineResetData);
    if (entry < kFirstRegistryEntry || entry > kLastRegistryEntry) {
        // A damaged counter: start the registry again (an entry it replaces is only read
        // from its files once more next run).
        engine::log("SpineResetData %d is outside the registry, starting it again", entry);
        entry = kFirstRegistryEntry;
    }
    storeString(registryEntryKey(entry), atlasFile);
    storeInt(StoreKey::SpineResetData, entry + 1);

    return engine::SkeletonAnimation::createWithData(target.data.get(), false);
}

}  // namespace

engine::SkeletonAnimation* SkeletonDataCache::createSkeleton(const std::string& skeletonFile,
                                                             const std::string& atlasFile,
                                                             float scale) {
    prepareSlots();
    if (!store().getBoolForKey(flagKey(atlasFile))) {
        return createFromFiles(skeletonFile, atlasFile, scale);
    }

    engine::log("%s Created From Cache Animations ", atlasFile.c_str());
    const int slot = store().getIntegerForKey(indexKey(atlasFile));
    engine::log("FileName ==> %s", atlasFile.c_str());
    engine::log("IndexNumber ==> %d", slot);
    if (!isUsableSlot(slot) || !mydata || !mydata[slot].readFromFiles ||
        mydata[slot].atlasFile != atlasFile) {
        // The registry names a slot that this process never filled with this atlas (a store
        // left behind by a run that stopped half-way): read the files again.
        engine::log("%s is not in the cache after all, reading it again", atlasFile.c_str());
        return createFromFiles(skeletonFile, atlasFile, scale);
    }
    engine::SkeletonAnimation* node =
        engine::SkeletonAnimation::createWithData(mydata[slot].data.get(), false);
    engine::log("ownsSkeletonData====%d", node->getOwnsSkeletonData() ? 1 : 0);
    return node;
}

void SkeletonDataCache::resetRegistry() {
    const int last = store().getIntegerForKey(StoreKey::SpineResetData);
    if (last > kLastRegistryEntry) {
        engine::log("SpineResetData %d is beyond the registry, resetting entries up to %d", last,
                    kLastRegistryEntry);
    }
    for (int entry = kFirstRegistryEntry; entry <= last && entry <= kLastRegistryEntry; entry++) {
        const std::string atlasFile = store().getStringForKey(registryEntryKey(entry));
        engine::log("%s", atlasFile.c_str());
        storeBool(flagKey(atlasFile), false);
    }
}
