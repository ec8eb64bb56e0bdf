/*
 * Emits particles and moves them on the CPU, stepped by the world's frame time. A step ages, moves
 * and removes the existing particles before it emits new ones, so these start at age 0. Bursts and
 * the steady rate both go through `emit`, which keeps the limit.
 */
#include "engine/render/particle_emitter.h"

#include "engine/scene/field_codec.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"
#include "engine/scene/world.h"

namespace hb {

HB_DEFINE_COMPONENT(ParticleEmitter, "ParticleEmitter") {
    t.field("rate", &ParticleEmitter::rate)
        .field("lifetime", &ParticleEmitter::lifetime)
        .field("speed", &ParticleEmitter::speed)
        .field("spread", &ParticleEmitter::spread)
        .field("gravity", &ParticleEmitter::gravity)
        .field("startSize", &ParticleEmitter::startSize)
        .field("endSize", &ParticleEmitter::endSize)
        .field("startColor", &ParticleEmitter::startColor)
        .field("endColor", &ParticleEmitter::endColor)
        .field("maxParticles", &ParticleEmitter::maxParticles)
        .field("playing", &ParticleEmitter::playing)
        .field("burstOnStart", &ParticleEmitter::burstOnStart)
        .op("Play", &ParticleEmitter::play)
        .op("Stop", &ParticleEmitter::stop)
        .op("Clear", &ParticleEmitter::clear)
        .op("Burst", &ParticleEmitter::burst);
}

void ParticleEmitter::start() {
    if (burstOnStart > 0) burst(burstOnStart);
}

void ParticleEmitter::update() {
    simulate(world().deltaTime());
}

void ParticleEmitter::burst(int count) {
    // Rounded up, so a burst of 1 at a quality of 0.1 still shows one particle.
    int n = static_cast<int>(std::ceil(std::max(0, count) * std::clamp(qualityScale, 0.0f, 1.0f)));
    for (int i = 0; i < n; ++i) emit();
}

void ParticleEmitter::emit() {
    int cap = static_cast<int>(std::max(0, maxParticles) * std::clamp(qualityScale, 0.0f, 1.0f));
    // At the limit the request is dropped, not queued.
    if (static_cast<int>(particles_.size()) >= cap) return;
    Random& random = world().random();
    // A direction within the cone about the up axis, spread evenly over the cap.
    float cosMax = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
    // Area on a sphere grows evenly with height, so an even z spreads directions evenly. A spread
    // of 0 gives straight up, 180 the whole sphere.
    float z = random.range(cosMax, 1.0f);
    float a = random.range(0.0f, 6.2831853f);
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    Vec3 local{r * std::cos(a), z, r * std::sin(a)};
    Vec3 dir = transform().rotation() * local;
    particles_.push_back({transform().position(), dir * speed, 0, std::max(0.01f, lifetime)});
}

void ParticleEmitter::simulate(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Stopping ends only the steady emission; living particles have already been moved above.
    if (!playing) return;
    // Fractions carry over: a rate of 30 at 60 frames a second adds 0.5, one particle every second
    // frame. They are spent even at the limit, so no backlog builds up.
    pending_ += std::max(0.0f, rate) * std::clamp(qualityScale, 0.0f, 1.0f) * dt;
    while (pending_ >= 1) {
        emit();
        pending_ -= 1;
    }
}

}  // namespace hb
