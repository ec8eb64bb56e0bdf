// The panel that creates a room of the chosen mode: a map among those the mode can be played on,
// the player limit, the round length, the sub-mode, the room's language, its name and an optional
// password. Reopening it for the same mode keeps the last choices.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class RoomCreation : public MenuPart {
  public:
    using MenuPart::MenuPart;

    Handle<Object> createServerPanel, mapListRoot, comingSoonMapLabel;
    std::string mapListElement;  // the template of a map row
    Handle<Text> mapPreview, mapPreviewName;
    Handle<UiImage> mapPreviewBackground;
    Handle<InputField> serverNameInput, passwordInput;
    Handle<Dropdown> serverLanguage;
    // Button i stands for i + 4 players, for length i and for sub-mode i.
    std::vector<Handle<UiImage>> playersCountButtons, durationButtons, gameModesButtons;
    Color selectedColor{0.18f, 0.56f, 1, 1}, deselectedColor{0.22f, 0.25f, 0.34f, 1};
    Color unavailableColor{0.45f, 0.48f, 0.55f, 1};
    static void fields(RecordBuilder<RoomCreation>& b);

    static constexpr int kMinPlayers = 4;

    std::string newRoomName = " ";
    std::string gameMode, gameSubMode, mapName;
    int maxPlayers = 10, roundDuration = 240, currentGameSubMode = 1;
    int loadedListFor = -1, currentSelectedMap = -1;

    void OpenCreateServerPanel();
    void CloseCreateServerPanel();
    void SetServerName();
    void SetMaxPlayers(int count);
    void SetRoundDuration(int duration);
    void SetSubMode(int id);
    void SelectMap(int listId);
    void CreateRoom();

  private:
    struct MapRow {
        Handle<Object> row;
        int mapId;
        bool available;
    };
    void buildMapList();
    void applyBlankName();
    static void colourButtons(std::vector<Handle<UiImage>>& buttons, int selected, Color on, Color off);
    std::vector<MapRow> rows_;
};

}  // namespace hb
