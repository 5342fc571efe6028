#include "engine/base/Ref.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Two vectors swapped at each drain keep their capacity: steady frames do not allocate.
std::vector<Ref*>& pending() {
    static std::vector<Ref*> objects;
    return objects;
}
std::vector<Ref*>& draining() {
    static std::vector<Ref*> objects;
    return objects;
}

}  // namespace

Ref::~Ref() = default;

void Ref::retain() {
    ++referenceCount_;
}

void Ref::release() {
    if (referenceCount_ == 0) {
        log("An engine object was released more often than it was retained");
        return;
    }
    if (--referenceCount_ == 0)
        delete this;
}

Ref* Ref::autorelease() {
    pending().push_back(this);
    return this;
}

void AutoreleasePool::drain() {
    // Objects destroyed here may autorelease others; those go in the next round.
    while (!pending().empty()) {
        std::vector<Ref*>& batch = draining();
        batch.swap(pending());
        for (Ref* object : batch) object->release();
        batch.clear();
    }
}

unsigned int AutoreleasePool::pendingCount() {
    return static_cast<unsigned int>(pending().size());
}

}  // namespace engine
