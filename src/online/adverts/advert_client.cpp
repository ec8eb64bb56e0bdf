/*
 * Runs house adverts through a small state machine: a load is answered from the catalogue by a
 * task posted to the World, show() builds a panel, and tick() counts it down until close() or
 * destroy() takes it away. The client's showing_ pointer is shared by its adverts and lets one
 * panel be up at a time. Adverts keep a reference to their client, so the client must outlive
 * them. Panels and buttons hold adverts weakly, so whoever called create() decides how long an
 * advert lives.
 */
#include "online/adverts/advert_client.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "online/adverts/house_advert_panel.h"

namespace hb::online {

namespace {
constexpr int kAboveEverything = 10000;  // canvas order: over the menu, the match and popups
constexpr Vec2 kCardSize{1400, 760};
constexpr Vec2 kButtonSize{360, 96};
constexpr float kMargin = 48;
const Color kBackdrop{0.04f, 0.05f, 0.08f, 0.97f};
const Color kButton{0.13f, 0.15f, 0.22f, 0.92f};

// A centred white text; a non-empty key shows in the player's language.
Object& label(World& world, Object& parent, const std::string& name, const std::string& key, float size,
              bool bold = false) {
    Object& o = world.createObject(name, &parent);
    o.add<RectTransform>();
    auto& text = o.add<Text>();
    text.fontSize = size;
    text.bold = bold;
    text.align = HAlign::Center;
    text.color = {1, 1, 1, 1};
    if (!key.empty()) o.add<LocalizedText>().key = key;
    return o;
}
}  // namespace

Advert::Advert(AdvertClient& client, AdvertKind kind, std::string unit)
    : client_(client), kind_(kind), unit_(std::move(unit)) {}

Advert::~Advert() {
    // Another advert may be the one on show, so the pointer is cleared only when it is this one;
    // left alone, it would dangle.
    if (client_.showing_ == this) client_.showing_ = nullptr;
    if (Object* p = panel_.get()) client_.world().destroy(*p);
}

void Advert::load() {
    // A second call while loading is ignored, so one load gives one answer. An advert that is
    // already loaded goes back to Loading and answers again.
    if (state_ == State::Showing || state_ == State::Loading) return;
    state_ = State::Loading;
    std::weak_ptr<int> alive = alive_;
    client_.world().post([this, alive] {
        // The token must be tested first, since state_ can't be read once the advert is gone. A
        // destroy() during the wait leaves the state at Done, and the load then ends without an
        // event.
        if (alive.expired() || state_ != State::Loading) return;
        const HouseAdvert* content = client_.catalogue().find(unit_);
        // A unit listed under a different kind counts as unfilled: asking for a Rewarded advert
        // with an Interstitial's unit id raises failedToLoad.
        if (!content || content->kind != kind_) {
            state_ = State::Idle;
            failedToLoad.raise("no advert to fill unit " + unit_);
            return;
        }
        // Points into the client's own catalogue, which is handed out only as const, so the entry
        // stays in place while the client lives.
        content_ = content;
        state_ = State::Loaded;
        loaded.raise();
    });
}

void Advert::show() {
    // Neither refusal changes the state, so an advert turned away because another is showing stays
    // Loaded and can be shown later.
    if (state_ != State::Loaded) return failedToShow.raise("the advert is not loaded");
    if (client_.showing_) return failedToShow.raise("another advert is showing");
    state_ = State::Showing;
    remaining_ = content_->seconds;
    rewarded_ = false;
    // Set before opening is raised, so a handler that asks the client already finds this advert
    // showing.
    client_.showing_ = this;
    panel_ = &client_.buildPanel(*this, *content_);
    opening.raise();
}

void Advert::tick(float dt) {
    // Once the countdown has reached zero, further ticks stop here. With 5 seconds and ticks of
    // 0.5, the tenth tick reaches zero and raises the reward; the eleventh does nothing.
    if (state_ != State::Showing || remaining_ <= 0) return;
    remaining_ -= dt;
    if (remaining_ > 0) return;
    remaining_ = 0;
    // The reward comes from the countdown alone, not from closing, so a skip before zero earns
    // nothing. Interstitials never raise it, even if their entry has a reward.
    if (kind_ != AdvertKind::Interstitial && !rewarded_) {
        rewarded_ = true;
        auto keep = shared_from_this();  // a handler may drop its advert
        rewardEarned.raise(content_->reward);
    }
}

void Advert::close() {
    if (state_ != State::Showing) return;
    // A closed handler may release the last outside reference, so this one keeps the advert alive
    // until raise() returns.
    auto keep = shared_from_this();
    // Goes before the event, so that a handler can show another advert at once: showing_ is
    // already null.
    destroy();
    closed.raise();
}

void Advert::destroy() {
    if (state_ == State::Showing && client_.showing_ == this) client_.showing_ = nullptr;
    state_ = State::Done;
    if (Object* p = panel_.get()) client_.world().destroy(*p);
    panel_ = nullptr;
}

AdvertClient::AdvertClient(World& world, HouseAdvertCatalogue catalogue)
    : world_(world), catalogue_(std::move(catalogue)) {}

AdvertClient::~AdvertClient() = default;

void AdvertClient::initialize(std::function<void()> done) {
    // The posted task may run after the client is gone; the weak token tells it so before it
    // touches a member.
    std::weak_ptr<int> alive = alive_;
    world_.post([this, alive, done = std::move(done)] {
        if (alive.expired()) return;
        initialized_ = true;
        if (done) done();
    });
}

std::shared_ptr<Advert> AdvertClient::create(AdvertKind kind, const std::string& unit) {
    return std::make_shared<Advert>(*this, kind, unit);
}

// Nobody else holds the advert while it loads, so its own handlers do. That is a cycle, from
// advert to signal to handler and back, which the answer breaks by resetting both subscriptions.
// Without the captures the advert would die when this method returns and its load would never
// answer.
void AdvertClient::loadRewardedInterstitial(const std::string& unit, RewardedInterstitialDone done) {
    auto advert = create(AdvertKind::RewardedInterstitial, unit);
    // The two answers hold the advert until one of them runs; then both let go of it.
    auto subs = std::make_shared<std::pair<Subscription, Subscription>>();
    auto answer = [subs, done = std::move(done)](std::shared_ptr<Advert> a, const std::string& error) {
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy outlives this handler
        auto keep = subs;  // the subscriptions own this handler: finish before it goes
        keep->first.reset();
        keep->second.reset();
        if (done) done(std::move(a), error);
    };
    subs->first = advert->loaded.subscribe([advert, answer] { answer(advert, {}); });
    subs->second = advert->failedToLoad.subscribe([advert, answer](const std::string& error) {
        // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): holds the advert while it answers
        auto a = advert;
        answer(nullptr, error);
    });
    advert->load();
}

Object& AdvertClient::buildPanel(Advert& advert, const HouseAdvert& content) {
    Object& root = world_.createObject("House Advert");
    world_.keepAcrossScenes(root);
    root.add<RectTransform>().stretch();
    root.add<Canvas>().sortingOrder = kAboveEverything;
    auto& panel = root.add<HouseAdvertPanel>();
    // Needs an advert owned by a shared_ptr, as create() makes it; the panel's update does nothing
    // once this has expired.
    panel.advert = advert.weak_from_this();

    // A backdrop that takes every tap, so nothing behind the advert can be pressed.
    Object& backdrop = world_.createObject("Backdrop", &root);
    backdrop.add<RectTransform>().stretch();
    backdrop.add<UiImage>().color = kBackdrop;
    backdrop.add<Button>().pressedScale = 1;

    Object& card = world_.createObject("Card", &root);
    card.add<RectTransform>().place({0.5f, 0.5f}, {0, 0}, kCardSize);
    auto& art = card.add<UiImage>();
    art.color = content.colour;
    art.cornerRadius = 48;
    Object& title = label(world_, card, "Title", content.title, 180, true);
    // The width leaves a margin on both sides of the card: 1400 - 2 * 48 = 1304.
    title.get<RectTransform>()->place({0.5f, 0.42f}, {0, 0}, {kCardSize.x - 2 * kMargin, 240});
    Object& tagline = label(world_, card, "Tagline", content.tagline, 56);
    tagline.get<RectTransform>()->place({0.5f, 0.7f}, {0, 0}, {kCardSize.x - 2 * kMargin, 160});

    Object& tag = label(world_, root, "Tag", "ADVERT", 32, true);
    tag.get<RectTransform>()->place({0, 1}, {kMargin, -kMargin}, {240, 60}, {0, 1});

    Object& countdown = label(world_, root, "Countdown", "", 64, true);
    countdown.get<RectTransform>()->place({1, 1}, {-kMargin, -kMargin}, {140, 140}, {1, 1});
    panel.countdown = &countdown;

    std::weak_ptr<Advert> weak = advert.weak_from_this();
    auto button = [&](const std::string& name, const std::string& key) -> Object& {
        Object& b = world_.createObject(name, &root);
        // The same corner as the countdown. The two don't overlap in use, because the panel hides
        // the countdown when it shows the close button.
        b.add<RectTransform>().place({1, 1}, {-kMargin, -kMargin}, kButtonSize, {1, 1});
        auto& bg = b.add<UiImage>();
        bg.color = kButton;
        bg.cornerRadius = 24;
        // Close and skip both run close(); what tells them apart is whether the countdown, and so
        // the reward, has already happened.
        b.add<Button>().onClickFn = [weak] {
            if (auto a = weak.lock()) a->close();
        };
        Object& text = label(world_, b, "Label", key, 36, true);
        text.get<RectTransform>()->stretch();
        return b;
    };
    Object& close = button("Close", "CLOSE");
    close.setActive(false);
    panel.closeButton = &close;
    // An interstitial has no skip button, so its panel offers no way out before the countdown
    // ends. The skip button moves to the other end of the right edge, clear of the countdown.
    if (advert.kind() != AdvertKind::Interstitial) {
        Object& skip = button("Skip", "SKIP — NO REWARD");
        skip.get<RectTransform>()->place({1, 0}, {-kMargin, kMargin}, {520, kButtonSize.y}, {1, 0});
        panel.skipButton = &skip;
    }
    return root;
}

}  // namespace hb::online
