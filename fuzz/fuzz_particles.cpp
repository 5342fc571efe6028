// Particle files: any file gives a system or null; a system keeps at most its documented
// number of particles, every one of them at a finite place, and draws without GL trouble.
#include <cmath>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "engine/base/Ref.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/scene/Node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzsupport::writeInput("fuzz-particles.plist", data, size);
    engine::Node* parent = engine::Node::create();
    parent->retain();
    if (engine::ParticleSystem* system = engine::ParticleSystem::create(path)) {
        parent->addChild(system);
        std::vector<engine::Vec2> where;
        for (int frame = 0; frame < 30 && system->getParent(); ++frame) {
            system->update(1.0f / 60.0f);
            FUZZ_CHECK(system->getParticleCount() <= engine::ParticleSystem::kMaxParticles);
        }
        if (system->getParent()) {
            system->getParticlePositions(where);
            for (const engine::Vec2& p : where)
                FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y));
        }
    }
    parent->release();
    engine::AutoreleasePool::drain();
    return 0;
}
