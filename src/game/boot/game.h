// What makes a client this game: its services and component types, and its first scene.
#pragma once

#include <memory>

namespace hb {

class Client;
class ServerLink;
struct SessionOptions;

// Installs the game's services and component types into a new client.
void installGame(Client& client);
// Installs the online session over the network, to the server that the client's options name (this
// machine's default server when they name none), or over `link`.
void installOnline(Client& client);
void installOnline(Client& client, std::unique_ptr<ServerLink> link);
// The same with the session's options given; the capture device is opened when the client has sound.
void installOnline(Client& client, std::unique_ptr<ServerLink> link, SessionOptions options);
// Applies the stored language and loads the first scene of the build list.
void startGame(Client& client);

}  // namespace hb
