// The game's items: the quality scale, the cases and other specials, the weapons and the clothes with
// their skins, and the cases' drop tables, as items/catalogue.yaml lists them (the server reads its
// catalogue from the same file). A catalogue id is five digits, the item's place in the file: class
// (0 specials, 1 weapons, 2 customisation), type, item (two digits) and skin. The menu keeps a copy
// of the database whose ownership marks it sets; the match reads the looks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/field_codec.h"

namespace hb {

class World;

// The quality of every item and skin, from common to rarest; the name is the text shown.
enum class QualityName { Custom, Industrial, Special, Restricted, Classified, Covert, Rare, Contraband };
template <>
struct EnumNames<QualityName> {
    static constexpr std::array<std::string_view, 8> names{
        "Custom", "Industrial", "Special", "Restricted", "Classified", "Covert", "Rare", "Contraband"};
};

struct ItemQuality {
    QualityName name = QualityName::Custom;
    Color color{1, 1, 1, 1};
    int weight = 1;
    static void fields(RecordBuilder<ItemQuality>& b);
};

// One skin of a weapon or a clothing item. `look` dresses the model; `available` is owned or free to
// use (its value in the file is the value at the menu's start).
struct ItemSkin {
    std::string name;
    Material look;
    QualityName quality = QualityName::Custom;
    bool available = false;
    static void fields(RecordBuilder<ItemSkin>& b);
};

// A case or another special. `caseTable` is the drop table that opening it draws from.
struct SpecialItem {
    std::string name;
    std::string model;  // the template its icon is rendered from
    Material look;
    QualityName quality = QualityName::Custom;
    std::string caseTable;
    static void fields(RecordBuilder<SpecialItem>& b);
};

// A clothing item: a worn model of the character (a hat), the character's own material that its
// skins replace ("skin", "body", "pants", "shoes"), or neither (a dance, whose skin is its number).
struct CustomItem {
    std::string name;
    std::string model;
    std::string material;
    std::vector<ItemSkin> skins;
    static void fields(RecordBuilder<CustomItem>& b);
};

// A weapon of the match, by the name its weapon has there, with its menu stats (0 to 10 each).
struct WeaponsItem : CustomItem {
    std::string weaponClass;
    int damage = 0, mobility = 0, fireRate = 0, capacity = 0;
    bool isAvailable() const;
    static void fields(RecordBuilder<WeaponsItem>& b);
};

struct SpecialsType {
    std::string type;  // a four-character prefix, then the name shown
    std::vector<SpecialItem> items;
    static void fields(RecordBuilder<SpecialsType>& b);
};
struct WeaponsType {
    std::string type;
    std::vector<WeaponsItem> items;
    static void fields(RecordBuilder<WeaponsType>& b);
};
struct CustomizationsType {
    std::string type;
    std::vector<CustomItem> items;
    static void fields(RecordBuilder<CustomizationsType>& b);
};

struct DropTable {
    std::string name;
    std::string caseId;                 // the catalogue id of the case that opens it
    std::vector<std::string> elements;  // catalogue ids
};

// One decoded item; `id` and `instanceId` are empty for a decoding that names no copy.
struct SerializedItem {
    int _class = 0, type = 0, item = 0, skin = 0;
    std::string id, instanceId;
    bool operator==(const SerializedItem&) const = default;
};

// The classes of a catalogue id and the customisation categories.
enum class ItemClass { Specials = 0, Weapons = 1, Customization = 2 };
enum class ItemType { hat = 0, skin = 1, body = 2, pants = 3, shoes = 4, dance = 5 };

class ItemDatabase {
  public:
    // Reads the catalogue file; throws DataError with the file and line of a faulty value.
    static ItemDatabase load(World& world, const std::string& path);

    std::vector<SpecialsType> specials;
    std::vector<WeaponsType> weapons;
    std::vector<CustomizationsType> customizations;
    std::vector<ItemQuality> itemQualitys;
    std::vector<DropTable> dropTables;
    int craftCount = 5;

    // True when the text holds no Latin letter: named backend items ("starter_pack") are not items.
    static bool ValidateItem(std::string_view id);
    // The decoding of a catalogue id that names an entry here, or none. With `isMyItem` the skin is
    // marked available (classes 1 and 2).
    std::optional<SerializedItem> SerializeItem(const std::string& id, const std::string& instId,
                                                bool isMyItem);
    // Class, type, item and skin only, or none when the id is no catalogue id of this database.
    std::optional<SerializedItem> SerializeItem(const std::string& id) const;
    // The five-digit id of an item's place.
    static std::string itemId(int _class, int type, int item, int skin);

    std::optional<std::string> GetItemName(const SerializedItem& item) const;
    std::string GetItemClass(const SerializedItem& item) const;
    std::optional<std::string> GetItemType(const SerializedItem& item) const;
    QualityName GetQualityName(const SerializedItem& item) const;
    std::optional<std::string> GetItemQuality(const SerializedItem& item) const;
    Color GetQualityColor(QualityName name) const;
    int GetQualityWeight(QualityName name) const;
    Color GetItemQualityColor(const SerializedItem& item) const;
    int GetItemQualityWeight(const SerializedItem& item) const;

    // What an item's icon is made of: the model to render and its look; none for other classes.
    struct IconSource {
        std::string model;  // a template; for a clothing item without a model, "PlayerBody"
        const Material* look = nullptr;
        std::string material;  // the character's material that the look replaces, if any
        int _class = 0, type = 0;
    };
    std::optional<IconSource> iconSource(const SerializedItem& item) const;

    // Entries by place, null when there is none.
    const SpecialItem* special(int type, int item) const;
    const CustomItem* customItem(int _class, int type, int item) const;
    CustomItem* customItem(int _class, int type, int item);
    const ItemSkin* skin(int _class, int type, int item, int skin) const;
    ItemSkin* skin(int _class, int type, int item, int skin);
    // The weapon item named as a weapon of the match, or null.
    const WeaponsItem* weaponNamed(std::string_view name) const;
    const DropTable* GetDropTableById(const std::string& caseId) const;
};

// The database as the file holds it: one per client, loaded when the game is installed.
class ItemCatalogue {
  public:
    explicit ItemCatalogue(ItemDatabase database) : database_(std::move(database)) {}
    const ItemDatabase& database() const { return database_; }

  private:
    ItemDatabase database_;
};

// Loads data/items/catalogue.yaml into the world's ItemCatalogue service.
void installItemCatalogue(World& world, const std::string& dataRoot);

}  // namespace hb
