// Atlas files: any text gives an atlas or null with a reason naming the file; regions keep
// their numbers within a page's reach.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/base/Ref.h"
#include "engine/skeleton/SkeletonAnimation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::scratch();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::unique_ptr<engine::Atlas> atlas = engine::Atlas::createFromText(text, "fuzz.atlas", error);
    if (!atlas) {
        FUZZ_CHECK(error.find("fuzz.atlas") != std::string::npos);
        return 0;
    }
    for (const engine::Atlas::Region& r : atlas->getRegions()) {
        FUZZ_CHECK(std::abs(r.x) <= 1 << 16 && std::abs(r.y) <= 1 << 16);
        FUZZ_CHECK(std::abs(r.width) <= 1 << 16 && std::abs(r.height) <= 1 << 16);
    }
    // Skeleton data built on whatever regions it has.
    std::string skeletonError;
    engine::SkeletonData* skeleton = engine::readSkeletonData(
        *atlas,
        R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "red"}],
            "skins": {"default": {"s": {"red": {"width": 8, "height": 8}}}}})",
        1.0f, skeletonError);
    engine::disposeSkeletonData(skeleton);
    engine::AutoreleasePool::drain();
    return 0;
}
