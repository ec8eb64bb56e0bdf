// A game client as the tests run it: the project's own data, no sound card and no keyring, random
// bytes that repeat from run to run, and a log that keeps information lines to itself.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/app/client.h"
#include "engine/device/clipboard.h"
#include "engine/device/display.h"
#include "game/boot/game.h"

namespace hb {

inline ClientOptions testClientOptions(std::string name = "player") {
    ClientOptions o;
    o.name = std::move(name);
    o.dataRoot = std::string(HB_SOURCE_DIR) + "/data";
    o.sound = false;
    o.keyring = false;
    o.predictableBytes = true;
    return o;
}

inline std::unique_ptr<Client> makeTestClient(
    ClientOptions options, const Clock& clock, const Client::Installer& install = installGame,
    std::unique_ptr<Display> display = std::make_unique<HeadlessDisplay>()) {
    auto client = std::make_unique<Client>(std::move(options), clock, std::move(display),
                                           std::make_unique<MemoryClipboard>(), install);
    client->world().log().setQuiet(true);
    return client;
}

}  // namespace hb
