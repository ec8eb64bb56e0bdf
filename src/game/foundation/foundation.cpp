/*
 * Registers the foundation component types and creates the game's base services from device
 * services that the world must already hold.
 */
#include "game/foundation/foundation.h"

#include "engine/core/random.h"
#include "engine/device/analytics.h"
#include "engine/device/credential_store.h"
#include "engine/device/display.h"
#include "engine/device/key_value_store.h"
#include "engine/device/localization.h"
#include "engine/scene/world.h"
#include "game/foundation/helpers.h"
#include "game/foundation/notifications.h"
#include "game/foundation/save_manager.h"
#include "game/foundation/set_target_frame_rate.h"
#include "game/foundation/settings.h"
#include "game/foundation/statistics.h"

namespace hb {

void installFoundation(World& world) {
    registerFoundationComponents(world.registry());
    Services& s = world.services();
    // Created first because Settings is built on it. It keeps a reference to the KeyValueStore,
    // which must therefore outlive it.
    auto& save = s.emplace<SaveManager>(world.service<KeyValueStore>());
    s.emplace<Settings>(save, world.service<Display>(), world.service<Localization>(),
                        world.service<CredentialStore>());
    s.emplace<Statistics>(world.service<AnalyticsClient>());
    s.emplace<Notifications>();
    // Holds the RandomBytes service by reference, so that service has to outlive the helper.
    s.emplace<ShuffleHelper>(world.service<RandomBytes>());
}

}  // namespace hb
