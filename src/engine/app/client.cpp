/*
 * Builds a World, registers the engine's component types, adds the device services, then the
 * engine systems, and last runs the game's installer. Later steps use what earlier ones made, so
 * the order matters. While running, input goes through handle to the interface's input state, and
 * frame advances the world and then clears what counts for a single frame.
 */
#include "engine/app/client.h"

#include <filesystem>

#include "engine/animation/animation_components.h"
#include "engine/audio/audio_components.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/clip_library.h"
#include "engine/device/analytics.h"
#include "engine/device/bad_word_filter.h"
#include "engine/device/credential_store.h"
#include "engine/device/key_value_store.h"
#include "engine/device/link_opener.h"
#include "engine/device/localization.h"
#include "engine/device/permissions.h"
#include "engine/device/picture_downloader.h"
#include "engine/device/share.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_components.h"
#include "engine/scene/registry.h"
#include "engine/ui/interface_system.h"

namespace hb {

namespace fs = std::filesystem;

namespace {

// A given seed is used as it is. A random one has its lowest bit set, so the result is never 0,
// the value that stands for no seed: a drawn 6 becomes 7.
uint64_t seedFor(uint64_t seed) {
    if (seed != 0) return seed;
    uint64_t s = 0;
    SystemRandomBytes().fill(reinterpret_cast<uint8_t*>(&s), sizeof s);
    return s | 1;
}

}  // namespace

Client::Client(ClientOptions options, const Clock& clock, std::unique_ptr<Display> display,
               std::unique_ptr<Clipboard> clipboard, const Installer& install)
    : options_(std::move(options)) {
    // The world gets a plain pointer to this library, so the library is made first and must
    // outlive it.
    library_ = std::make_unique<SceneLibrary>(options_.dataRoot);
    uint64_t seed = seedFor(options_.seed);
    world_ = std::make_unique<World>(options_.name, clock, seed);
    World& w = *world_;
    w.setSceneLibrary(library_.get());
    Log& log = w.log();

    ComponentRegistry& types = w.registry();
    registerRenderComponents(types);
    registerAudioComponents(types);
    registerPhysicsComponents(types);
    registerAnimationComponents(types);
    registerUiComponents(types);

    // Device services.
    Services& s = w.services();
    // The folder has to exist before the services below are given its path.
    if (!options_.profileDir.empty()) fs::create_directories(options_.profileDir);
    s.add<Display>(std::move(display));
    // The reference is kept because the pointer has been moved from; Share and the interface use
    // this same clipboard.
    Clipboard& clip = s.add<Clipboard>(std::move(clipboard));
    if (options_.predictableBytes) {
        // The same seed as the world's, so a run with a fixed seed repeats these bytes as well.
        s.add<RandomBytes>(std::make_unique<SeededRandomBytes>(seed));
    } else {
        s.add<RandomBytes>(std::make_unique<SystemRandomBytes>());
    }
    if (options_.profileDir.empty()) {
        s.emplace<KeyValueStore>(log);
    } else {
        s.emplace<KeyValueStore>(options_.profileDir, log, clock);
    }
    if (options_.keyring) {
        // The profile folder is part of the name, which keeps the entries of two profiles apart.
        s.add<CredentialStore>(openCredentialStore(log, "hubbub:" + options_.profileDir));
    } else {
        s.add<CredentialStore>(std::make_unique<MemoryCredentialStore>());
    }
    s.emplace<Localization>((fs::path(options_.dataRoot) / "locale").string(), log);
    s.add<BadWordFilter>(std::make_unique<BadWordFilter>(
        BadWordFilter::fromFile((fs::path(options_.dataRoot) / "bad_words.yaml").string(), log)));
    s.emplace<PictureDownloader>(w);
    s.emplace<LinkOpener>(log);
    s.emplace<Share>(clip);
    s.add<Permissions>(std::make_unique<DesktopPermissions>());
    s.emplace<AnalyticsClient>(options_.profileDir, clock, log);

    // Engine systems.
    auto& clips = s.emplace<ClipLibrary>();
    clips.loadRecipes((fs::path(options_.dataRoot) / "sounds").string());
    // open gives null when there is no usable sound card, and install then adds nothing, so code
    // that wants an AudioDevice must allow for its absence.
    if (options_.sound) AudioDevice::install(w, AudioDevice::open(log));
    PhysicsWorld::install(w);
    auto& ui = s.emplace<InterfaceSystem>(w);
    ui.setClipboard(&clip);
    ui.setDesktop(options_.desktop);

    // Runs last, so the installer can use every service and component type above through world().
    if (install) install(*this);
}

Client::~Client() {
    // Objects go before the services they use.
    world_.reset();
}

InterfaceSystem& Client::interface() {
    return world_->service<InterfaceSystem>();
}

void Client::handle(const InputEvent& event) {
    interface().input().handle(event);
}

void Client::frame(double dt) {
    // The world must run before the input is cleared, or it would not see the presses handed in
    // since the last frame.
    world_->frame(dt);
    // Presses and typed text count for one frame.
    interface().input().beginFrame();
}

}  // namespace hb
