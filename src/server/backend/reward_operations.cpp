/*
 * Pays players for results, played minutes, adverts, videos, deals, promotion codes and referrals.
 * The methods share one pattern: parse the arguments, check them against the content tables, open
 * a WriteScope, write the record that limits or counts the payment, then grant and commit.
 * Refusals are thrown as ApiError, except for promotion codes, where some come back as message
 * keys. The commit stays last, so that record and payment belong to the same transaction.
 */
#include "server/backend/reward_operations.h"

namespace hb {

namespace {
using nlohmann::json;
// Ten tries at once, then one more every six seconds; a player who used up all ten has them back
// after a minute.
constexpr double kPromoBurst = 10;
constexpr double kPromoPerSecond = 1.0 / 6;
constexpr size_t kMaxCodeBytes = 64;
constexpr int64_t kHour = 3600;
constexpr const char* kReferralBadge = "referralBadge";
}  // namespace

RewardOperations::RewardOperations(BackendContext& context)
    : c_(context), promoAttempts_(kPromoBurst, kPromoPerSecond) {}

void RewardOperations::requireGame(const std::string& game) {
    if (!c_.content.isGame(game)) throw ApiError(BackendError::InvalidRequest, "unknown game mode");
}

// Reads, extends and rewrites a JSON array kept as text, for example "[1,2]" and 3 become
// "[1,2,3]". Absent or unreadable text starts a new list, since parsing runs with exceptions off.
// The callers hold a WriteScope around it, which keeps the read and the write together.
void RewardOperations::appendToList(int64_t user, const std::string& key, const json& value) {
    json list = json::parse(c_.db.readOnly(user, key).value_or("[]"), nullptr, false);
    if (!list.is_array()) list = json::array();
    list.push_back(value);
    c_.db.setReadOnly(user, key, list.dump());
}

json RewardOperations::finishGame(int64_t user, const json& args) {
    auto request = readArgs<wire::FinishGameArgs>(args);
    requireGame(request.game);
    bool won = request.status == "Won";
    if (!won && request.status != "Lose")
        throw ApiError(BackendError::InvalidRequest, "status is Won or Lose");
    const auto& pays = won ? c_.content.wonPays : c_.content.lostPays;
    WriteScope tx(c_.db);
    c_.countReward(user, "result", c_.content.results);
    for (const auto& [code, amount] : pays) c_.db.addBalance(user, code, amount);
    c_.db.addStatistic(user, c_.content.statPlayed, 1);
    if (won) c_.db.addStatistic(user, c_.content.statWon, 1);
    // The experience statistic grows by the same amount as the XP balance above, so the two must
    // be changed together.
    if (auto xp = pays.find("XP"); xp != pays.end())
        c_.db.addStatistic(user, c_.content.statExperience, xp->second);
    // A game without an activity key is paid and counted as usual but leaves the Activity object
    // alone. A key seen for the first time counts from 0 and is stored as 1.
    if (auto key = c_.content.activityKeys.find(request.game); key != c_.content.activityKeys.end()) {
        json activity = json::parse(c_.db.readOnly(user, "Activity").value_or("{}"), nullptr, false);
        if (!activity.is_object()) activity = json::object();
        activity[key->second] = activity.value(key->second, 0) + 1;
        c_.db.setReadOnly(user, "Activity", activity.dump());
    }
    tx.commit();
    return pays;
}

json RewardOperations::addPlayedTime(int64_t user, const json& args) {
    auto request = readArgs<wire::AddPlayedTimeArgs>(args);
    requireGame(request.game);
    // The key is built from client input, so requireGame() must come first; otherwise a caller
    // could create keys of any name.
    std::string key = request.game + "Time";
    WriteScope tx(c_.db);
    c_.countReward(user, "minute", c_.content.playedTime);
    int64_t minutes = 0;
    if (auto stored = c_.db.readOnly(user, key)) minutes = std::strtoll(stored->c_str(), nullptr, 10);
    c_.db.setReadOnly(user, key, std::to_string(minutes + 1));
    tx.commit();
    return minutes + 1;
}

json RewardOperations::watchAdd(int64_t user, const json& args) {
    readArgs<wire::WatchAddArgs>(args);  // the client's own idea of the special gift is not trusted
    WriteScope tx(c_.db);
    c_.countReward(user, "giftAdvert", c_.content.giftAdverts);
    // The upsert keeps one running count per player and returns the new value, 1 on the first
    // view. The count lives here so that the client has no say in when the special gift is due.
    auto& q = c_.db.query(
        "INSERT INTO reward_counters(user, kind, count) VALUES(?, 'giftAdvert', 1) "
        "ON CONFLICT(user, kind) DO UPDATE SET count = count + 1 RETURNING count");
    q.bind(1, user);
    q.executeStep();
    int64_t views = q.getColumn(0).getInt64();
    // Stepping past the last row finishes the statement; SQLite refuses to commit while a writing
    // statement is still in progress.
    while (q.executeStep()) {
    }
    // With specialGiftEvery at 5, views 5, 10 and 15 bring the special gift and the others the
    // normal one. The value is a divisor and must not be zero.
    const WeightedReward& reward =
        views % c_.content.specialGiftEvery == 0 ? c_.content.specialGift : c_.content.giftReward;
    c_.applyGrant(user, reward.grant);
    tx.commit();
    return reward.key;
}

json RewardOperations::finishVideo(int64_t user, const json& args) {
    readArgs<wire::FinishVideoArgs>(args);
    WriteScope tx(c_.db);
    // The limit looks back 3600 seconds from now instead of starting afresh at each full hour.
    if (c_.db.rewardCount(user, "video", c_.now() - kHour) >= c_.content.videosPerHour)
        throw ApiError(BackendError::LimitReached, "no more rewarded videos this hour");
    c_.db.recordReward(user, "video", c_.now());
    // The index drawn from the weights is used on videoRewards directly, so both lists must keep
    // the same order and length.
    std::vector<int> weights;
    for (const auto& r : c_.content.videoRewards) weights.push_back(r.weight);
    const WeightedReward& reward = c_.content.videoRewards[c_.pickWeighted(weights)];
    c_.applyGrant(user, reward.grant);
    tx.commit();
    return reward.key;
}

json RewardOperations::consumeDeal(int64_t user, const json& args) {
    auto request = readArgs<wire::ConsumeDealArgs>(args);
    // A negative id means the deal is named by rateId: id -1 with rateId 7 looks up deal 7.
    int id = request.id >= 0 ? request.id : request.rateId;
    const DealDefinition* deal = c_.content.deal(id);
    if (!deal) throw ApiError(BackendError::NotFound, "no such deal");
    WriteScope tx(c_.db);
    auto& q = c_.db.query("INSERT OR IGNORE INTO consumed_deals(user, deal) VALUES(?, ?)");
    q.bind(1, user);
    q.bind(2, id);
    // No changed row means the insert was ignored because the player already has this deal. The
    // throw comes before the list and the balance are touched.
    if (q.exec() == 0) throw ApiError(BackendError::AlreadyDone, "this deal was already paid");
    appendToList(user, "ConsumedDeals", id);
    int64_t balance = c_.db.addBalance(user, deal->currency, deal->award);
    tx.commit();
    return wire::CurrencyChange{deal->currency, deal->award, balance};
}

json RewardOperations::redeemPromoCode(int64_t user, const json& args) {
    auto request = readArgs<wire::RedeemPromoCodeArgs>(args);
    checkText(request.promoCode, kMaxCodeBytes, "promoCode");
    // The token is taken before the lookup, so wrong codes use up tries as well as right ones.
    if (!promoAttempts_.take(std::to_string(user), c_.clock.now()))
        throw ApiError(BackendError::TooManyRequests, "too many promotion codes tried");
    // Failures the player should read come back as a successful call whose result is the
    // translation key of the message.
    const PromoCode* code = c_.content.promoCode(request.promoCode);
    if (!code) return "PromoCodeNotFound";
    if (c_.now() > code->until) return "PromoCodeExpired";
    WriteScope tx(c_.db);
    // One query answers both questions: how often the code was used in all, and how often by this
    // player. For an unused code sum() is NULL, which reads as 0. The user is bound first because
    // its placeholder stands first.
    auto& used = c_.db.query("SELECT count(*), sum(user = ?) FROM promo_uses WHERE code = ?");
    used.bind(1, user);
    used.bind(2, code->code);
    used.executeStep();
    if (used.getColumn(1).getInt() > 0) return "PromoCodeUsed";
    // With 100 uses allowed, the 100th player sees a count of 99 and is paid; the next sees 100
    // and is refused.
    if (used.getColumn(0).getInt() >= code->uses) return "PromoCodeExhausted";
    auto& q = c_.db.query("INSERT INTO promo_uses(code, user, at) VALUES(?, ?, ?)");
    q.bind(1, code->code);
    q.bind(2, user);
    q.bind(3, c_.now());
    q.exec();
    c_.db.addBalance(user, code->currency, code->amount);
    tx.commit();
    return code->amount;
}

json RewardOperations::redeemReferral(int64_t user, const json& args) {
    auto request = readArgs<wire::RedeemReferralArgs>(args);
    checkText(request.referralCode, wire::kMaxTextBytes, "referralCode");
    auto referrer = c_.db.userByBackendId(request.referralCode);
    if (!referrer || referrer->deleted) throw ApiError(BackendError::NotFound, "no such referral code");
    if (referrer->id == user) throw ApiError(BackendError::NotAllowed, "one's own code");
    WriteScope tx(c_.db);
    // Two players naming each other would pay both sides forever with new accounts; refuse the loop.
    auto& loop = c_.db.query("SELECT 1 FROM referrals WHERE referred = ? AND referrer = ?");
    loop.bind(1, referrer->id);
    loop.bind(2, user);
    if (loop.executeStep()) throw ApiError(BackendError::NotAllowed, "that player was referred by this one");
    auto& q = c_.db.query("INSERT OR IGNORE INTO referrals(referred, referrer, at) VALUES(?, ?, ?)");
    q.bind(1, user);
    q.bind(2, referrer->id);
    q.bind(3, c_.now());
    // The insert decides whether the player may still redeem, so it has to precede the grants to
    // both sides.
    if (q.exec() == 0) throw ApiError(BackendError::AlreadyDone, "a referral code was already redeemed");
    json granted = json::array();
    // The caller gets back the badge and the items of the referred player's grant; what the
    // referrer receives is not part of the answer.
    granted.push_back(c_.db.grantItem(user, kReferralBadge, referrer->backendId, 0, "", c_.now()));
    for (auto& i : c_.applyGrant(user, c_.content.referredGrant)) granted.push_back(i);
    c_.applyGrant(referrer->id, c_.content.referrerGrant);
    appendToList(referrer->id, "Referrals", c_.requireUser(user).backendId);
    tx.commit();
    return granted;
}

}  // namespace hb
