// The editable layout of the on-screen game controls for one game type: where each control sits,
// its size step and the opacity step of the whole set. A layout is stored per game tag under the
// logged-in user's keys, so each game mode keeps its own arrangement. The menu's layout editor and
// every match scene hold one of these; the editor drags and taps the controls through `Drag`.
#pragma once

#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/ui/text.h"

namespace hb {

class Object;
class SaveManager;
class TypeInfo;

// What the layout editor needs from the menu around it, which lives in a higher layer: the game tag
// of a game mode and a way to show whether the layout is saved. The menu adds one as a service.
class LayoutEditorHost {
  public:
    virtual ~LayoutEditorHost() = default;
    // The tag of the menu's game mode with this index, or empty when there is none.
    virtual std::string GameTagFor(int gameModeId) const = 0;
    // How many game modes the editor pages through, and the ids of the controls each one uses.
    virtual int GameModeCount() const = 0;
    virtual std::vector<int> ButtonsFor(int gameModeId) const = 0;
    virtual void ShowUnsaved(bool unsaved) = 0;
};

class UIController : public Component {
    HB_COMPONENT(UIController)
  public:
    // One editable control.
    struct UIControllerObject {
        std::string name;        // its key name inside the stored keys
        Handle<Object> element;  // the on-screen control
        Vec3 resetPose{0};       // default anchored position (x, y used)
        int resetScale = -1;     // default size step; negative: the size never changes
        Vec3 currentPose{0};     // position loaded for the current tag
        int currentScale = -1;   // negative: fixed size
        bool ignoreTransparency = false;
        static void fields(RecordBuilder<UIControllerObject>& b);
    };

    int currenGameMode = 0;
    std::string currentGameTag;
    bool haveNotSavedChanges = false;
    std::vector<int> scaleGradation;          // side length of the square control, canvas units
    std::vector<float> transparentGradation;  // opacity steps, 0..1
    int currentTransparency = 0;
    std::vector<UIControllerObject> buttons;  // index = control id
    // Game tags by game-mode index, for an editor with no menu host around it.
    std::vector<std::string> gameTags;
    // The editor's caption for the layout on show (the game tag's localised name), optional.
    Handle<Text> tagLabel;
    // Shown while the layout has unsaved changes, when no menu host colours its header; optional.
    Handle<Object> unsavedMark;

    // Raised by SetUnsaved, for interface pieces that show the saved state.
    Signal<bool> UnsavedChanged;

    // The last UIController created in this controller's world, or null.
    static UIController* instance(World& world);

    void awake() override;
    // Shows the layout the data names: its tag, else its game mode when it lists tags.
    void start() override;
    void onDestroy() override;

    void SetUI(const std::string& tag);
    void SetUI(int gameModeId);
    void SetActiveButtons(const std::vector<int>& buttonsToActivate);
    void LoadUI();
    void SaveUI();
    void ResetUI();
    void ChangeElementScale(int elementId);
    void ChangeTransparency();
    Vec2 GetScale(int id) const;
    void SetUnsaved(bool unsaved);

    // The editor's paging between the modes (bound to its arrows): the next or previous game tag.
    void NextGameMode();
    void PreviousGameMode();
    int gameModeCount() const;

  private:
    SaveManager& save() const;
    void applyOpacity(UIControllerObject& b);
    void applyScale(UIControllerObject& b);
    void applyPosition(UIControllerObject& b, Vec2 p);
    Vec2 anchoredPosition(const UIControllerObject& b) const;
};

}  // namespace hb
