// Dressing the menu character: one item and skin per category (hat, skin tone, top, trousers,
// shoes, dance), listed owned first and then the rest locked. A locked row is tried on without being
// kept; an owned row is kept for the account at once, under "<category>item" and "<category>skin",
// which the match reads when it dresses this player for the others. The camera moves to a pose per
// category; a dance plays once on the character.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/routine.h"
#include "engine/ui/image.h"
#include "game/menu/screens/menu_part.h"

namespace hb {

class Animator;

// One row of the category list: a skin's picture, its quality and a lock when it is not owned.
class CustomizationListElement : public Component {
    HB_COMPONENT(CustomizationListElement)
  public:
    Handle<UiImage> icon, background, fade;
    Handle<Text> label;
    Handle<Object> lockedPanel;
    int currentId = -1, currentSkin = 0, currentItem = 0;
    bool isAvailable = false;

    void Setup(int id, int item, int skin, bool available);
    int GetItem() const { return currentItem; }
    int GetSkin() const { return currentSkin; }
    // The row's button: keeps an owned skin, tries on a locked one.
    void SelectItem();
};

class CustomizationScreen : public MenuPart {
  public:
    using MenuPart::MenuPart;
    static void fields(RecordBuilder<CustomizationScreen>& b);

    static constexpr int kCategories = 6;
    static constexpr int kEquipmentPose = 6;
    static constexpr int kNeutralPose = 7;
    static constexpr float kCameraSeconds = 0.8f;

    // --- Authored ---
    std::string customizationElement;  // the row's template
    Handle<Object> customizationRoot;
    Handle<Text> selectedCategory, selectedItemName;
    std::vector<Handle<Graphic>> categoryTextElements, categoryIcons;
    Handle<Object> inventoryPlayer;  // the menu character
    Handle<Object> mainCamera;
    // One per category, then the equipment panel's (6) and the neutral view (7).
    std::vector<Handle<Object>> customizationCameraPoses;
    // Where the character stands while it is dressed (it stands beside the games page otherwise).
    Handle<Object> characterSpot;
    Color categoryColor{1, 1, 1, 0.55f};  // a category that is not open

    // --- State ---
    int currentItemsType = 0;
    std::vector<Handle<CustomizationListElement>> itemsList;
    int currentSelectedItem = -1;

    void OpenCustomization();
    void CloseCustomization();
    void SelectCategory(int id);
    void LoadPlayerCustomization();
    void DrawItems(int type);
    void SelectItem(int itemId);
    void PreviewItem(int itemId);
    void ActiveItem(int type, int item, int skin, bool isPreviev);
    void DeactivateItem(int type);
    void MoveCamera(int pose);
    void HighlightCategory(int id);
    void StartPlayAnimation(int id);
    Routine PlayAnimation(int id);
    float GetAnimationLength(const std::string& animationName) const;

    // The stored choice of a category.
    int storedItem(int type) const;
    int storedSkin(int type) const;
    // The number of the dance the character plays now, -1 for none.
    int dancing() const;

    static constexpr const char* kAnimationParameter = "Animation";

  private:
    void ClearItemsList();
    void choose(int itemId, bool preview);
    bool apply(int type, int item, int skin);
    void store(int type, int item, int skin);
    // The character's hat of that model, authored on its head; null when it has none.
    Object* hatOf(const std::string& model);
    Animator* animator() const;
    void placeCharacter(bool onSpot);
    Vec3 homePosition_{0};
    bool onSpot_ = false;
    int dance_ = -1;
    int cameraMove_ = 0;
};

}  // namespace hb
