/*
 * Gathers the choices for a new room and sends them to the room client. Opening the panel runs
 * buildMapList, which fills the map rows and sets the defaults once per mode; the Set methods and
 * SelectMap then change the members and recolour the buttons, and CreateRoom reads those members.
 * Progress and errors are shown by RoomBrowser, which also receives the client's answer.
 */
#include "game/menu/screens/room_creation.h"

#include "engine/core/random.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "game/foundation/settings.h"
#include "game/menu/main_interface.h"
#include "game/menu/room_listing.h"
#include "game/menu/screens/room_browser.h"
#include "game/session/online_session.h"
#include "online/rooms/room_client.h"

namespace hb {

void RoomCreation::fields(RecordBuilder<RoomCreation>& b) {
    b.field("createServerPanel", &RoomCreation::createServerPanel)
        .field("mapListRoot", &RoomCreation::mapListRoot)
        .field("comingSoonMapLabel", &RoomCreation::comingSoonMapLabel)
        .field("mapListElement", &RoomCreation::mapListElement)
        .field("mapPreview", &RoomCreation::mapPreview)
        .field("mapPreviewName", &RoomCreation::mapPreviewName)
        .field("mapPreviewBackground", &RoomCreation::mapPreviewBackground)
        .field("serverNameInput", &RoomCreation::serverNameInput)
        .field("passwordInput", &RoomCreation::passwordInput)
        .field("serverLanguage", &RoomCreation::serverLanguage)
        .field("playersCountButtons", &RoomCreation::playersCountButtons)
        .field("durationButtons", &RoomCreation::durationButtons)
        .field("gameModesButtons", &RoomCreation::gameModesButtons)
        .field("selectedColor", &RoomCreation::selectedColor)
        .field("deselectedColor", &RoomCreation::deselectedColor)
        .field("unavailableColor", &RoomCreation::unavailableColor);
}

// The language returns to the player's own and the password is emptied on each opening; the other
// choices last until the mode changes.
void RoomCreation::OpenCreateServerPanel() {
    if (serverLanguage) {
        serverLanguage->options.clear();
        // The options follow the order of menu_.flags, so the dropdown's value is an index into
        // it. That number is what CreateRoom sends as the room's language.
        for (const auto& flag : menu_.flags) serverLanguage->options.push_back(flag.name);
        serverLanguage->setValueWithoutNotify(menu_.settings().GetCurrentLanguage());
    }
    show(menu_.roomBrowser().serverListPanel, false);
    show(createServerPanel, true);
    if (passwordInput) passwordInput->setText({});
    buildMapList();
}

void RoomCreation::CloseCreateServerPanel() {
    show(createServerPanel, false);
    show(menu_.roomBrowser().serverListPanel, true);
}

// Replaces a blank name by "Server " and a random number, and leaves a name that is not blank
// alone.
void RoomCreation::applyBlankName() {
    if (!roomNameIsBlank(newRoomName)) return;
    newRoomName = "Server " + std::to_string(world().random().range(kMinRoomNumber, kMaxRoomNumber));
}

// Returns early while the mode is the one the rows were built for, which is what keeps the last
// choices when the panel is reopened.
void RoomCreation::buildMapList() {
    if (menu_.currentGameMode == loadedListFor) return;
    loadedListFor = menu_.currentGameMode;
    for (auto& r : rows_)
        if (r.row) world().destroy(*r.row);
    rows_.clear();
    currentSelectedMap = -1;
    auto availableHere = [this](const MainInterface::Map& m) {
        for (int g : m.availableInGames)
            if (g == menu_.currentGameMode) return true;
        return false;
    };
    // A row's position in rows_ is the id its button sends to SelectMap, so a row that cannot be
    // created must not be recorded. mapId points into menu_.maps for an available row and into
    // menu_.comingSoonMaps for the others.
    auto addRow = [this](const MainInterface::Map& m, int mapId, bool available) {
        if (!mapListRoot || mapListElement.empty()) return;
        Object* row = world().instantiate(mapListElement, Vec3(0), Quat(1, 0, 0, 0), mapListRoot.get());
        if (!row) return;
        row->setName(m.name);
        int listId = static_cast<int>(rows_.size());
        if (auto* name = row->find("Name"))
            if (auto* t = name->get<Text>()) {
                t->text = tr(m.name);
                if (!available) t->color = unavailableColor;
            }
        if (auto* type = row->find("Type"))
            if (auto* t = type->get<Text>()) {
                t->text = available ? tr(m.type) : tr("SOON");
                if (!available) t->color = unavailableColor;
            }
        if (auto* button = row->get<Button>()) {
            button->onClick = UiAction{"SelectMap", listId};
            button->setInteractable(available);
        }
        rows_.push_back({row, mapId, available});
    };
    for (size_t i = 0; i < menu_.maps.size(); ++i)
        if (availableHere(menu_.maps[i])) addRow(menu_.maps[i], static_cast<int>(i), true);
    // Taken before the maps to come are added: a mode that has only those counts as having none to
    // play.
    bool any = !rows_.empty();
    // The heading of the maps to come stands after the playable ones.
    if (comingSoonMapLabel) comingSoonMapLabel->setSiblingIndex(SIZE_MAX);
    bool soon = false;
    for (size_t i = 0; i < menu_.comingSoonMaps.size(); ++i)
        if (availableHere(menu_.comingSoonMaps[i])) {
            soon = true;
            addRow(menu_.comingSoonMaps[i], static_cast<int>(i), false);
        }
    show(comingSoonMapLabel, soon);
    if (!any) return;
    // A mode with maps starts from the defaults; one without keeps what was chosen before.
    applyBlankName();
    if (auto* mode = menu_.currentMode()) gameMode = mode->tag;
    // The playable maps were added first, so row 0 is one of them.
    SelectMap(0);
    SetMaxPlayers(10);
    SetRoundDuration(1);
    SetSubMode(1);
    if (serverNameInput) serverNameInput->setText(newRoomName);
}

// Takes over the typed name if it is accepted; if not, the field goes back to the last good one.
void RoomCreation::SetServerName() {
    if (!serverNameInput) return;
    if (roomNameAccepted(serverNameInput->text))
        newRoomName = serverNameInput->text;
    else
        serverNameInput->setText(newRoomName);
}

// Highlights the button at the selected index and resets the others. An index without a button
// leaves none highlighted.
void RoomCreation::colourButtons(std::vector<Handle<UiImage>>& buttons, int selected, Color on, Color off) {
    // The theme gives the colours; without one the authored colours stand.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]) {
            bool chosen = static_cast<int>(i) == selected;
            buttons[i]->color = chosen ? on : off;
            buttons[i]->themeRole = chosen ? ThemeRole::Primary : ThemeRole::Surface;
        }
}

void RoomCreation::SetMaxPlayers(int count) {
    maxPlayers = count;
    // The first button stands for four players, so a limit of 10 lights button 10 - 4 = 6.
    colourButtons(playersCountButtons, count - kMinPlayers, selectedColor, deselectedColor);
}

void RoomCreation::SetRoundDuration(int duration) {
    roundDuration = duration;
    colourButtons(durationButtons, duration, selectedColor, deselectedColor);
}

// The index and the name are set together, since the buttons use the index while CreateRoom sends
// the name. An unknown index changes neither.
void RoomCreation::SetSubMode(int id) {
    if (id < 0 || id >= static_cast<int>(menu_.gameSubModes.size())) return;
    currentGameSubMode = id;
    gameSubMode = menu_.gameSubModes[id];
    colourButtons(gameModesButtons, id, selectedColor, deselectedColor);
}

// Rows of maps to come are refused here, and that matters beyond the button being disabled: their
// mapId would pick an unrelated entry of menu_.maps below.
void RoomCreation::SelectMap(int listId) {
    if (listId < 0 || listId >= static_cast<int>(rows_.size()) || !rows_[listId].available) return;
    auto colour = [this](int id, Color c) {
        if (id < 0 || id >= static_cast<int>(rows_.size()) || !rows_[id].row) return;
        if (auto* img = rows_[id].row->get<UiImage>()) {
            img->color = c;
            img->themeRole = c == selectedColor ? ThemeRole::Primary : ThemeRole::Surface;
        }
    };
    // The first selection after a rebuild passes -1 here, which the helper ignores. Clearing comes
    // before highlighting, so choosing the same row again keeps it lit.
    colour(currentSelectedMap, deselectedColor);
    colour(listId, selectedColor);
    currentSelectedMap = listId;
    const auto& map = menu_.maps[rows_[listId].mapId];
    setText(mapPreview, map.preview);
    setText(mapPreviewName, tr(map.name));
    if (mapPreviewBackground) mapPreviewBackground->color = map.tint;
    // Kept untranslated: the name travels as the room's MapName, and each client that joins looks
    // up its map and scene by it.
    mapName = map.name;
}

// Sends nothing unless the client is connected, outside a room, and a map has been selected; each
// of these cases shows the same error.
void RoomCreation::CreateRoom() {
    RoomBrowser& browser = menu_.roomBrowser();
    online::RoomClient* rooms = menu_.session().rooms();
    if (!rooms || !rooms->connected() || rooms->inRoom() || mapName.empty()) {
        browser.ShowError("Creation Failed !", "Check internet connection");
        return;
    }
    // Takes in a name still standing in the field. It has to run before the options are filled,
    // because the room's name and the password key both use newRoomName.
    SetServerName();
    browser.ActiveCreateServerInfo("CREATING SERVER");
    std::string password = passwordInput ? passwordInput->text : std::string();
    online::CreateRoomOptions room;
    room.name = newRoomName;
    room.maxPlayers = maxPlayers;
    room.props = {{"MapName", mapName},
                  {"RoundDuration", int32_t{roundDuration}},
                  {"GameMode", gameMode},
                  {"GameSubMode", gameSubMode},
                  {"Language", int32_t{serverLanguage ? serverLanguage->value : 0}}};
    // These properties are offered to the lobby, where the browser needs the mode to choose its
    // rooms and the rest to describe them before anyone joins.
    room.lobbyKeys = {"MapName", "RoundDuration", "GameMode", "GameSubMode", "Language"};
    // Only the server sees the key; the lobby shows that the room is locked.
    room.password = roomPasswordKey(newRoomName, password);
    browser.pendingCreate_ = true;
    // The result comes later through RoomBrowser: joinedRoom on success, joinFailed with creating
    // set on a refusal.
    rooms->createRoom(room);
}

}  // namespace hb
