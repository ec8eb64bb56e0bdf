// Simple billboard particles: a stream at `rate` a second and bursts, each living `lifetime`
// seconds, leaving along the object's up axis within a cone of `spread` degrees, fading from the
// start colour and size to the end ones. Particles live in world space, so a moving emitter leaves
// a trail. The renderer scales the rate and the cap down at low quality levels.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace hb {

class ParticleEmitter : public Component {
    HB_COMPONENT(ParticleEmitter)
  public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float lifetime;
    };

    float rate = 10;                         // particles a second
    float lifetime = 1.5f;                   // seconds
    float speed = 2;                         // metres a second
    float spread = 25;                       // degrees from the up axis
    float gravity = 0;                       // metres a second squared, downwards
    float startSize = 0.3f, endSize = 0.1f;  // metres
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    int maxParticles = 200;
    bool playing = true;
    int burstOnStart = 0;
    // Set by the renderer from the quality level: the share of particles made.
    float qualityScale = 1;

    void play() { playing = true; }
    void stop() { playing = false; }
    void burst(int count);
    void clear() { particles_.clear(); }
    // Advances by dt seconds (the world's update does this each frame).
    void simulate(float dt);
    const std::vector<Particle>& particles() const { return particles_; }

    void start() override;
    void update() override;

  private:
    void emit();
    std::vector<Particle> particles_;
    float pending_ = 0;
};

}  // namespace hb
