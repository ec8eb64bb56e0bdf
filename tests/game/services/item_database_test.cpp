/*
 * Checks how item ids turn into positions in the game's catalogue and how names, qualities and
 * drop tables are read from those positions. SerializeItem makes a SerializedItem from an id, and
 * the lookups take that as their key. Serializing an owned copy also changes the database by
 * marking its skin available, so the fixture loads a new database for each test. The last test
 * walks the server's own content and compares it with the same database.
 */
#include "game/services/item_database.h"

#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/scene/world.h"
#include "server/backend/backend_content.h"

namespace hb::test {
namespace {

const std::string kData = std::string(HB_SOURCE_DIR) + "/data";

class ItemDatabaseTest : public ::testing::Test {
  protected:
    // The order of these members matters: the world is built on the clock, and the database is
    // loaded with the world.
    VirtualClock clock;
    World world{"items", clock, 1};
    ItemDatabase db = ItemDatabase::load(world, kData + "/items/catalogue.yaml");
};

// The digits stand for class, type, item (two digits) and skin, counted from zero: "13024" splits
// into 1, 3, 02 and 4. An id that is too short, has another character among the first five or
// points past a list gives no value.
TEST_F(ItemDatabaseTest, AnIdDecodesByItsFiveDigitsAndOnlyWhenItNamesAnEntry) {
    struct Case {
        const char* id;
        bool decodes;
        SerializedItem expected;
    };
    const Case cases[] = {
        {"13024", true, {1, 3, 2, 4, "13024", "i"}},   // the fifth skin of the third shotgun
        {"22010", true, {2, 2, 1, 0, "22010", "i"}},   // the first skin of the second top
        {"00000", true, {0, 0, 0, 0, "00000", "i"}},   // the first special of the first type
        {"130245", true, {1, 3, 2, 4, "13024", "i"}},  // what follows the fifth digit is not read
        {"1302", false, {}},
        {"1302x", false, {}},
        {"1-024", false, {}},
        {"13 24", false, {}},
        {"39000", false, {}},  // no class 3
        {"19000", false, {}},  // no weapon type 9
        {"13094", false, {}},  // no ninth shotgun
        {"13029", false, {}},  // no tenth skin
        {"00990", false, {}},
        {"starter_pack", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto s = db.SerializeItem(c.id, "i", false);
        // This has to be an assertion that stops the test, because the value is dereferenced
        // below.
        ASSERT_EQ(s.has_value(), c.decodes);
        if (c.decodes) {
            EXPECT_EQ(*s, c.expected);
        }
    }
    // The empty instance is refused only when it is passed in. The form with the id alone, used
    // further down, works without one.
    EXPECT_FALSE(db.SerializeItem("13024", "", false)) << "an owned copy has an instance";
    EXPECT_FALSE(ItemDatabase::ValidateItem("referralBadge"));
    EXPECT_TRUE(ItemDatabase::ValidateItem("13024"));
}

TEST_F(ItemDatabaseTest, AnOwnedCopyMarksItsSkinAndTheLookupsNameIt) {
    // The pointer leads into the database, so the marks made by later calls show through it
    // without a second lookup.
    const ItemSkin* drum = db.skin(1, 3, 2, 4);
    ASSERT_TRUE(drum);
    EXPECT_FALSE(drum->available);
    auto other = db.SerializeItem("13024", "a", false);
    EXPECT_FALSE(drum->available) << "another player's inventory marks nothing";
    // The last argument alone makes the difference: with false the skin stayed unavailable, with
    // true it is marked.
    auto mine = db.SerializeItem("13024", "b", true);
    ASSERT_TRUE(mine);
    EXPECT_TRUE(drum->available);
    EXPECT_EQ(db.GetItemName(*mine), "Drum Jackpot");
    EXPECT_EQ(db.GetItemClass(*mine), "Weapons");
    EXPECT_EQ(db.GetItemType(*mine), "Shotguns");
    EXPECT_EQ(db.GetItemQuality(*mine), "Contraband");
    EXPECT_EQ(db.GetItemQualityWeight(*mine), 5);
    SerializedItem restricted = *db.SerializeItem("00010");
    EXPECT_EQ(db.GetItemQuality(restricted), "Restricted");
    // No class 7 exists. The class lookup answers with a word, name and quality with no value, and
    // the weight falls back to 1, so callers must handle each differently.
    SerializedItem unknown{7, 0, 0, 0, {}, {}};
    EXPECT_EQ(db.GetItemClass(unknown), "Unknown");
    EXPECT_FALSE(db.GetItemName(unknown));
    EXPECT_FALSE(db.GetItemQuality(unknown));
    EXPECT_EQ(db.GetItemQualityWeight(unknown), 1);
    ASSERT_TRUE(db.GetDropTableById("00010"));
    EXPECT_EQ(db.GetDropTableById("00010")->name, "silver");
}

// The menu, the match and the server read one file: the server knows every item the game's database
// names, with the same quality, and nothing more.
TEST_F(ItemDatabaseTest, TheServersCatalogueAndTheGamesDatabaseAgree) {
    BackendContent server = BackendContent::load(kData + "/server");
    int numbered = 0;
    for (const CatalogueItem& item : server.items) {
        // The server also lists items whose ids are not numbers. They have no place in the game's
        // database and are left out of the count.
        if (!ItemDatabase::ValidateItem(item.id)) continue;
        ++numbered;
        SCOPED_TRACE(item.id);
        auto s = db.SerializeItem(item.id);
        ASSERT_TRUE(s);
        EXPECT_EQ(static_cast<int>(db.GetQualityName(*s)), item.quality);
        // Class 0 holds the specials, which have no skins but may name a case table. It must be
        // the container the server opens for that item.
        if (s->_class == 0) {
            EXPECT_EQ(db.special(s->type, s->item)->caseTable, item.container);
        }
    }
    // A special counts once, while weapons and customizations count once for each skin, as each
    // skin has its own id. The loop above showed that the game knows the server's items; with
    // distinct ids, equal totals show that the server misses none of the game's.
    int listed = 0;
    for (const auto& t : db.specials) listed += static_cast<int>(t.items.size());
    for (const auto& t : db.weapons)
        for (const auto& i : t.items) listed += static_cast<int>(i.skins.size());
    for (const auto& t : db.customizations)
        for (const auto& i : t.items) listed += static_cast<int>(i.skins.size());
    EXPECT_EQ(numbered, listed);
    for (const auto& table : db.dropTables) EXPECT_TRUE(server.dropTable(table.name)) << table.name;
}

}  // namespace
}  // namespace hb::test
