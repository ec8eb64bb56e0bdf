/*
 * Sets a client up as the game and starts it. installGame fills the world with services and
 * component types, the installOnline overloads add the session, and startGame loads the first
 * scene. startGame reads the Settings service that installFoundation creates, so installGame has
 * to run before it.
 */
#include "game/boot/game.h"

#include "engine/app/client.h"
#include "engine/core/data_error.h"
#include "game/foundation/foundation.h"
#include "game/foundation/settings.h"
#include "game/match/match.h"
#include "game/menu/menu.h"
#include "game/player/layout_components.h"
#include "game/player/player.h"
#include "game/services/item_database.h"
#include "game/services/services.h"
#include "game/session/online_session.h"
#include "game/weapons/weapons.h"

namespace hb {

void installGame(Client& client) {
    installFoundation(client.world());
    registerLayoutComponents(client.world().registry());
    registerMenuComponents(client.world().registry());
    registerPlayerComponents(client.world().registry());
    registerWeaponComponents(client.world().registry());
    registerMatchComponents(client.world().registry());
    registerServicesComponents(client.world().registry());
    installItemCatalogue(client.world(), client.options().dataRoot);
}

void installOnline(Client& client) {
    installOnline(client, makeNetworkLink(client.options().server));
}

void installOnline(Client& client, std::unique_ptr<ServerLink> link) {
    // Default session options still pass through the overload below, so the microphone rule there
    // covers this path too.
    installOnline(client, std::move(link), SessionOptions{});
}

void installOnline(Client& client, std::unique_ptr<ServerLink> link, SessionOptions options) {
    // Either side can turn the microphone on: a caller's true survives a client without sound, and
    // a client with sound overrides a caller's false.
    options.microphone = options.microphone || client.options().sound;
    installOnlineSession(client.world(), client.options().dataRoot, std::move(link), std::move(options));
}

void startGame(Client& client) {
    World& world = client.world();
    // Comes before the scene load, so the first scene's components wake with the stored language
    // applied.
    world.service<Settings>().LoadLanguage();
    const std::string* first = client.library().sceneName(0);
    // An empty build list gives null here and ends in a DataError that names the list file.
    if (!first)
        throw DataError(client.library().dataRoot() + "/scenes/list.yaml", 0, "the build lists no scenes");
    world.loadSceneNow(*first);
}

}  // namespace hb
