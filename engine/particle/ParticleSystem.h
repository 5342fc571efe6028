// Particle systems in gravity mode, made from a particle property list. Randomness comes only
// from engine::randomMinus1To1, so a run with the same seed emits the same particles.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

class ParticleSystem : public Node {
public:
    // Emits at once. A file that cannot be read gives (with a log line) a system that never
    // emits and never removes itself: a node that shows nothing, never null.
    static ParticleSystem* create(const std::string& plistFile);
    ~ParticleSystem() override;
    const char* getTypeName() const override { return "Particles"; }

    // The most particles one system keeps alive; a file asking for more gets this many (with a
    // log line). Storage is taken as particles are born, never up front.
    static constexpr int kMaxParticles = 5000;
    // The largest magnitude a setting of the file may have (sizes, speeds, accelerations, angles,
    // lifespans, colours); a setting beyond it, in either sign, reads as 0 with a log line.
    static constexpr float kMaxSettingMagnitude = 1e6f;

    void resetSystem();
    void stopSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    // Where the live particles are now, in world space (tests, effects that follow them).
    void getParticlePositions(std::vector<Vec2>& worldPositions) const;
    // Remove itself once a finite duration is over and the last particle died (default true).
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void onEnter() override;

protected:
    ParticleSystem() = default;
    bool initWithFile(const std::string& plistFile);
    // The system of a file that could not be read: no particles, ever.
    void initSilent(const std::string& plistFile);
    void appendDumpFields(std::string& out) const override;

private:
    struct Particle {
        // Particles stay where they were emitted when the system moves: each keeps the world
        // point of the emitter at its emission, and its flight from there in the system's units.
        Vec2 origin;
        Vec2 pos;
        Vec2 dir;
        Color4F color, deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
        float radialAccel, tangentialAccel;
    };
    void emit();
    void primeEmission();
    // Settings read from the file.
    int maxParticles_ = 0;
    float duration_ = -1, elapsed_ = 0, emitCounter_ = 0, emissionRate_ = 0;
    float angle_ = 0, angleVar_ = 0, speed_ = 0, speedVar_ = 0, life_ = 0, lifeVar_ = 0;
    Vec2 gravity_, posVar_;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    Color4F startColor_, startColorVar_, endColor_, endColorVar_;
    BlendFunc blend_;
    Texture2D* texture_ = nullptr;  // retained
    Vec2 emitterWorldOrigin_;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoRemove_ = true;
};

}  // namespace engine
