// Skeleton files (JSON): any text gives data or null with a reason; data that is given poses
// and animates without reading outside its tables.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/base/Ref.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

// The atlas is built once and kept in a static, because skeleton data keeps a pointer to it and
// every input reuses it. Its blue region is stored turned and has stripped edges: 4 x 8 stored
// pixels at offset 1,1 in a 6 x 10 original.
const engine::Atlas& atlas() {
    static std::unique_ptr<engine::Atlas> made = [] {
        std::string error;
        fuzzsupport::scratch();
        return engine::Atlas::createFromText(
            "page.png\nsize: 64,64\nred\n  xy: 0, 0\n  size: 8, 8\nblue\n  rotate: true\n"
            "  xy: 8, 0\n  size: 4, 8\n  orig: 6, 10\n  offset: 1, 1\n",
            "fuzz.atlas", error);
    }();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string json(reinterpret_cast<const char*>(data), size);
    std::string error;
    engine::SkeletonData* skeleton = engine::readSkeletonData(atlas(), json, 1.0f, error);
    if (!skeleton) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    engine::SkeletonAnimation* node = engine::SkeletonAnimation::createWithData(skeleton, true);
    node->setSkin("default");
    // A missing name only makes setAnimation return false, so inputs using either name get played.
    node->setAnimation(0, "Idle", true);
    node->setAnimation(0, "animation", true);
    // Twenty steps of 0.1 make about two seconds, so shorter loops wrap around.
    for (int frame = 0; frame < 20; ++frame) node->update(0.1f);
    engine::AffineTransform bone;
    (void)node->getBoneToNodeTransform("root", bone);
    engine::AutoreleasePool::drain();
    return 0;
}
