/*
 * Builds one BackendContent out of five YAML files and answers lookups on it. load() runs a reader
 * per file over a shared object, the catalogue first, because the store and reward readers look up
 * item ids in it. A reader that meets a bad value calls fail() on the node at hand, so the message
 * points into the file. Once loaded, the find-style methods scan the vectors in order and return
 * pointers into them, which hold only while the content lives and its vectors are left unchanged.
 */
#include "server/backend/backend_content.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "engine/core/data.h"

namespace hb {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Exactly five digits. This is what tells a generated id from a named one, so "12034" passes while
// "1203" and "box01" do not.
bool isCatalogueId(const std::string& id) {
    return id.size() == 5 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isCurrency(const std::string& code) {
    return code == "GC" || code == "SC" || code == "DL" || code == "XP";
}

// Zero is a valid amount; a negative one is refused, because BackendDatabase::addBalance() treats
// a negative amount as a charge and a grant would then take money away.
std::map<std::string, int64_t> readCurrencies(const Data& map) {
    std::map<std::string, int64_t> out;
    for (const auto& [code, value] : map.entries()) {
        if (!isCurrency(code)) value.fail("unknown currency " + code);
        int amount = value.asInt();
        if (amount < 0) value.fail("a negative amount");
        out[code] = amount;
    }
    return out;
}

// Both parts are optional, and a grant with neither is empty. "key" and "weight" are on the list
// because readWeighted() passes its own node here, with the grant's fields beside those two.
Grant readGrant(const Data& d) {
    d.requireKeys({"currencies", "items", "key", "weight"});
    Grant g;
    if (auto* c = d.find("currencies")) g.currencies = readCurrencies(*c);
    if (auto* list = d.find("items"))
        for (const auto& i : list->items()) g.items.push_back(i.text());
    return g;
}

// The values fill RewardLimit by position, so their order must stay that of its fields. Both keys
// are read with at(), and the node may hold other keys too, as "results" does.
RewardLimit readLimit(const Data& d) {
    return {d.at("minSecondsApart").asInt(), d.at("perDay").asInt()};
}

WeightedReward readWeighted(const Data& d) {
    WeightedReward r;
    r.key = d.at("key").text();
    // A reward without a weight keeps the default of 1 from WeightedReward.
    if (auto* w = d.find("weight")) r.weight = w->asInt();
    if (r.weight <= 0) d.fail("weight must be positive");
    r.grant = readGrant(d);
    return r;
}

// Turns a day into its last second in UTC, so that a code stays valid through the whole day. For
// 1970-01-02, timegm() gives 86400 for midnight, and adding 86400 - 1 gives 172799.
int64_t endOfDay(const Data& d) {
    std::tm tm{};
    const std::string& text = d.text();
    if (sscanf(text.c_str(), "%d-%d-%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday) != 3)
        d.fail("expected YYYY-MM-DD");
    // struct tm counts years from 1900 and months from 0, while the text has the full year and
    // months from 1.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<int64_t>(timegm(&tm)) + kSecondsPerDay - 1;
}

// The cast to unsigned char is needed because toupper() is undefined for negative values, which a
// plain char can hold for bytes beyond ASCII.
std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The quality of `d` by its name on the scale.
int readQuality(const BackendContent& c, const Data& d) {
    // The result is a position in qualityNames and serves as the index into qualityWeights as
    // well, so the scale must be read before any item.
    auto at = std::find(c.qualityNames.begin(), c.qualityNames.end(), d.text());
    if (at == c.qualityNames.end()) d.fail("unknown quality " + d.text());
    return static_cast<int>(at - c.qualityNames.begin());
}

// The catalogue ids follow the places in the file: class, type, item (two digits), skin.
void readCatalogue(BackendContent& c, const Data& d) {
    d.requireKeys(
        {"qualities", "craftCount", "specials", "weapons", "customizations", "dropTables", "namedItems"});
    // Names and weights are pushed in pairs, which keeps the two vectors the same length and a
    // quality's index valid in both.
    for (const auto& q : d.at("qualities").items()) {
        c.qualityNames.push_back(q.at("name").text());
        c.qualityWeights.push_back(q.at("weight").asInt());
        if (c.qualityWeights.back() < 1) q.at("weight").fail("a weight must be positive");
    }
    c.craftCount = d.at("craftCount").asInt();
    if (c.craftCount < 1 || c.craftCount > 20) d.at("craftCount").fail("craftCount out of 1..20");
    // Both generated and named items go through here, so an id occurs once in the catalogue and
    // item() has a single match.
    auto add = [&c](CatalogueItem item, const Data& at) {
        if (c.item(item.id)) at.fail("duplicate item " + item.id);
        c.items.push_back(std::move(item));
    };
    static constexpr const char* kClasses[] = {"specials", "weapons", "customizations"};
    // The place in kClasses is the first digit of the id. Class 1, type 2, item 3, skin 4 gives
    // the stem "1203" and the id "12034". Moving an entry in the file therefore changes the ids of
    // those after it, and with them what stored items refer to.
    for (int cls = 0; cls < 3; ++cls) {
        const auto types = d.at(kClasses[cls]).items();
        // The caps of ten types, a hundred items and ten skins keep each part within its digits;
        // an eleventh type would make the id six characters long.
        if (types.size() > 10) d.at(kClasses[cls]).fail("a class holds ten types at most");
        for (size_t t = 0; t < types.size(); ++t) {
            const auto items = types[t].at("items").items();
            if (items.size() > 100) types[t].fail("a type holds a hundred items at most");
            for (size_t i = 0; i < items.size(); ++i) {
                std::string stem =
                    std::to_string(cls) + std::to_string(t) + (i < 10 ? "0" : "") + std::to_string(i);
                // Specials have no skins, so their last digit is a fixed 0: type 1, item 7 becomes
                // "01070". They are also the only generated items that can open a drop table.
                if (cls == 0) {
                    CatalogueItem item{stem + "0", readQuality(c, items[i].at("quality")), {}, {}};
                    if (auto* box = items[i].find("case")) item.container = box->text();
                    add(std::move(item), items[i]);
                    continue;
                }
                const auto skins = items[i].at("skins").items();
                if (skins.empty() || skins.size() > 10) items[i].fail("an item has one to ten skins");
                for (size_t s = 0; s < skins.size(); ++s)
                    add({stem + std::to_string(s), readQuality(c, skins[s].at("quality")), {}, {}}, skins[s]);
            }
        }
    }
    for (const auto& n : d.at("namedItems").items()) {
        n.requireKeys({"id", "quality", "bundle"});
        CatalogueItem item{n.at("id").text(), readQuality(c, n.at("quality")), {}, {}};
        // A five-digit name would be taken for a generated id, and itemClass() and itemType()
        // would read a class and type out of it.
        if (isCatalogueId(item.id)) n.at("id").fail("a named item needs a name, not digits");
        if (auto* b = n.find("bundle")) item.bundle = readGrant(*b);
        add(std::move(item), n);
    }
    // Drop tables come after the named items, so that a table can list those as well.
    for (const auto& t : d.at("dropTables").items()) {
        CatalogueDropTable table{t.at("name").text(), {}};
        for (const auto& i : t.at("items").items()) {
            if (!c.item(i.text())) i.fail("unknown item " + i.text());
            table.items.push_back(i.text());
        }
        if (table.items.empty()) t.fail("an empty drop table");
        c.dropTables.push_back(std::move(table));
    }
    // Containers and bundles are checked last, when all items and tables are known; an item can
    // thus refer to one that stands later in the file.
    for (const auto& i : c.items) {
        if (!i.container.empty() && !c.dropTable(i.container))
            d.fail("item " + i.id + " opens the unknown drop table " + i.container);
        if (i.bundle)
            for (const auto& id : i.bundle->items)
                if (!c.item(id)) d.fail("bundle " + i.id + " holds the unknown item " + id);
    }
}

void readStores(BackendContent& c, const Data& d) {
    // Looked for before requireKeys(), so that a key left in this file gets a message saying where
    // it belongs.
    if (auto* key = d.find("receiptKey"))
        key->fail(
            "the receipt key is a secret: the server makes one in its data folder (secrets/receipt.key)");
    d.requireKeys({"stores", "startingBalances", "products"});
    for (const auto& s : d.at("stores").items()) {
        Store store{s.at("id").text(), {}};
        for (const auto& i : s.at("items").items()) {
            StorePrice price{i.at("item").text(), {}};
            if (!c.item(price.itemId)) i.fail("unknown item " + price.itemId);
            // The cast loses nothing: readCurrencies() read each amount as an int before widening
            // it.
            for (const auto& [code, amount] : readCurrencies(i.at("prices")))
                price.prices[code] = static_cast<int>(amount);
            store.items.push_back(std::move(price));
        }
        c.stores.push_back(std::move(store));
    }
    c.startingBalances = readCurrencies(d.at("startingBalances"));
    for (const auto& p : d.at("products").items()) {
        Grant g;
        if (auto* cur = p.find("currencies")) g.currencies = readCurrencies(*cur);
        if (auto* list = p.find("items"))
            for (const auto& i : list->items()) {
                if (!c.item(i.text())) i.fail("unknown item " + i.text());
                g.items.push_back(i.text());
            }
        c.products[p.at("id").text()] = g;
    }
}

DealDefinition readDeal(const Data& d) {
    DealDefinition deal;
    deal.id = d.at("id").asInt();
    deal.currency = d.at("currency").text();
    // Narrower than isCurrency(): the codes DL and XP are valid elsewhere but not as the pay of a
    // deal.
    if (deal.currency != "SC" && deal.currency != "GC") d.at("currency").fail("a deal pays SC or GC");
    deal.award = d.at("award").asInt();
    deal.link = d.at("link").text();
    // DealDefinition::text() joins its fields with commas and escapes nothing, so a comma in the
    // link would shift the fields after it.
    if (deal.link.find(',') != std::string::npos) d.at("link").fail("a deal link holds no comma");
    deal.type = d.at("type").asInt();
    deal.description = d.at("description").asInt();
    return deal;
}

void readTitle(BackendContent& c, const Data& d) {
    d.requireKeys({"version", "deals", "ratingDeal", "extra"});
    c.version = d.at("version").text();
    for (const auto& deal : d.at("deals").items()) {
        c.deals.push_back(readDeal(deal));
        // Compares the deal just added with those before it. The bound i + 1 leaves out the new
        // deal itself, so the first one is compared with nothing.
        for (size_t i = 0; i + 1 < c.deals.size(); ++i)
            if (c.deals[i].id == c.deals.back().id) deal.fail("duplicate deal id");
    }
    c.ratingDeal = readDeal(d.at("ratingDeal"));
    for (const auto& [key, value] : d.at("extra").entries()) c.extraTitleData[key] = value.text();
}

void readRewards(BackendContent& c, const Data& d) {
    d.requireKeys({"games", "results", "playedTime", "giftAdverts", "videos", "referrals", "promoCodes"});
    for (const auto& g : d.at("games").items()) c.games.push_back(g.text());
    const Data& r = d.at("results");
    c.wonPays = readCurrencies(r.at("won"));
    c.lostPays = readCurrencies(r.at("lost"));
    // The limits stand in the same node as the pay, beside "won" and "lost"; giftAdverts below is
    // laid out the same way.
    c.results = readLimit(r);
    c.statPlayed = r.at("statistics").at("played").text();
    c.statWon = r.at("statistics").at("won").text();
    c.statExperience = r.at("statistics").at("experience").text();
    for (const auto& [game, key] : r.at("activity").entries()) c.activityKeys[game] = key.text();
    c.playedTime = readLimit(d.at("playedTime"));
    const Data& gifts = d.at("giftAdverts");
    c.giftAdverts = readLimit(gifts);
    c.specialGiftEvery = gifts.at("specialEvery").asInt();
    if (c.specialGiftEvery < 1) gifts.at("specialEvery").fail("must be positive");
    c.giftReward = readWeighted(gifts.at("reward"));
    c.specialGift = readWeighted(gifts.at("special"));
    const Data& videos = d.at("videos");
    c.videosPerHour = videos.at("perHour").asInt();
    for (const auto& v : videos.at("rewards").items()) c.videoRewards.push_back(readWeighted(v));
    if (c.videoRewards.empty()) videos.fail("no video rewards");
    c.referredGrant = readGrant(d.at("referrals").at("referred"));
    c.referrerGrant = readGrant(d.at("referrals").at("referrer"));
    for (const auto& p : d.at("promoCodes").items()) {
        PromoCode code;
        // Stored in upper case because promoCode() converts what the player typed in the same way
        // before comparing.
        code.code = upper(p.at("code").text());
        code.currency = p.at("currency").text();
        if (!isCurrency(code.currency)) p.at("currency").fail("unknown currency");
        code.amount = p.at("amount").asInt();
        code.uses = p.at("uses").asInt();
        code.until = endOfDay(p.at("until"));
        c.promoCodes.push_back(code);
    }
    // Runs after the videos are read and relies on the catalogue already being in `c`; an unknown
    // id stops the load here instead of surfacing when the reward is granted.
    for (const auto& v : c.videoRewards)
        for (const auto& id : v.grant.items)
            if (!c.item(id)) d.fail("video reward " + v.key + " holds the unknown item " + id);
}

// Each limit is optional: a key that is not in the file leaves the default from BackendLimits in
// place.
void readLimits(BackendLimits& l, const Data& d) {
    auto num = [&](const char* key, auto& out) {
        if (auto* v = d.find(key)) {
            // `out` is a reference, so decltype gives int& or double&; without decay_t the
            // comparison with int would never hold and whole numbers would be read as floats.
            if constexpr (std::is_same_v<std::decay_t<decltype(out)>, int>)
                out = v->asInt();
            else
                out = v->asFloat();
        }
    };
    num("sessionHours", l.sessionHours);
    num("sessionBurst", l.sessionBurst);
    num("sessionPerSecond", l.sessionPerSecond);
    num("loginBurstPerUser", l.loginBurstPerUser);
    num("loginPerMinutePerUser", l.loginPerMinutePerUser);
    num("loginBurstPerAddress", l.loginBurstPerAddress);
    num("loginPerMinutePerAddress", l.loginPerMinutePerAddress);
    num("accountBurstPerAddress", l.accountBurstPerAddress);
    num("accountPerMinutePerAddress", l.accountPerMinutePerAddress);
    num("friendsMax", l.friendsMax);
    num("maxConnections", l.maxConnections);
    num("idleSeconds", l.idleSeconds);
    num("recoveryLinkMinutes", l.recoveryLinkMinutes);
    num("hashPasses", l.hashPasses);
    num("hashMemoryKiB", l.hashMemoryKiB);
}

}  // namespace

// For "12034" the class is 1 and the type 2. Named items have no digits to read and give -1, so
// callers must not use the result as an index unchecked.
int CatalogueItem::itemClass() const {
    return isCatalogueId(id) ? id[0] - '0' : -1;
}

int CatalogueItem::itemType() const {
    return isCatalogueId(id) ? id[1] - '0' : -1;
}

// A null result means that this store does not sell the item.
const StorePrice* Store::find(const std::string& itemId) const {
    for (const auto& i : items)
        if (i.itemId == itemId) return &i;
    return nullptr;
}

// Goes up one level from `folder`: "data/backend" leads to data/items/catalogue.yaml.
std::string BackendContent::defaultCatalogue(const std::string& folder) {
    return folder + "/../items/catalogue.yaml";
}

// The order of the fields is the format itself. Deal 7 paying 50 SC with link "x", type 1 and
// description 2 becomes "7,SC,50,x,1,2".
std::string DealDefinition::text() const {
    return std::to_string(id) + "," + currency + "," + std::to_string(award) + "," + link + "," +
           std::to_string(type) + "," + std::to_string(description);
}

BackendContent BackendContent::load(const std::string& folder, const std::string& catalogue) {
    BackendContent c;
    // Has to be the first reader: readStores() and readRewards() reject any id they check that
    // item() cannot find yet.
    readCatalogue(c, Data::parseFile(catalogue.empty() ? defaultCatalogue(folder) : catalogue));
    readStores(c, Data::parseFile(folder + "/store.yaml"));
    readTitle(c, Data::parseFile(folder + "/title.yaml"));
    readRewards(c, Data::parseFile(folder + "/rewards.yaml"));
    readLimits(c.limits, Data::parseFile(folder + "/limits.yaml"));
    return c;
}

// Also used while loading, where only null or not null matters; a pointer kept from that time
// would dangle once `items` grows.
const CatalogueItem* BackendContent::item(const std::string& id) const {
    for (const auto& i : items)
        if (i.id == id) return &i;
    return nullptr;
}

const Store* BackendContent::store(const std::string& id) const {
    for (const auto& s : stores)
        if (s.id == id) return &s;
    return nullptr;
}

const CatalogueDropTable* BackendContent::dropTable(const std::string& name) const {
    for (const auto& t : dropTables)
        if (t.name == name) return &t;
    return nullptr;
}

const DealDefinition* BackendContent::deal(int id) const {
    for (const auto& d : deals)
        if (d.id == id) return &d;
    // The rating deal is kept outside the list and is tried only when no listed deal has the id.
    return ratingDeal.id == id ? &ratingDeal : nullptr;
}

// Case does not matter: "Summer" is looked up as "SUMMER". Whether the code has expired or is used
// up is left to the caller.
const PromoCode* BackendContent::promoCode(const std::string& code) const {
    std::string key = upper(code);
    for (const auto& p : promoCodes)
        if (p.code == key) return &p;
    return nullptr;
}

// A quality outside the scale weighs 1, the smallest weight the catalogue allows, so the vector is
// never read out of bounds.
int BackendContent::qualityWeight(int quality) const {
    return quality >= 0 && quality < static_cast<int>(qualityWeights.size()) ? qualityWeights[quality] : 1;
}

bool BackendContent::isGame(const std::string& name) const {
    return std::find(games.begin(), games.end(), name) != games.end();
}

}  // namespace hb
