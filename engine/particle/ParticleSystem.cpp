#include "engine/particle/ParticleSystem.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/data/JsonWriter.h"
#include "engine/data/Plist.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// An end size of -1 in the file means "stay at the start size".
constexpr float kEndSizeSameAsStart = -1.0f;

float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// A number of the file, or 0 (with a line naming the file and the key) when it is beyond what
// a particle can use: no setting reaches a position, a size or a colour as a wild value.
float readNumber(const PlistDict& d, const std::string& key, const std::string& file) {
    // Read as the file has it (text of a <string> too), before a float could overflow.
    const double value = std::atof(d.valueForKey(key).c_str());
    if (std::fabs(value) <= ParticleSystem::kMaxSettingMagnitude)
        return static_cast<float>(value);
    log("Particle file \"%s\": %s %g is beyond %g; 0 is used", file.c_str(), key.c_str(), value,
        static_cast<double>(ParticleSystem::kMaxSettingMagnitude));
    return 0.0f;
}

Color4F readColor(const PlistDict& d, const char* prefix, const std::string& file) {
    const std::string p(prefix);
    return {readNumber(d, p + "Red", file), readNumber(d, p + "Green", file),
            readNumber(d, p + "Blue", file), readNumber(d, p + "Alpha", file)};
}

bool isBlendFactor(int factor) {
    switch (factor) {
        case GL_ZERO:
        case GL_ONE:
        case GL_SRC_COLOR:
        case GL_ONE_MINUS_SRC_COLOR:
        case GL_SRC_ALPHA:
        case GL_ONE_MINUS_SRC_ALPHA:
        case GL_DST_ALPHA:
        case GL_ONE_MINUS_DST_ALPHA:
        case GL_DST_COLOR:
        case GL_ONE_MINUS_DST_COLOR:
        case GL_SRC_ALPHA_SATURATE:
            return true;
        default:
            return false;
    }
}

// The file's blend factor under `key`, when it names one; `current` otherwise.
GLenum readBlendFactor(const PlistDict& d, const char* key, GLenum current,
                       const std::string& file) {
    if (!d.hasKey(key))
        return current;
    const int factor = plistToInt(d.valueForKey(key));
    if (isBlendFactor(factor))
        return static_cast<GLenum>(factor);
    log("Particle file \"%s\": %s %d is not a GL blend factor; %u is kept", file.c_str(), key,
        factor, static_cast<unsigned>(current));
    return current;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    if (!system->initWithFile(plistFile)) {
        // The reader has said why. The effect is a node that never emits, so the screen
        // carries on without guarding every effect it makes.
        delete system;
        system = new ParticleSystem();
        system->initSilent(plistFile);
    }
    system->autorelease();
    return system;
}

void ParticleSystem::initSilent(const std::string& plistFile) {
    Node::init();
    setName(plistFile);
    active_ = false;
}

ParticleSystem::~ParticleSystem() {
    if (texture_)
        texture_->release();
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    if (!Node::init())
        return false;
    std::shared_ptr<PlistDict> dict = loadPlistDictionary(plistFile);
    if (!dict)
        return false;  // the reader has logged the file and the reason
    const PlistDict& d = *dict;
    auto num = [&d, &plistFile](const char* key) { return readNumber(d, key, plistFile); };

    setName(plistFile);
    maxParticles_ = plistToInt(d.valueForKey("maxParticles"));
    if (maxParticles_ < 0) {
        log("Particle file \"%s\": maxParticles %d is negative; 0 are used and it emits nothing",
            plistFile.c_str(), maxParticles_);
        maxParticles_ = 0;
    } else if (maxParticles_ > kMaxParticles) {
        log("Particle file \"%s\": maxParticles %d is more than %d; %d are used", plistFile.c_str(),
            maxParticles_, kMaxParticles, kMaxParticles);
        maxParticles_ = kMaxParticles;
    }
    duration_ = num("duration");
    if (plistToInt(d.valueForKey("emitterType")) != 0)
        log("Particle file \"%s\": only the gravity emitter exists; it is used instead",
            plistFile.c_str());
    angle_ = num("angle");
    angleVar_ = num("angleVariance");
    speed_ = num("speed");
    speedVar_ = num("speedVariance");
    life_ = num("particleLifespan");
    lifeVar_ = num("particleLifespanVariance");
    gravity_ = Vec2(num("gravityx"), num("gravityy"));
    posVar_ = Vec2(num("sourcePositionVariancex"), num("sourcePositionVariancey"));
    startSize_ = num("startParticleSize");
    startSizeVar_ = num("startParticleSizeVariance");
    endSize_ = num("finishParticleSize");
    endSizeVar_ = num("finishParticleSizeVariance");
    startSpin_ = num("rotationStart");
    startSpinVar_ = num("rotationStartVariance");
    endSpin_ = num("rotationEnd");
    endSpinVar_ = num("rotationEndVariance");
    radialAccel_ = num("radialAcceleration");
    radialAccelVar_ = num("radialAccelVariance");
    tangentialAccel_ = num("tangentialAcceleration");
    tangentialAccelVar_ = num("tangentialAccelVariance");
    startColor_ = readColor(d, "startColor", plistFile);
    startColorVar_ = readColor(d, "startColorVariance", plistFile);
    endColor_ = readColor(d, "finishColor", plistFile);
    endColorVar_ = readColor(d, "finishColorVariance", plistFile);
    blend_.src = readBlendFactor(d, "blendFuncSource", blend_.src, plistFile);
    blend_.dst = readBlendFactor(d, "blendFuncDestination", blend_.dst, plistFile);
    // Files name factors for straight alpha. Textures and particle colours here are
    // premultiplied, which already carries the source alpha: (SRC_ALPHA, X) becomes (ONE, X)
    // and looks the same.
    if (blend_.src == GL_SRC_ALPHA)
        blend_.src = GL_ONE;
    if (d.hasKey("sourcePositionx") || d.hasKey("sourcePositiony"))
        setPosition(num("sourcePositionx"), num("sourcePositiony"));
    // One particle replaced as one dies: the file's count alive at any time.
    emissionRate_ = life_ > 0 ? static_cast<float>(maxParticles_) / life_ : 0.0f;
    primeEmission();

    const std::string& picture = d.valueForKey("textureFileName");
    if (!picture.empty()) {
        // A missing picture is logged once by the cache; the system then shows nothing.
        texture_ = Director::getInstance().getTextureCache().addImage(picture);
        if (texture_)
            texture_->retain();
    }
    // Storage grows with the particles alive, not with the file's promise.
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::primeEmission() {
    // The first particle comes with the first step, not one emission interval later.
    emitCounter_ = emissionRate_ > 0 ? 1.0f / emissionRate_ : 0.0f;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    primeEmission();
    particles_.clear();
}

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::emit() {
    Particle p;
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * randomMinus1To1());
    const float life = std::max(p.timeToLive, FLT_EPSILON);

    p.origin = emitterWorldOrigin_;
    p.pos = Vec2(posVar_.x * randomMinus1To1(), posVar_.y * randomMinus1To1());

    auto variedColor = [](const Color4F& base, const Color4F& var) {
        return Color4F{clamp01(base.r + var.r * randomMinus1To1()),
                       clamp01(base.g + var.g * randomMinus1To1()),
                       clamp01(base.b + var.b * randomMinus1To1()),
                       clamp01(base.a + var.a * randomMinus1To1())};
    };
    const Color4F start = variedColor(startColor_, startColorVar_);
    const Color4F end = variedColor(endColor_, endColorVar_);
    p.color = start;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    const float startSize = std::max(0.0f, startSize_ + startSizeVar_ * randomMinus1To1());
    p.size = startSize;
    if (endSize_ == kEndSizeSameAsStart) {
        p.deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, endSize_ + endSizeVar_ * randomMinus1To1());
        p.deltaSize = (endSize - startSize) / life;
    }

    const float startSpin = startSpin_ + startSpinVar_ * randomMinus1To1();
    const float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    const float angle = (angle_ + angleVar_ * randomMinus1To1()) * kPi / 180.0f;
    const float speed = speed_ + speedVar_ * randomMinus1To1();
    p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = radialAccel_ + radialAccelVar_ * randomMinus1To1();
    p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * randomMinus1To1();
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        const float interval = 1.0f / emissionRate_;
        const int max = maxParticles_;
        if (getParticleCount() < max) {
            emitCounter_ += dt;
            // Where new particles start: the emitter's place in the world now.
            emitterWorldOrigin_ = getNodeToWorldTransform().apply(Vec2(0, 0));
        }
        while (getParticleCount() < max && emitCounter_ > interval) {
            emit();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        if (duration_ >= 0 && duration_ < elapsed_)
            stopSystem();
    }

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Order among particles does not matter: swap the dead one out.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        Vec2 radial;
        const float len = p.pos.length();
        if (len > 0)
            radial = p.pos * (1.0f / len);
        const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
        const Vec2 accel = radial * p.radialAccel + tangential + gravity_;
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // A finite system that has said everything leaves. Nothing may touch `this` after it.
    if (autoRemove_ && !active_ && duration_ >= 0 && particles_.empty() && getParent())
        removeFromParent(true);
}

void ParticleSystem::getParticlePositions(std::vector<Vec2>& worldPositions) const {
    AffineTransform linear = getNodeToWorldTransform();
    linear.tx = 0;
    linear.ty = 0;
    worldPositions.clear();
    for (const Particle& p : particles_) worldPositions.push_back(p.origin + linear.apply(p.pos));
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || particles_.empty())
        return;
    // Particles keep their world place of emission; the system's turn and scale still apply
    // to their flight and size.
    AffineTransform linear = nodeToWorld;
    linear.tx = 0;
    linear.ty = 0;
    for (const Particle& p : particles_) {
        const Vec2 centre = p.origin + linear.apply(p.pos);
        const float half = p.size * 0.5f;
        // Particle spin is clockwise on screen, like node rotation.
        const AffineTransform corner = AffineTransform::translation(centre.x, centre.y) * linear *
                                       AffineTransform::rotation(-p.rotation * kPi / 180.0f);
        const float a = clamp01(p.color.a);
        const unsigned char r = colorByte(p.color.r * a), g = colorByte(p.color.g * a),
                            b = colorByte(p.color.b * a), alpha = colorByte(a);
        auto vertex = [&](float x, float y, float u, float v) {
            const Vec2 q = corner.apply(Vec2(x, y));
            return QuadVertex{q.x, q.y, u, v, r, g, b, alpha};
        };
        Quad quad;
        quad.bl = vertex(-half, -half, 0, 1);
        quad.br = vertex(half, -half, 1, 1);
        quad.tl = vertex(-half, half, 0, 0);
        quad.tr = vertex(half, half, 1, 0);
        renderer.drawQuad(texture_, quad, blend_);
    }
}

void ParticleSystem::appendDumpFields(std::string& out) const {
    appendJsonKey(out, "active");
    appendJsonBool(out, active_);
    appendJsonKey(out, "particles");
    appendJsonNumber(out, static_cast<double>(particles_.size()));
}

}  // namespace engine
