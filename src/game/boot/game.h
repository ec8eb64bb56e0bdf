// What makes a client this game: its services and component types, and its first scene.
#pragma once

namespace hb {

class Client;

// Installs the game's services and component types into a new client.
void installGame(Client& client);
// Applies the stored language and loads the first scene of the build list.
void startGame(Client& client);

}  // namespace hb
