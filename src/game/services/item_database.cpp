/*
 * Loads the item catalogue and translates between five-digit item ids and the records they name.
 * An id is a path of positions: class, type, two digits of item, skin. itemId writes it and
 * SerializeItem reads it, accepting only ids whose record exists. Names, qualities, colours and
 * icon sources are then looked up from the decoded SerializedItem through special, customItem and
 * skin, which return null for a position outside the lists. Because ids are positions, reordering
 * the catalogue changes what existing ids mean.
 */
#include "game/services/item_database.h"

#include <algorithm>

#include "engine/core/data.h"
#include "engine/core/data_error.h"
#include "engine/scene/load_context.h"
#include "engine/scene/world.h"

namespace hb {

namespace {

// The colour for a class outside 0 to 2; a known class without a matching quality entry gets white
// instead.
constexpr Color kGray{0.5f, 0.5f, 0.5f, 1};

// Bounds-checked access shared by the lookups: a negative or too large index gives null. The
// pointer refers into the vector and is valid only while that vector is not resized or replaced.
template <class T>
const T* at(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[static_cast<size_t>(i)] : nullptr;
}

// The type name without its four-character prefix.
std::string shownType(const std::string& type) {
    // The length test matters because substr throws when its start lies past the end; a name of
    // four characters or fewer gives an empty string.
    return type.size() > 4 ? type.substr(4) : std::string();
}

}  // namespace

// The quoted texts here and in the other fields functions are the keys of the catalogue file, so
// they must change together with it.
void ItemQuality::fields(RecordBuilder<ItemQuality>& b) {
    b.field("name", &ItemQuality::name)
        .field("color", &ItemQuality::color)
        .field("weight", &ItemQuality::weight);
}

void ItemSkin::fields(RecordBuilder<ItemSkin>& b) {
    b.field("name", &ItemSkin::name)
        .field("look", &ItemSkin::look)
        .field("quality", &ItemSkin::quality)
        .field("available", &ItemSkin::available);
}

// Specials have a quality and look of their own instead of skins. The "case" key names the drop
// table that load links to this item.
void SpecialItem::fields(RecordBuilder<SpecialItem>& b) {
    b.field("name", &SpecialItem::name)
        .field("model", &SpecialItem::model)
        .field("look", &SpecialItem::look)
        .field("quality", &SpecialItem::quality)
        .field("case", &SpecialItem::caseTable);
}

void CustomItem::fields(RecordBuilder<CustomItem>& b) {
    b.field("name", &CustomItem::name)
        .field("model", &CustomItem::model)
        .field("material", &CustomItem::material)
        .field("skins", &CustomItem::skins);
}

void WeaponsItem::fields(RecordBuilder<WeaponsItem>& b) {
    using W = WeaponsItem;
    // The first four members are inherited from CustomItem, so their addresses have the type of a
    // CustomItem member. The casts turn them into members of WeaponsItem, the record this builder
    // is for.
    b.field("name", static_cast<std::string W::*>(&W::name))
        .field("model", static_cast<std::string W::*>(&W::model))
        .field("material", static_cast<std::string W::*>(&W::material))
        .field("skins", static_cast<std::vector<ItemSkin> W::*>(&W::skins))
        .field("weaponClass", &WeaponsItem::weaponClass)
        .field("damage", &WeaponsItem::damage)
        .field("mobility", &WeaponsItem::mobility)
        .field("fireRate", &WeaponsItem::fireRate)
        .field("capacity", &WeaponsItem::capacity);
}

// A weapon has no availability of its own: one available skin is enough, and a weapon without
// skins is unavailable.
bool WeaponsItem::isAvailable() const {
    return std::any_of(skins.begin(), skins.end(), [](const ItemSkin& s) { return s.available; });
}

void SpecialsType::fields(RecordBuilder<SpecialsType>& b) {
    b.field("type", &SpecialsType::type).field("items", &SpecialsType::items);
}
void WeaponsType::fields(RecordBuilder<WeaponsType>& b) {
    b.field("type", &WeaponsType::type).field("items", &WeaponsType::items);
}
void CustomizationsType::fields(RecordBuilder<CustomizationsType>& b) {
    b.field("type", &CustomizationsType::type).field("items", &CustomizationsType::items);
}

// Builds the catalogue in dependency order: the drop tables come last, because linking them to
// cases and checking their ids both search the item lists read before.
ItemDatabase ItemDatabase::load(World& world, const std::string& path) {
    Data d = Data::parseFile(path);
    d.requireKeys(
        {"qualities", "craftCount", "specials", "weapons", "customizations", "dropTables", "namedItems"});
    ItemDatabase db;
    LoadContext ctx(world, nullptr);
    FieldCodec<std::vector<ItemQuality>>::read(db.itemQualitys, d.at("qualities"), ctx);
    db.craftCount = d.at("craftCount").asInt();
    FieldCodec<std::vector<SpecialsType>>::read(db.specials, d.at("specials"), ctx);
    FieldCodec<std::vector<WeaponsType>>::read(db.weapons, d.at("weapons"), ctx);
    FieldCodec<std::vector<CustomizationsType>>::read(db.customizations, d.at("customizations"), ctx);
    // An id has one digit for the type and two for the item, so positions run to 9 and 99. An item
    // at position 100 would be written as "00" and collide with the first.
    auto tooMany = [](size_t types, auto items) { return types > 10 || items > 100; };
    for (const auto& t : db.specials)
        if (tooMany(db.specials.size(), t.items.size())) d.at("specials").fail("more places than ids have");
    for (const auto& t : db.weapons)
        if (tooMany(db.weapons.size(), t.items.size())) d.at("weapons").fail("more places than ids have");
    for (const auto& t : db.customizations)
        if (tooMany(db.customizations.size(), t.items.size()))
            d.at("customizations").fail("more places than ids have");
    for (const auto& table : d.at("dropTables").items()) {
        DropTable t{table.at("name").text(), {}, {}};
        // Finds the special that opens this table and stores its id: type 1, item 12 gives
        // "01120". The first match wins, and a table that no special names keeps an empty caseId.
        for (size_t type = 0; type < db.specials.size(); ++type)
            for (size_t item = 0; item < db.specials[type].items.size(); ++item)
                if (t.caseId.empty() && db.specials[type].items[item].caseTable == t.name)
                    t.caseId = itemId(0, static_cast<int>(type), static_cast<int>(item), 0);
        for (const auto& e : table.at("items").items()) {
            // Checked against the loaded lists, so a drop that names no item is reported at its
            // own place in the file during loading, not when it is drawn.
            if (!db.SerializeItem(e.text())) e.fail("no item has the id " + e.text());
            t.elements.push_back(e.text());
        }
        db.dropTables.push_back(std::move(t));
    }
    return db;
}

// Only rejects ASCII letters. An empty text or one with punctuation passes, so a true result does
// not mean the id exists; SerializeItem decides that.
bool ItemDatabase::ValidateItem(std::string_view id) {
    return std::none_of(id.begin(), id.end(),
                        [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// Class 1, type 2, item 37, skin 4 gives "12374". Each part is reduced to its digits, so a value
// too large wraps round: type 12 is written as 2.
std::string ItemDatabase::itemId(int _class, int type, int item, int skin) {
    std::string id(5, '0');
    id[0] = static_cast<char>('0' + _class % 10);
    id[1] = static_cast<char>('0' + type % 10);
    id[2] = static_cast<char>('0' + item / 10 % 10);
    id[3] = static_cast<char>('0' + item % 10);
    id[4] = static_cast<char>('0' + skin % 10);
    return id;
}

std::optional<SerializedItem> ItemDatabase::SerializeItem(const std::string& id) const {
    // Only five digits make an id; whatever follows the fifth is not read.
    if (id.size() < 5) return std::nullopt;
    for (size_t i = 0; i < 5; ++i)
        if (id[i] < '0' || id[i] > '9') return std::nullopt;
    // The reverse of itemId: "12374" becomes class 1, type 2, item 3 * 10 + 7 = 37, skin 4. The id
    // and instance id stay empty here and are filled in by the other overload.
    SerializedItem s{id[0] - '0', id[1] - '0', (id[2] - '0') * 10 + (id[3] - '0'), id[4] - '0', {}, {}};
    // Specials have no skins, so their fifth digit is not checked. For other classes the skin must
    // exist, which also turns away classes above 2, as customItem knows none of them.
    bool named = s._class == 0 ? special(s.type, s.item) != nullptr
                               : skin(s._class, s.type, s.item, s.skin) != nullptr;
    if (!named) return std::nullopt;
    return s;
}

std::optional<SerializedItem> ItemDatabase::SerializeItem(const std::string& id, const std::string& instId,
                                                          bool isMyItem) {
    if (id.empty() || instId.empty()) return std::nullopt;
    auto s = std::as_const(*this).SerializeItem(id);
    if (!s) return std::nullopt;
    // Cut to the five digits that were read, so ids that differ only in what follows compare
    // equal.
    s->id = id.substr(0, 5);
    s->instanceId = instId;
    // Owning an item is recorded in the catalogue itself: the skin is marked available, which
    // isAvailable and other readers of the flag then see. Passing false does not clear an earlier
    // mark.
    if (isMyItem && s->_class != 0)
        if (ItemSkin* k = skin(s->_class, s->type, s->item, s->skin)) k->available = true;
    return s;
}

const SpecialItem* ItemDatabase::special(int type, int item) const {
    const SpecialsType* t = at(specials, type);
    return t ? at(t->items, item) : nullptr;
}

const CustomItem* ItemDatabase::customItem(int _class, int type, int item) const {
    if (_class == 1) {
        const WeaponsType* t = at(weapons, type);
        return t ? at(t->items, item) : nullptr;
    }
    if (_class == 2) {
        const CustomizationsType* t = at(customizations, type);
        return t ? at(t->items, item) : nullptr;
    }
    // Class 0 ends here too: specials are a different record and are reached through special.
    return nullptr;
}

CustomItem* ItemDatabase::customItem(int _class, int type, int item) {
    // Reuses the const lookup. Removing const from the result is allowed because this overload
    // runs only on an object that is not const itself.
    return const_cast<CustomItem*>(std::as_const(*this).customItem(_class, type, item));
}

const ItemSkin* ItemDatabase::skin(int _class, int type, int item, int skinIndex) const {
    const CustomItem* i = customItem(_class, type, item);
    return i ? at(i->skins, skinIndex) : nullptr;
}

ItemSkin* ItemDatabase::skin(int _class, int type, int item, int skinIndex) {
    return const_cast<ItemSkin*>(std::as_const(*this).skin(_class, type, item, skinIndex));
}

// Compares the weapon's own name exactly, not the names of its skins, and returns the first match
// in catalogue order.
const WeaponsItem* ItemDatabase::weaponNamed(std::string_view name) const {
    for (const WeaponsType& t : weapons)
        for (const WeaponsItem& w : t.items)
            if (w.name == name) return &w;
    return nullptr;
}

const DropTable* ItemDatabase::GetDropTableById(const std::string& caseId) const {
    // The whole text must match, and load writes case ids with skin digit 0: "01120" can find a
    // table where "01121" or a longer id does not.
    for (const DropTable& t : dropTables)
        if (t.caseId == caseId) return &t;
    return nullptr;
}

std::optional<std::string> ItemDatabase::GetItemName(const SerializedItem& i) const {
    if (i._class == 0) {
        const SpecialItem* s = special(i.type, i.item);
        return s ? std::optional(s->name) : std::nullopt;
    }
    // For weapons and customizations the name shown is the skin's, not that of the item it belongs
    // to.
    const ItemSkin* k = skin(i._class, i.type, i.item, i.skin);
    return k ? std::optional(k->name) : std::nullopt;
}

std::string ItemDatabase::GetItemClass(const SerializedItem& i) const {
    switch (i._class) {
        case 0:
            return "Specials";
        case 1:
            return "Weapons";
        case 2:
            return "Customization";
        default:
            return "Unknown";
    }
}

// No value means the class or type is not in the catalogue; an empty text means the type exists
// but its name has nothing after the prefix.
std::optional<std::string> ItemDatabase::GetItemType(const SerializedItem& i) const {
    if (i._class == 0 && at(specials, i.type)) return shownType(specials[static_cast<size_t>(i.type)].type);
    if (i._class == 1 && at(weapons, i.type)) return shownType(weapons[static_cast<size_t>(i.type)].type);
    if (i._class == 2 && at(customizations, i.type))
        return shownType(customizations[static_cast<size_t>(i.type)].type);
    return std::nullopt;
}

QualityName ItemDatabase::GetQualityName(const SerializedItem& i) const {
    if (i._class == 0) {
        const SpecialItem* s = special(i.type, i.item);
        // Custom also stands for an item that cannot be found, so callers cannot tell the two
        // apart from this result.
        return s ? s->quality : QualityName::Custom;
    }
    const ItemSkin* k = skin(i._class, i.type, i.item, i.skin);
    return k ? k->quality : QualityName::Custom;
}

std::optional<std::string> ItemDatabase::GetItemQuality(const SerializedItem& i) const {
    if (i._class < 0 || i._class > 2) return std::nullopt;
    // The enum value is the index, so the names must stay in the order of QualityName. The class
    // test above is the only one that gives no value; a missing item of a known class gets the
    // name of Custom.
    return std::string(EnumNames<QualityName>::names[static_cast<size_t>(GetQualityName(i))]);
}

Color ItemDatabase::GetQualityColor(QualityName name) const {
    for (const ItemQuality& q : itemQualitys)
        if (q.name == name) return q.color;
    // White, for a quality the catalogue does not list.
    return Color{1, 1, 1, 1};
}

int ItemDatabase::GetQualityWeight(QualityName name) const {
    for (const ItemQuality& q : itemQualitys)
        if (q.name == name) return q.weight;
    // A quality absent from the catalogue weighs 1, the same as an item of unknown class in
    // GetItemQualityWeight.
    return 1;
}

Color ItemDatabase::GetItemQualityColor(const SerializedItem& i) const {
    if (i._class < 0 || i._class > 2) return kGray;
    return GetQualityColor(GetQualityName(i));
}

int ItemDatabase::GetItemQualityWeight(const SerializedItem& i) const {
    if (i._class < 0 || i._class > 2) return 1;
    return GetQualityWeight(GetQualityName(i));
}

std::optional<ItemDatabase::IconSource> ItemDatabase::iconSource(const SerializedItem& i) const {
    if (i._class == 0) {
        const SpecialItem* s = special(i.type, i.item);
        if (!s) return std::nullopt;
        // The look is passed as a pointer into the catalogue, so the result must not outlive the
        // catalogue. A special carries no material.
        return IconSource{s->model, &s->look, {}, 0, i.type};
    }
    const CustomItem* item = customItem(i._class, i.type, i.item);
    // Both lookups are needed: the item gives the model and material, the skin gives the look.
    const ItemSkin* k = skin(i._class, i.type, i.item, i.skin);
    if (!item || !k) return std::nullopt;
    // An item without a model of its own is shown on "PlayerBody".
    return IconSource{item->model.empty() ? std::string("PlayerBody") : item->model, &k->look, item->material,
                      i._class, i.type};
}

void installItemCatalogue(World& world, const std::string& dataRoot) {
    // The file is read before the service is created, so the service starts with a filled
    // catalogue.
    world.services().emplace<ItemCatalogue>(ItemDatabase::load(world, dataRoot + "/items/catalogue.yaml"));
}

}  // namespace hb
