// One running copy of the game: a World with every engine system and device service installed,
// reading its data from one folder and keeping its storage in one profile folder. The program makes
// one; the playtest tool makes one per scripted player, all on one virtual clock.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/device/clipboard.h"
#include "engine/device/display.h"
#include "engine/input/input_events.h"
#include "engine/scene/scene_library.h"
#include "engine/scene/world.h"

namespace hb {

class InterfaceSystem;

struct ClientOptions {
    std::string name = "player";  // the log's prefix
    std::string dataRoot = "data";
    std::string profileDir;  // empty: nothing is stored on disk
    uint64_t seed = 0;       // 0: from the system's random source
    bool sound = true;       // open the sound card (runs silently without one)
    bool keyring = true;     // remember the password in the desktop's keyring, else in memory for the run
    bool predictableBytes = false;  // the "cryptographic" bytes come from the seed (scripted runs)
    bool desktop = true;            // keys and mouse drive the named controls
    // The game server, "HOST:PORT" of its backend, with "#FINGERPRINT" (the SHA-256 of its TLS
    // certificate, which the client pins) when it is not on this machine. Empty: 127.0.0.1:8080.
    // The room and chat services' ports and keys come from its health answer.
    std::string server;
};

class Client {
  public:
    // Installs the game's own services and component types into the world, after the engine's.
    using Installer = std::function<void(Client&)>;

    // Throws DataError when a shipped data file is faulty.
    Client(ClientOptions options, const Clock& clock, std::unique_ptr<Display> display,
           std::unique_ptr<Clipboard> clipboard, const Installer& install = {});
    ~Client();
    Client(const Client&) = delete;

    World& world() { return *world_; }
    SceneLibrary& library() { return *library_; }
    const ClientOptions& options() const { return options_; }
    InterfaceSystem& interface();

    // Hands the window's input to the interface and the named controls.
    void handle(const InputEvent& event);
    // One frame of `dt` real seconds.
    void frame(double dt);

  private:
    ClientOptions options_;
    std::unique_ptr<SceneLibrary> library_;
    std::unique_ptr<World> world_;
};

}  // namespace hb
