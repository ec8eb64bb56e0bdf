#include "playtest.h"

#include "data_overlay.h"

#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/audio/audio_device.h"
#include "engine/device/analytics.h"
#include "engine/device/date_text.h"
#include "engine/device/display.h"
#include "engine/device/localization.h"
#include "engine/device/permissions.h"
#include "engine/input/input_controls.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/image_file.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/outline.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/input_field.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/boot/game.h"
#include "game/foundation/save_manager.h"
#include "game/foundation/settings.h"
#include "game/match/game_settings.h"
#include "game/match/map/weapon_box.h"
#include "game/match/modes/hide_and_seek.h"
#include "game/match/modes/hunger_games.h"
#include "game/match/modes/prop_hunt.h"
#include "game/match/network/room_network.h"
#include "game/match/player/player_health.h"
#include "game/match/player/player_network_controller.h"
#include "game/match/player/player_weapons.h"
#include "game/match/player/seekers_player_state.h"
#include "game/match/room_multiplayer_menu.h"
#include "game/menu/main_interface.h"
#include "game/menu/screens/connection_screen.h"
#include "game/menu/screens/friends_screen.h"
#include "game/menu/screens/games_screen.h"
#include "game/menu/screens/login_screen.h"
#include "game/menu/screens/messages_screen.h"
#include "game/menu/screens/parent_control.h"
#include "game/menu/screens/referrals_screen.h"
#include "game/menu/screens/room_browser.h"
#include "game/menu/screens/shop_screen.h"
#include "game/player/camera_look.h"
#include "game/services/backend.h"
#include "game/services/friends.h"
#include "game/services/messenger.h"
#include "game/session/online_session.h"
#include "game/weapons/weapon_script.h"
#include "online/adverts/advert_client.h"
#include "online/chat/chat_client.h"
#include "online/rooms/room_client.h"
#include "server/backend/local_backend.h"

namespace hb::playtest {

namespace fs = std::filesystem;

namespace {
// A phone whose player refused what the game asked for.
class RefusedPermissions final : public Permissions {
  public:
    bool granted(Permission) const override { return false; }
    void request(Permission, std::function<void(bool)> answer) override {
        if (answer) answer(false);
    }
};

// A client's screen settings, which also draw its off-screen pictures with the tool's renderer when
// the script takes shots.
class ScriptDisplay final : public HeadlessDisplay {
  public:
    using Draw = std::function<std::shared_ptr<const Image>(World&, Camera&, int, int)>;
    ScriptDisplay(ScreenSize native, std::string language, Draw draw)
        : HeadlessDisplay(native, std::move(language)), draw_(std::move(draw)) {}
    std::shared_ptr<const Image> drawPicture(World& world, Camera& camera, int width, int height) override {
        return draw_ ? draw_(world, camera, width, height) : nullptr;
    }

  private:
    Draw draw_;
};

// The prop-hunt prop a copy wears, by its name, or "none".
std::string wornProp(PlayerNetworkController& copy) {
    Object* worn = copy.propHunt().currentProp.get();
    auto* prop = worn ? worn->get<Prop>() : nullptr;
    return prop ? prop->name : "none";
}

constexpr double kDefaultWithin = 5;  // seconds a `see` or `expect` waits by default
constexpr double kIntroSeconds = 40;  // the first run's intro, from start to the next scene
constexpr float kChestHeight =
    0.35f;  // above a player object's centre (its capsule's), where `approach` aims
// Each client's voice is a tone of its own, far enough from the others' to tell them apart in a mix.
constexpr float kFirstToneHz = 400, kToneStepHz = 150;
constexpr int kTalkTouchId = kFirstTouchId + 2;  // the thumb on the push-to-talk button
constexpr const char* kTalkButton = "Talk";

[[noreturn]] void fail(const std::string& what) {
    throw LineFailed{what};
}

Object* rootOf(Object* o) {
    while (o && o->parent()) o = o->parent();
    return o;
}

// From `eye` the first thing on the way to `aim` is the mark (or nothing, for a mark without a
// body), and no solid thing stands between them.
bool clearView(PhysicsWorld& physics, Vec3 eye, Vec3 aim, Object* me, Object* markRoot) {
    Vec3 toAim = aim - eye;
    float d = glm::length(toAim);
    if (d < 1e-3f) return true;
    Vec3 dir = toAim / d;
    for (const auto& hit : physics.raycastAll(eye, dir, d + 0.5f)) {
        Object* root = rootOf(hit.object);
        if (root == me) continue;
        if (root != markRoot) return false;
        break;
    }
    // Seen from the mark, so that an eye inside a wall does not pass.
    for (const auto& hit : physics.raycastAll(aim, -dir, d, kDefaultRaycastLayers, QueryTriggers::Ignore)) {
        Object* root = rootOf(hit.object);
        if (root != me && root != markRoot) return false;
    }
    return true;
}

// Solid ground within a step under a player's body standing at `spot` (its centre).
bool groundBelow(PhysicsWorld& physics, Vec3 spot, Object* me, Object* markRoot) {
    constexpr float kReach = 1.6f;  // the body's half height and a little more
    for (const auto& hit :
         physics.raycastAll(spot, Vec3(0, -1, 0), kReach, kDefaultRaycastLayers, QueryTriggers::Ignore)) {
        Object* root = rootOf(hit.object);
        if (root != me && root != markRoot) return true;
    }
    return false;
}

bool isCurrency(const std::string& key) {
    return key == "SC" || key == "GC" || key == "XP";
}

std::string languageCode(const std::string& language) {
    return language == "tr" ? "tr" : language;
}

bool compare(const std::string& found, const std::string& op, const std::string& want) {
    char* end = nullptr;
    double a = std::strtod(found.c_str(), &end);
    bool numeric = end && *end == 0 && !found.empty();
    double b = std::strtod(want.c_str(), &end);
    numeric = numeric && end && *end == 0 && !want.empty();
    if (op == "=") return numeric ? a == b : found == want;
    if (op == "!=") return numeric ? a != b : found != want;
    if (op == "~") return numeric && std::abs(a - b) <= 1;  // within one, as a shown time may be
    if (op == "<") return numeric && a < b;
    if (op == ">") return numeric && a > b;
    fail("the comparison is one of = != < > ~, not '" + op + "'");
}

// "02:05" as the timer shows it, in seconds; "-" when it shows nothing.
std::string shownSeconds(const std::string& text) {
    int minutes = 0, seconds = 0;
    if (std::sscanf(text.c_str(), "%d:%d", &minutes, &seconds) != 2) return "-";
    return std::to_string(minutes * 60 + seconds);
}

std::string hexColour(Color c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return fmt::format("#{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b));
}

// The stored choice of the inventory for one slot of the character.
const std::map<std::string, int> kWardrobeSlots = {
    {"hat", 0}, {"skin", 1}, {"body", 2}, {"pants", 3}, {"shoes", 4}};

}  // namespace

Runner::Runner(Options options) : options_(std::move(options)), names_(options_.seed) {
    scratch_ = (fs::temp_directory_path() / ("hubbub-playtest-" + std::to_string(::getpid()))).string();
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
    data_ = prepareData();
    server_ =
        std::make_unique<LocalServer>(clock_, data_, (fs::path(scratch_) / "server").string(), options_.seed);
    server_->setConditions(options_.lagMs, options_.lossPercent);
}

Runner::~Runner() {
    players_.clear();
    server_.reset();
    renderer_.reset();
    window_.reset();
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
}

Runner::Player& Runner::player(const std::string& name) {
    auto [it, added] = players_.try_emplace(name);
    if (added) {
        it->second.name = name;
        it->second.profile = (fs::path(scratch_) / name).string();
        it->second.microphone->toneHz = kFirstToneHz + kToneStepHz * static_cast<float>(order_.size());
        order_.push_back(name);
    }
    return it->second;
}

Client* Runner::client(const std::string& name) {
    auto it = players_.find(name);
    return it == players_.end() ? nullptr : it->second.client.get();
}

Client& Runner::running(const std::string& name) {
    auto it = players_.find(name);
    if (it == players_.end() || !it->second.client) fail(name + " has not started");
    return *it->second.client;
}

void Runner::startClient(Player& p) {
    ClientOptions o;
    o.name = p.name;
    o.dataRoot = data_;
    o.profileDir = p.profile;
    // Each client gets its own stream, the same in every run with this seed.
    o.seed = options_.seed * 1000003u + static_cast<uint64_t>(order_.size()) * 7919u +
             std::hash<std::string>{}(p.name) % 1000u;
    o.sound = false;
    o.keyring = false;
    o.predictableBytes = true;
    o.desktop = false;  // a touch screen
    ScriptDisplay::Draw draw;
    if (drawsPictures_)
        draw = [this](World& world, Camera& camera, int width, int height) {
            ensureWindow();
            return std::make_shared<const Image>(
                renderer_->renderToImage(world, camera, {width, height}, true));
        };
    std::unique_ptr<Display> display;
    if (options_.makeDisplay) display = options_.makeDisplay(p.name);
    if (!display)
        display = std::make_unique<ScriptDisplay>(ScreenSize{options_.width, options_.height},
                                                  languageCode(options_.language), std::move(draw));
    auto link = server_->link(p.name);
    // A loopback sound card whose mix the tool reads, and a microphone that hears what the script says.
    SessionOptions session;
    session.openMicrophone = [feed = p.microphone, &clock = clock_] {
        return std::make_unique<ScriptMicrophone>(clock, feed);
    };
    p.ears = Ears{};
    p.talkUntil = -1;
    p.client = std::make_unique<Client>(
        o, clock_, std::move(display), std::make_unique<MemoryClipboard>(), [&link, &session](Client& c) {
            AudioDevice::install(c.world(), AudioDevice::openLoopback(c.world().log()));
            installGame(c);
            installOnline(c, std::move(link), std::move(session));
        });
    p.client->world().log().setQuiet(true);
    p.client->interface().input().setScreenSize(
        {static_cast<float>(options_.width), static_cast<float>(options_.height)});
    startGame(*p.client);
}

void Runner::checkErrors() {
    for (auto& [name, p] : players_) {
        if (!p.client) continue;
        const auto& errors = p.client->world().errors();
        if (!errors.empty()) throw GameFault{{name + ": " + errors.front()}};
    }
}

bool Runner::passUntil(double seconds, const std::function<bool()>& done) {
    double end = clock_.now() + seconds;
    while (true) {
        if (done && done()) return true;
        if (clock_.now() >= end - 1e-9) return false;
        clock_.advance(kFrameSeconds);
        server_->step();
        for (const auto& name : order_) {
            Player& p = players_[name];
            if (p.client && p.talkUntil >= 0 && clock_.now() >= p.talkUntil - 1e-9) stopSpeaking(p);
            // A paused application gets no frames, as on a phone in the background.
            if (!p.client || p.client->world().paused()) continue;
            if (options_.beforeFrame) options_.beforeFrame(name, *p.client);
            p.client->frame(kFrameSeconds);
            if (options_.afterFrame) options_.afterFrame(name, *p.client);
            // The sound card plays what this frame mixed.
            if (auto* device = p.client->world().services().find<AudioDevice>())
                p.ears.listen(*device, clock_.now());
        }
        checkErrors();
        if (options_.afterStep) options_.afterStep();
    }
}

void Runner::pass(double seconds) {
    passUntil(seconds, nullptr);
}

double Runner::number(const Command& c, size_t index, double fallback) const {
    if (index >= c.args.size()) return fallback;
    char* end = nullptr;
    double v = std::strtod(c.args[index].c_str(), &end);
    if (!end || *end) fail("expected a number, found '" + c.args[index] + "'");
    return v;
}

std::vector<std::string> Runner::visibleTexts(const std::string& name) {
    auto it = players_.find(name);
    if (it == players_.end() || !it->second.client) return {};
    // Already as shown: markup read, escaped markup as its characters.
    return it->second.client->interface().visibleTexts();
}

TapTarget Runner::locateInRow(InterfaceSystem& ui, const std::string& target, const std::string& row) {
    // The row of a control: its nearest ancestor that shows the text. Of the controls that fit the
    // target, the one whose row is the smallest (the deepest) is that text's own.
    auto shows = [&](const Object& o) {
        for (Text* t : o.getAllInChildren<Text>())
            if (t->object().activeInHierarchy() && stripMarkup(t->text).find(row) != std::string::npos)
                return true;
        return false;
    };
    const TapTarget* best = nullptr;
    int bestDepth = -1;
    std::vector<TapTarget> targets = ui.tapTargets();
    for (const TapTarget& t : targets) {
        if (!t.object || !t.object->activeInHierarchy()) continue;
        if (t.operation != target && t.name != target &&
            (t.text.empty() || stripMarkup(t.text).find(target) == std::string::npos))
            continue;
        for (const Object* o = t.object.get(); o; o = o->parent()) {
            if (!shows(*o)) continue;
            int depth = 0;
            for (const Object* up = o; up->parent(); up = up->parent()) ++depth;
            if (depth > bestDepth) best = &t, bestDepth = depth;
            break;
        }
    }
    if (!best) fail("no shown control '" + target + "' is in a row that shows \"" + row + "\"");
    if (!best->enabled) fail("'" + target + "' of \"" + row + "\" is disabled");
    if (best->covered) fail("'" + target + "' of \"" + row + "\" is covered");
    return *best;
}

void Runner::tap(Client& client, const std::string& target, const std::string& row) {
    closeInterstitial(client);
    InterfaceSystem& ui = client.interface();
    ui.refresh();
    TapTarget t;
    std::string why;
    if (!row.empty())
        t = locateInRow(ui, target, row);
    else if (!ui.locate(target, t, why))
        fail(why);
    Input& input = ui.input();
    int id = kFirstTouchId + 1;
    client.handle(PointerEvent{id, PointerPhase::Down, t.centre, true});
    pass(kFrameSeconds * 2);
    client.handle(PointerEvent{id, PointerPhase::Up, t.centre, true});
    pass(kFrameSeconds * 2);
    (void)input;
    closeInterstitial(client);
}

bool Runner::tappable(Client& client, const std::string& target) {
    InterfaceSystem& ui = client.interface();
    ui.refresh();
    TapTarget t;
    std::string why;
    return ui.locate(target, t, why);
}

void Runner::drag(Client& client, const std::string& target, Vec2 by) {
    InterfaceSystem& ui = client.interface();
    ui.refresh();
    TapTarget t;
    std::string why;
    if (!ui.locate(target, t, why)) fail(why);
    int id = kFirstTouchId + 1;
    constexpr int kSteps = 15;
    client.handle(PointerEvent{id, PointerPhase::Down, t.centre, true});
    pass(kFrameSeconds);
    for (int i = 1; i <= kSteps; ++i) {
        client.handle(PointerEvent{id, PointerPhase::Move, t.centre + by * (float(i) / kSteps), true});
        pass(kFrameSeconds * 2);
    }
    client.handle(PointerEvent{id, PointerPhase::Up, t.centre + by, true});
    pass(kFrameSeconds * 2);
}

void Runner::speak(Player& p, double seconds) {
    if (p.talkUntil >= 0) stopSpeaking(p);
    InterfaceSystem& ui = p.client->interface();
    ui.refresh();
    TapTarget t;
    std::string why;
    if (!ui.locate(kTalkButton, t, why)) fail(why);
    p.client->handle(PointerEvent{kTalkTouchId, PointerPhase::Down, t.centre, true});
    p.talkAt = t.centre;
    p.talkUntil = clock_.now() + seconds;
    p.microphone->sounding = true;
    pass(kFrameSeconds);
}

void Runner::stopSpeaking(Player& p) {
    p.microphone->sounding = false;
    p.talkUntil = -1;
    if (p.client) p.client->handle(PointerEvent{kTalkTouchId, PointerPhase::Up, p.talkAt, true});
}

void Runner::press(Client& client, const std::string& key) {
    static const std::map<std::string, Key> named = {
        {"Enter", Key::Enter}, {"Escape", Key::Escape}, {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},     {"Space", Key::Space},   {"Up", Key::Up},
        {"Down", Key::Down},   {"Left", Key::Left},     {"Right", Key::Right}};
    Key k = Key::Unknown;
    if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])))
        k = static_cast<Key>(static_cast<int>(Key::A) +
                             (std::toupper(static_cast<unsigned char>(key[0])) - 'A'));
    else if (auto it = named.find(key); it != named.end())
        k = it->second;
    if (k == Key::Unknown)
        fail("the key '" + key + "' is not a letter, Enter, Escape, Backspace, Tab, Space or an arrow");
    client.handle(KeyEvent{k, true});
    // A letter types itself too, as a keyboard does.
    if (key.size() == 1) client.handle(TextEvent{std::string(1, static_cast<char>(std::tolower(key[0])))});
    pass(kFrameSeconds);
    client.handle(KeyEvent{k, false});
    pass(kFrameSeconds);
}

void Runner::write(Client& client, const std::string& text) {
    client.handle(TextEvent{text});
    pass(kFrameSeconds * 2);
}

void Runner::ensureWindow() {
    if (!window_) {
        WindowOptions wo;
        wo.width = options_.width;
        wo.height = options_.height;
        wo.hidden = true;
        wo.resizable = false;
        window_ = std::make_unique<Window>(wo);
        renderer_ = std::make_unique<Renderer>(*window_);
    }
    window_->makeCurrent();
}

void Runner::shot(Client& client, const std::string& file) {
    ensureWindow();
    // A frame's drawing as it is, the immediate-mode interface's included (laying the interface out
    // again, as `see` does, leaves that out).
    pass(kFrameSeconds);
    window_->makeCurrent();
    InterfaceSystem& ui = client.interface();
    renderer_->setQualityLevel(client.world().service<Display>().qualityLevel());
    renderer_->render(client.world(), &ui.drawList());
    Image picture = renderer_->captureScreenshot();
    fs::create_directories(options_.shotsDir);
    std::string path = (fs::path(options_.shotsDir) / (file + ".png")).string();
    if (!savePng(picture, path)) fail("cannot write " + path);
}

std::string Runner::prepareData() {
    if (options_.extraData.empty()) return options_.dataRoot;
    return overlayData(options_.dataRoot, options_.extraData, (fs::path(scratch_) / "data").string());
}

void Runner::login(Player& p) {
    if (!p.client) {
        startClient(p);
        pass(kFrameSeconds);
    }
    World& world = p.client->world();
    // The first run sits through the intro; the tutorial offers its way out on every start.
    auto scene = [&] { return world.activeScene().name(); };
    if (!passUntil(kIntroSeconds, [&] { return scene() == "Tutorial" || scene() == "Launcher"; }))
        fail("the game did not reach the tutorial or the menu; the scene is " + scene());
    if (scene() == "Tutorial") {
        pass(kFrameSeconds * 2);
        tap(*p.client, "ExitTutorial");
    }
    if (!passUntil(patience_ * kDefaultWithin,
                   [&] { return scene() == "Launcher" && MainInterface::instance(world); }))
        fail("the menu did not open; the scene is " + scene());
    MainInterface& menu = *MainInterface::instance(world);
    Settings& settings = world.service<Settings>();
    // A remembered account logs in by itself; otherwise the login screens open on the registration,
    // once the connection panel has gone.
    bool ready = passUntil(patience_ * kDefaultWithin * 3, [&] {
        return settings.logged || (menu.login().visible() && !menu.connection().connectionShown());
    });
    if (!ready) fail("the login screens did not open" + menuProblem(menu));
    if (!settings.logged) {
        const std::string password = "pass-" + p.name + "-word";
        if (registered_.contains(p.name)) {
            tap(*p.client, "OpenLoginPanel");
            typeInto(*p.client, "loginName", p.name);
            typeInto(*p.client, "loginPassword", password);
            tap(*p.client, "Login");
        } else {
            typeInto(*p.client, "registerName", p.name);
            typeInto(*p.client, "registerEmail", p.name + "@example.org");
            typeInto(*p.client, "registerPassword", password);
            tap(*p.client, "Register");
        }
        if (!passUntil(patience_ * kDefaultWithin * 2,
                       [&] { return settings.logged || !menu.login().waiting(); }) ||
            !settings.logged)
            fail("the login failed" + menuProblem(menu));
    }
    registered_.insert(p.name);
    auto& session = world.service<OnlineSession>();
    bool online = passUntil(patience_ * kDefaultWithin * 2, [&] {
        auto* rooms = session.rooms();
        return session.state() == SessionState::Online && rooms && rooms->connected() &&
               !menu.connection().loadingShown();
    });
    if (!online)
        fail("logged in, but the games page is not ready (" + std::string(sessionStateName(session.state())) +
             (session.problem().empty() ? "" : ": " + session.problem()) + ")" + menuProblem(menu));
    // The first login asks about the parental lock; the answer is no.
    if (passUntil(kFrameSeconds * 2, [&] { return menu.parentControl().questionShown(); }))
        tap(*p.client, "SetParentControlAnswer(false)");
    answerAdvertQuestion(*p.client, menu);
}

// The shop: the advert consent question comes after each login until it is answered yes, and an
// interstitial advert comes with the server list. A player answers no and closes the advert.
void Runner::answerAdvertQuestion(Client& client, MainInterface& menu) {
    if (passUntil(kFrameSeconds * 4, [&] { return menu.shop().consentAsked(); }))
        tap(client, "SetContest(false)");
}

void Runner::closeInterstitial(Client& client) {
    // The interstitial is the advert network's, not the game's: the tool closes it at once, so that
    // a touch meant for the menu reaches it and entering a room takes as long with it as without.
    auto* adverts = client.world().services().find<online::AdvertClient>();
    if (!adverts || !adverts->showing() || adverts->showing()->kind() != online::AdvertKind::Interstitial)
        return;
    adverts->showing()->close();
    pass(kFrameSeconds * 2);  // its panel goes at the end of the frame
}

std::string Runner::menuProblem(MainInterface& menu) {
    std::string shown;
    if (menu.login().errorInfo && menu.login().errorInfo->object().activeInHierarchy())
        shown = stripMarkup(menu.login().errorInfo->text);
    return shown.empty() ? std::string() : "; the menu says \"" + shown + "\"";
}

void Runner::typeInto(Client& client, const std::string& target, const std::string& text) {
    tap(client, target);
    auto* field =
        client.interface().focus() ? dynamic_cast<InputField*>(client.interface().focus()) : nullptr;
    if (!field) fail("'" + target + "' is not a text field");
    field->setText({});
    field->insert(text);
    client.interface().setFocus(nullptr);
    pass(kFrameSeconds * 2);
}

std::string Runner::defaultMap(const std::string& mode) {
    // The first scene (those of the build list first) that holds a match controller with a record of the
    // mode.
    SceneLibrary library(data_);
    std::vector<std::string> scenes = library.sceneNames();
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(fs::path(data_) / "scenes"))
        if (entry.path().extension() == ".yaml" && entry.path().stem() != "list")
            others.push_back(entry.path().stem().string());
    std::sort(others.begin(), others.end());
    scenes.insert(scenes.end(), others.begin(), others.end());
    for (const auto& scene : scenes) {
        std::ifstream in(fs::path(data_) / "scenes" / (scene + ".yaml"));
        std::stringstream text;
        text << in.rdbuf();
        std::string t = text.str();
        if (t.find("RoomMultiplayerMenu") != std::string::npos &&
            t.find("gameType: " + mode) != std::string::npos)
            return scene;
    }
    fail("no map of the build plays " + mode + "; name one");
}

int Runner::modeIndex(MainInterface& menu, const std::string& mode) {
    for (size_t i = 0; i < menu.gameModes.size(); ++i)
        if (menu.gameModes[i].tag == mode) return static_cast<int>(i);
    fail("the games page has no mode " + mode);
}

void Runner::openGamePanel(Player& p, MainInterface& menu, const std::string& mode) {
    int index = modeIndex(menu, mode);
    // Back from a match the menu opens on the last mode's panel: a player stays there for that mode
    // and goes back to the tiles for another.
    if (menu.games().gamePanelShown()) {
        if (menu.currentGameMode == index) {
            tap(*p.client, "OpenServerList");
            return;
        }
        tap(*p.client, "OpenGamesListPanel");
    }
    // From another page of the menu, by the left bar's games button.
    std::string tile = "LoadGamePanel(" + std::to_string(index) + ")";
    if (!tappable(*p.client, tile) && tappable(*p.client, "FirstPanel")) tap(*p.client, "FirstPanel");
    tap(*p.client, tile);
}

void Runner::enterRoom(Player& p, const std::vector<std::string>& args, bool host) {
    if (!p.client) fail(p.name + " has not started");
    World& world = p.client->world();
    auto* menu = MainInterface::instance(world);
    if (!menu) fail(p.name + " is not in the menu; the scene is " + world.activeScene().name());
    // The menu's cover after a login or a match goes first, as a player waits for it.
    passUntil(MainInterface::kCoverSeconds + 1,
              [&] { return !(menu->mainUI.loadingMenu && menu->mainUI.loadingMenu->activeInHierarchy()); });
    if (menu->shop().consentAsked()) tap(*p.client, "SetContest(false)");
    auto& session = world.service<OnlineSession>();
    online::RoomClient* rooms = session.rooms();
    if (!rooms || !passUntil(patience_ * kDefaultWithin,
                             [&] { return rooms->connection() == online::RoomConnection::InLobby; }))
        fail(p.name + " is not in the room service's lobby; log in first");
    std::string map;
    if (host) {
        const std::string& mode = args[0];
        bool easy = false;
        for (size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "Easy")
                easy = true;
            else
                map = args[i];
        }
        if (map.empty()) map = defaultMap(mode);
        openGamePanel(p, *menu, mode);
        tap(*p.client, "OpenCreateServerPanel");
        // The map's row is named after the map.
        tap(*p.client, map);
        if (easy) tap(*p.client, "SetSubMode(0)");
        tap(*p.client, "CreateRoom");
    } else {
        auto other = players_.find(aliases_.contains(args[0]) ? aliases_[args[0]] : args[0]);
        online::RoomClient* theirs = nullptr;
        if (other != players_.end() && other->second.client)
            theirs = other->second.client->world().service<OnlineSession>().rooms();
        if (!theirs || !theirs->inRoom()) fail(args[0] + " is in no room");
        // The word of a join that failed before is put away first, as a player would.
        if (tappable(*p.client, "CloseErrorPanel")) tap(*p.client, "CloseErrorPanel");
        const std::string roomName = theirs->roomName();
        std::string mode = room::getText(theirs->roomProperties(), "GameMode");
        map = room::getText(theirs->roomProperties(), "MapName");
        openGamePanel(p, *menu, mode);
        // The list shows the lobby's last word; a player refreshes until the room is there.
        bool listed = false;
        for (int attempt = 0; attempt < 5 && !listed; ++attempt) {
            listed = passUntil(patience_, [&] { return menu->roomBrowser().listed(roomName) != nullptr; });
            if (!listed) tap(*p.client, "UpdateServerListButton");
        }
        if (!listed) fail("the room browser does not list " + roomName);
        // The room's row is named after the room.
        tap(*p.client, roomName);
        tap(*p.client, "ConnectToServer");
    }
    bool loaded = passUntil(patience_ * kDefaultWithin + 3, [&] {
        return world.activeScene().name() == map && RoomMultiplayerMenu::instance(world);
    });
    if (!loaded) {
        std::string why;
        // The menu is gone once a map began to load.
        if (auto* still = MainInterface::instance(world)) {
            auto& browser = still->roomBrowser();
            if (browser.errorPanel && browser.errorPanel->activeInHierarchy() && browser.errorSubInfo)
                why = ": the menu says \"" + stripMarkup(browser.errorSubInfo->text) + "\"";
        }
        fail(std::string(host ? "creating" : "joining") + " the room did not load " + map +
             "; the scene is " + world.activeScene().name() + why);
    }
}

void Runner::leave(Player& p) {
    World& world = p.client->world();
    if (!RoomMultiplayerMenu::instance(world)) fail(p.name + " is in no match");
    // Through the in-match menu, as a player leaves, once the match shows its controls (the board
    // at the end of a round covers them for the mode's time after the round, up to 20 s), or at once
    // when the menu is open already. Asked whether to join a round under way, the player watches.
    passUntil(patience_ * kDefaultWithin * 5, [&] {
        return tappable(*p.client, "ActiveMenu(true)") || tappable(*p.client, "LoadMainMenu") ||
               tappable(*p.client, "JoinSpectatorByButton");
    });
    if (tappable(*p.client, "JoinSpectatorByButton")) tap(*p.client, "JoinSpectatorByButton");
    if (!tappable(*p.client, "LoadMainMenu")) tap(*p.client, "ActiveMenu(true)");
    tap(*p.client, "LoadMainMenu");
    // Back on the games page once the menu's short cover has gone.
    bool back = passUntil(patience_ * kDefaultWithin, [&] {
        auto* menu = MainInterface::instance(world);
        return world.activeScene().name() == "Launcher" && menu && menu->games().gamePanelShown() &&
               !(menu->mainUI.loadingMenu && menu->mainUI.loadingMenu->activeInHierarchy());
    });
    if (!back)
        fail("leaving did not reach the menu's games page; the scene is " + world.activeScene().name());
}

void Runner::approach(Player& p, const std::string& what, double distance, const std::string& part,
                      double offsetDegrees) {
    World& world = p.client->world();
    auto* menu = RoomMultiplayerMenu::instance(world);
    if (!menu || !menu->Player) fail(p.name + " has no player in a match");
    Object& body = *menu->Player;
    Vec3 from = body.transform().position();
    // The aim: another client's chest, or the nearest active object of that tag or name.
    std::optional<Vec3> aim;
    Object* mark = nullptr;
    PlayerNetworkController* target = nullptr;  // when the mark is another client's player
    std::string who = aliases_.contains(what) ? aliases_[what] : what;
    if (auto other = players_.find(who); other != players_.end() && other->second.client) {
        auto* theirs = other->second.client->world().service<OnlineSession>().rooms();
        int actor = theirs ? theirs->localActor() : 0;
        // Their player may be on its way over the network.
        passUntil(kDefaultWithin, [&] {
            for (auto* c : world.findComponents<PlayerNetworkController>())
                if (c->owner() == actor) target = c;
            return target != nullptr;
        });
        if (!target) fail(p.name + " sees no player of " + who);
        mark = &target->object();
        // The middle of the chest's or the head's hit box as this client has it.
        Object* bone = mark->find(part == "head" ? "Model/Hips/Torso/Head" : "Model/Hips/Torso");
        auto* box = bone ? bone->get<BoxCollider>() : nullptr;
        if (box)
            aim = bone->transform().transformPoint(box->center);
        else if (part == "head")
            fail(who + "'s player has no head box");
        else
            aim = mark->transform().position() + Vec3(0, kChestHeight, 0);
        from = body.transform().position();
    } else {
        std::vector<Object*> found = world.findAllWithTag(what);
        world.forEachActiveComponent([&](Component& c) {
            Object& o = c.object();
            if (o.name() == what && std::find(found.begin(), found.end(), &o) == found.end())
                found.push_back(&o);
        });
        float best = 0;
        for (Object* o : found) {
            if (!o->activeInHierarchy() || o == &body) continue;
            float d = glm::length(o->transform().position() - from);
            if (!aim || d < best) aim = o->transform().position(), best = d, mark = o;
        }
        if (!aim) fail("no active object is tagged or named '" + what + "'");
    }
    // Stand on the aim's level, `distance` away along the line from it to where the player is; when a
    // wall or another player is in the way there, go round the mark until the view is clear.
    Vec3 away = from - *aim;
    away.y = 0;
    if (glm::length(away) < 1e-3f) away = Vec3(0, 0, -1);
    away = glm::normalize(away);
    auto* look = body.getInChildren<CameraLook>(true);
    Vec3 eyeAbove = (look ? look->transform().position() : from) - from;
    auto standAt = [&](int step, float level) {
        // 0, +30, -30, +60, ... degrees round the mark from the first line.
        // NOLINTNEXTLINE(bugprone-integer-division): steps pair up, one each side
        float turn = glm::radians(30.0f * static_cast<float>((step + 1) / 2) * (step % 2 ? 1.0f : -1.0f));
        Vec3 side = glm::angleAxis(turn, Vec3(0, 1, 0)) * away;
        return Vec3(aim->x, level, aim->z) + side * static_cast<float>(distance);
    };
    Vec3 stand = standAt(0, from.y);
    if (auto* physics = world.services().find<PhysicsWorld>()) {
        Object* markRoot = rootOf(mark);
        // Another player is met on his own level, on firm ground; anything else from where one stands.
        std::vector<std::pair<float, bool>> levels;  // level, needs ground below
        if (target) levels.emplace_back(mark->transform().position().y, true);
        // A thing on another floor (a crate up a hill) is met on firm ground on its own level.
        constexpr float kBodyAboveGround = 1.0f;
        if (!target && std::abs(aim->y + kBodyAboveGround - from.y) > 0.5f)
            levels.emplace_back(aim->y + kBodyAboveGround, true);
        levels.emplace_back(from.y, false);
        bool found = false;
        for (auto [level, grounded] : levels) {
            for (int step = 0; step < 12 && !found; ++step) {
                Vec3 spot = standAt(step, level);
                if (grounded && !groundBelow(*physics, spot, &body, markRoot)) continue;
                if (clearView(*physics, spot + eyeAbove, *aim, &body, markRoot)) stand = spot, found = true;
            }
            if (found) break;
        }
    }
    body.transform().setPosition(stand);
    body.transform().snapshot();
    if (look) {
        Vec3 eye = look->transform().position();
        Vec3 sight = glm::normalize(*aim - eye);
        // An aim beside the mark: turned that many degrees about the vertical.
        if (offsetDegrees != 0)
            sight = glm::angleAxis(glm::radians(static_cast<float>(-offsetDegrees)), Vec3(0, 1, 0)) * sight;
        look->SetRotationValues(lookRotation(sight));
    } else {
        Vec3 flat = *aim - stand;
        flat.y = 0;
        if (glm::length(flat) > 1e-3f) body.transform().setRotation(lookRotation(glm::normalize(flat)));
    }
    pass(kFrameSeconds * 2);
}

void Runner::alias(const std::string& name, const std::string& kind, const std::string& value) {
    if (kind != "team" && kind != "role") fail("usage: alias ALIAS team N | alias ALIAS role ROLE");
    std::set<std::string> taken;
    for (const auto& [a, client] : aliases_) taken.insert(client);
    for (const auto& who : order_) {
        Player& p = players_[who];
        if (!p.client || taken.contains(who)) continue;
        auto* rooms = p.client->world().service<OnlineSession>().rooms();
        auto* menu = RoomMultiplayerMenu::instance(p.client->world());
        if (!rooms || !rooms->inRoom() || !menu) continue;
        const auto& props = rooms->playerProperties(rooms->localActor());
        if (room::getBool(props, "isDead", false)) continue;
        bool fits = kind == "team" ? std::to_string(menu->playerTeamId) == value
                                   : room::getText(props, "Role") == value;
        if (!fits) continue;
        aliases_[name] = who;
        return;
    }
    std::string seen;
    for (const auto& who : order_) {
        Player& p = players_[who];
        auto* menu = p.client ? RoomMultiplayerMenu::instance(p.client->world()) : nullptr;
        seen += " " + who + (taken.contains(who) ? "(has an alias)" : "") + ":" +
                (menu ? std::to_string(menu->playerTeamId) : "-");
    }
    fail("no living client without an alias is in " + kind + " " + value + ";" + seen);
}

std::string Runner::withAliases(const std::string& text) const {
    std::string out = text;
    for (const auto& [alias, client] : aliases_) {
        const std::string mark = "{" + alias + "}";
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + client.size()))
            out.replace(at, mark.size(), client);
    }
    return out;
}

std::string Runner::readKey(Player& p, const std::string& key) {
    World& world = p.client->world();
    if (key == "scene") return world.activeScene().name();
    auto* rooms = world.service<OnlineSession>().rooms();
    if (key == "players") return std::to_string(rooms && rooms->inRoom() ? rooms->players().size() : 0);
    if (key == "master") return rooms && rooms->isMaster() ? "true" : "false";
    auto* menu = RoomMultiplayerMenu::instance(world);
    if (key == "state") {
        if (!menu) return "None";
        return std::string(EnumNames<RoundState>::names[static_cast<size_t>(menu->roundState)]);
    }
    if (key == "team") return menu ? std::to_string(menu->playerTeamId) : "-";
    if (key == "timer") {
        if (!menu || !menu->timer || !menu->timer->object().activeInHierarchy()) return "-";
        return shownSeconds(menu->timer->text);
    }
    // A toggle of the menu by its object's name: "on" or "off".
    if (key.starts_with("checked.")) {
        for (Toggle* t : world.findComponents<Toggle>())
            if (t->object().name() == key.substr(8)) return t->isOn ? "on" : "off";
        return "-";
    }
    if (key == "items") {
        // The owned catalogue items as the menu last decoded them.
        auto* backend = world.services().find<Backend>();
        return backend ? std::to_string(backend->serializedInventory.size()) : "0";
    }
    // Events the analytics client took this run (start-up and completed purchases).
    if (key == "analytics") {
        auto* analytics = world.services().find<AnalyticsClient>();
        return analytics ? std::to_string(analytics->sent()) : "0";
    }
    // Where a control of the interface stands, by its path: its anchored position's x or y.
    if (key.starts_with("anchoredX.") || key.starts_with("anchoredY.")) {
        Object* o = world.find(key.substr(10));
        auto* rt = o ? o->get<RectTransform>() : nullptr;
        if (!rt) return "-";
        return std::to_string(key[8] == 'X' ? rt->anchoredPosition.x : rt->anchoredPosition.y);
    }
    // The text an object of the interface shows, by its path ("text.Interface/Main/.../Value").
    if (key.starts_with("text.")) {
        Object* o = world.find(key.substr(5));
        auto* text = o ? o->get<Text>() : nullptr;
        return text ? stripMarkup(text->text) : "-";
    }
    // A map object as this client draws it: "true" when it is active and its renderer on.
    if (key.starts_with("shown.")) {
        Object* o = world.find(key.substr(6));
        if (!o) return "-";
        auto* r = o->get<MeshRenderer>();
        return o->activeInHierarchy() && (!r || r->enabled()) ? "true" : "false";
    }
    // A choice the account keeps on this device, as the menu stored it ("stored.0item",
    // "stored.selectedKnife").
    if (key.starts_with("stored."))
        return std::to_string(world.service<SaveManager>().GetInt(key.substr(7), 0, true));
    if (key == "crates" ||
        (key.starts_with("crate") && key.size() > 5 && std::isdigit(static_cast<unsigned char>(key[5]))))
        return readCrates(world, key);
    if (auto dot = key.find('.'); dot != std::string::npos)
        return readCopy(p, key.substr(0, dot), key.substr(dot + 1));
    if (key == "inventory") {
        // The inventory as the backend last sent it, named items (bundles, badges) too.
        auto* backend = world.services().find<Backend>();
        return std::to_string(backend ? backend->inventory.size() : 0);
    }
    if (key == "friends") {
        // The facade's list as the backend last sent it: the accounts that are friends.
        auto* friends = world.services().find<Friends>();
        std::string names;
        if (friends)
            for (const auto& n : friends->GetFriendsNames()) names += (names.empty() ? "" : ",") + n;
        return names.empty() ? "-" : names;
    }
    // The badges of the social screens: unread messages, friends online; "-" outside the menu.
    if (key == "unread" || key == "online") {
        auto* main = MainInterface::instance(world);
        if (!main) return "-";
        if (key == "unread") return std::to_string(main->messages().unreadCount());
        return std::to_string(main->friends().onlineFriendsId.size() +
                              main->friends().inGameFriendsId.size());
    }
    if (key == "chat") {
        auto* messenger = world.services().find<Messenger>();
        auto* chat = messenger ? messenger->chatClient() : nullptr;
        return chat && chat->connected() ? "online" : "offline";
    }
    if (key == "hearing") {
        // The clients whose voice this one's sound card plays now.
        std::string names;
        for (const auto& who : order_)
            if (who != p.name && p.ears.hears(players_[who].microphone->toneHz))
                names += (names.empty() ? "" : ",") + who;
        return names.empty() ? "-" : names;
    }
    PlayerNetworkController* mine = nullptr;
    if (menu && menu->Player) mine = menu->Player->get<PlayerNetworkController>();
    if (key == "hp") return mine ? std::to_string(mine->health().currentHp) : "-";
    if (key == "weapons") return mine ? std::to_string(mine->weapons().playerWeapons.size()) : "0";
    if (key == "prop") return mine ? wornProp(*mine) : "-";
    if (key == "ammo") {
        const WeaponItem* held = mine ? mine->weapons().held() : nullptr;
        return held && held->script ? std::to_string(held->script->GetBulletsCount()) : "-";
    }
    if (key == "held") {
        const WeaponItem* held = mine ? mine->weapons().held() : nullptr;
        return held ? held->name : "-";
    }
    if (key == "stamina") {
        // Hide and seek's stamina bar, to two places.
        auto* rules = menu ? dynamic_cast<HideAndSeekRules*>(&menu->mode()) : nullptr;
        return rules ? fmt::format("{:.2f}", rules->stamina()) : "-";
    }
    if (isCurrency(key)) {
        auto* backend = world.services().find<Backend>();
        if (!backend) return "-";
        return std::to_string(key == "SC"   ? backend->GetSC()
                              : key == "GC" ? backend->GetGC()
                                            : backend->GetXP());
    }
    if (key == "Kills" || key == "Deaths" || key == "Points" || key == "Role" || key == "isDead" ||
        key == "Evidence" || key == "SubName" || key == "ColorId") {
        if (!rooms || !rooms->inRoom()) return "-";
        const auto& props = rooms->playerProperties(rooms->localActor());
        auto it = props.find(key);
        if (it == props.end())
            return key == "isDead" ? "false" : (key == "Role" || key == "SubName" ? "" : "0");
        return std::visit(
            [](const auto& v) -> std::string {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>)
                    return v ? "true" : "false";
                else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, float>)
                    return fmt::format("{}", v);
                else if constexpr (std::is_same_v<T, std::string>)
                    return v;
                else
                    return "?";
            },
            it->second);
    }
    fail(
        "the key '" + key +
        "' is not one of scene state hp team master players weapons held ammo crates crateN timer SC GC "
        "XP friends hearing chat Kills Deaths Points Role isDead Evidence SubName ColorId stamina prop items "
        "inventory checked.NAME "
        "stored.KEY, or "
        "OTHER.weapon hat shirt pants shoes skin skin.WEAPON hp role prop outline partner alias colour");
}

std::string Runner::readCrates(World& world, const std::string& key) {
    // The hunger games' crates as this client has them: `crates` is one letter per crate in id order
    // (C closed, O open, T taken, - hidden); `crateN` is crate N's letter and its weapon ("O Pump").
    auto* menu = RoomMultiplayerMenu::instance(world);
    auto* rules = menu ? dynamic_cast<HungerGamesRules*>(&menu->mode()) : nullptr;
    if (!rules) return "-";
    auto letter = [](const WeaponBoxScript& c) {
        if (!c.object().activeSelf()) return '-';
        return c.isPickedUp ? 'T' : c.isBoxDestroyed ? 'O' : 'C';
    };
    if (key == "crates") {
        std::string all;
        for (auto& c : rules->weaponBoxes) all += c ? letter(*c) : '?';
        return all.empty() ? "none" : all;
    }
    int id = std::atoi(key.c_str() + 5);
    if (id < 0 || static_cast<size_t>(id) >= rules->weaponBoxes.size() ||
        !rules->weaponBoxes[static_cast<size_t>(id)])
        return "none";
    const WeaponBoxScript& c = *rules->weaponBoxes[static_cast<size_t>(id)];
    std::string weapon = std::to_string(c.currentWeaponId);
    for (auto* pnc : world.findComponents<PlayerNetworkController>())
        if (c.currentWeaponId >= 0 && static_cast<size_t>(c.currentWeaponId) < pnc->allWeapons.size())
            weapon = pnc->allWeapons[static_cast<size_t>(c.currentWeaponId)].name;
    return std::string(1, letter(c)) + " " + weapon;
}

std::string Runner::readCopy(Player& p, const std::string& other, const std::string& what) {
    // This client's copy of another client's player object (or its own, by its own name).
    std::string who = aliases_.contains(other) ? aliases_[other] : other;
    auto theirs = players_.find(who);
    if (theirs == players_.end() || !theirs->second.client) fail(other + " is not a running client");
    auto* rooms = theirs->second.client->world().service<OnlineSession>().rooms();
    int actor = rooms && rooms->inRoom() ? rooms->localActor() : 0;
    PlayerNetworkController* copy = nullptr;
    for (auto* c : p.client->world().findComponents<PlayerNetworkController>())
        if (actor != 0 && c->owner() == actor) copy = c;
    if (!copy) return "-";
    if (what == "weapon") {
        // The weapon that shows in the character's hands.
        for (const WeaponItem& w : copy->allWeapons)
            if (w.thirdPersonObject && w.thirdPersonObject->activeSelf()) return w.name;
        return "none";
    }
    if (what == "hat") {
        const auto& hats = copy->customizations.hatModels;
        for (size_t i = 0; i < hats.size(); ++i)
            if (hats[i] && hats[i]->activeSelf()) return std::to_string(i);
        return "0";
    }
    if (what == "shirt" || what == "pants" || what == "shoes" || what == "skin") {
        CharacterSlots& slots = copy->customizations.player;
        auto& slot = what == "shirt"   ? slots.body
                     : what == "pants" ? slots.pants
                     : what == "shoes" ? slots.shoes
                                       : slots.skin;
        for (auto& r : slot)
            if (r) return hexColour(r->material.color);
        return "-";
    }
    if (what.starts_with("skin.")) {
        // The skin that this copy shows on one of its weapons, by the weapon's name.
        std::string weapon = what.substr(5);
        const auto& skins = copy->appearance().weaponSkins();
        for (size_t i = 0; i < copy->allWeapons.size(); ++i)
            if (copy->allWeapons[i].name == weapon) return std::to_string(i < skins.size() ? skins[i] : 0);
        fail("no weapon is named '" + weapon + "'");
    }
    if (what == "hp") return std::to_string(copy->health().currentHp);
    if (what == "role") return copy->currentRole.name;
    if (what == "prop") return wornProp(*copy);
    if (what == "outline") {
        auto* state = copy->object().get<SeekersPlayerState>();
        return state && state->highlightEffect && state->highlightEffect->enabled() ? "on" : "off";
    }
    // The partner's outline of murder and traitor hunt, as this copy shows it.
    if (what == "partner") return copy->highlightEffect && copy->highlightEffect->activeSelf() ? "on" : "off";
    // The murder disguise as this copy wears it: the alias key and the colour id.
    if (what == "alias") return copy->murder().subName.empty() ? "-" : copy->murder().subName;
    if (what == "colour") return std::to_string(copy->murder().currentColorId);
    fail(
        "a player's key is one of weapon hat shirt pants shoes skin skin.WEAPON hp role prop outline partner "
        "alias "
        "colour, not "
        "'" +
        what + "'");
}

void Runner::execute(const Command& c) {
    const auto& a = c.args;
    auto need = [&](size_t n, const char* usage) {
        if (a.size() < n) fail(std::string("usage: ") + usage);
    };
    if (c.verb == "wait") {
        need(1, "wait S");
        pass(number(c, 0, 0));
        return;
    }
    // The social screens: the calendar moves on by whole days (older messages, date captions).
    if (c.verb == "days") {
        need(1, "days N");
        clock_.shiftCalendar(static_cast<int64_t>(number(c, 0, 0)) * 86400);
        pass(1);
        return;
    }
    if (c.verb == "alias") {
        need(3, "alias ALIAS team N | alias ALIAS role ROLE");
        alias(a[0], a[1], a[2]);
        return;
    }

    if (c.verb == "start") {
        Player& p = player(c.actor);
        if (p.client) fail(c.actor + " is already running");
        startClient(p);
        pass(kFrameSeconds);
        return;
    }
    if (c.verb == "login") {
        login(player(c.actor));
        return;
    }
    if (aliases_.contains(c.actor)) {
        Command named = c;
        named.actor = aliases_[c.actor];
        execute(named);
        return;
    }
    Client& client = running(c.actor);
    World& world = client.world();
    Player& me = players_[c.actor];
    if (c.verb == "host") {
        need(1, "NAME host MODE [MAP] [Easy]");
        enterRoom(me, a, true);
    } else if (c.verb == "join") {
        need(1, "NAME join OTHER");
        enterRoom(me, a, false);
    } else if (c.verb == "leave") {
        leave(me);
    } else if (c.verb == "drop") {
        server_->setCut(c.actor, true);
        pass(kFrameSeconds);
    } else if (c.verb == "reconnect") {
        server_->setCut(c.actor, false);
        pass(kFrameSeconds);
    } else if (c.verb == "wear") {
        // The one shortcut of the inventory, which the menu will have: the choice as it stores it.
        need(2, "NAME wear hat|skin|body|pants|shoes ITEM [SKIN]");
        auto slot = kWardrobeSlots.find(a[0]);
        if (slot == kWardrobeSlots.end())
            fail("the slot is one of hat skin body pants shoes, not '" + a[0] + "'");
        auto& save = world.service<SaveManager>();
        std::string n = std::to_string(slot->second);
        if (a[0] == "skin") {
            save.SaveInt(n + "skin", static_cast<int>(number(c, 1, 0)), true);
        } else {
            save.SaveInt(n + "item", static_cast<int>(number(c, 1, 0)), true);
            save.SaveInt(n + "skin", static_cast<int>(number(c, 2, 0)), true);
        }
    } else if (c.verb == "refuse") {
        // The player of a phone says no to the microphone, now and whenever the game asks again.
        need(1, "NAME refuse microphone");
        if (a[0] != "microphone") fail("only the microphone is asked for, not '" + a[0] + "'");
        world.services().add<Permissions>(std::make_unique<RefusedPermissions>());
    } else if (c.verb == "grant") {
        // The one shortcut of the menu: the server gives the account a currency or copies of an
        // item, as a purchase or a case would, and the client reads its inventory again.
        need(2, "NAME grant CURRENCY|ITEM N");
        int count = static_cast<int>(number(c, 1, 0));
        BackendService& service = server_->backend().service();
        bool granted = isCurrency(a[0]) ? service.grantCurrency(c.actor, a[0], count) : count > 0;
        for (int i = 0; !isCurrency(a[0]) && i < count; ++i)
            granted = service.grantItem(c.actor, a[0]) && granted;
        if (!granted) fail("the server has no account " + c.actor + " or no item " + a[0]);
        auto& backend = world.service<Backend>();
        bool loaded = false;
        Subscription done = backend.OnCompleteLoadInventory.subscribe([&loaded] { loaded = true; });
        backend.LoadInventory();
        if (!passUntil(kDefaultWithin, [&] { return loaded; })) fail("the inventory did not load again");
        pass(kFrameSeconds);
    } else if (c.verb == "approach") {
        need(2, "NAME approach WHAT D [head|chest] [DEGREES]");
        std::string part = "chest";
        double offset = 0;
        for (size_t i = 2; i < a.size(); ++i) {
            if (a[i] == "head" || a[i] == "chest")
                part = a[i];
            else
                offset = number(c, i, 0);
        }
        approach(me, a[0], number(c, 1, 0), part, offset);
    } else if (c.verb == "quit") {
        world.quit();
        players_[c.actor].client.reset();
    } else if (c.verb == "pause") {
        world.setPaused(true);
    } else if (c.verb == "resume") {
        world.setPaused(false);
    } else if (c.verb == "see") {
        need(1, "NAME see \"TEXT\" [S]");
        const std::string want = withAliases(a[0]);
        bool seen = passUntil(number(c, 1, kDefaultWithin), [&] {
            client.interface().refresh();
            for (const auto& t : visibleTexts(c.actor))
                if (t.find(want) != std::string::npos) return true;
            return false;
        });
        if (!seen) fail("expected a visible text with \"" + want + "\", found none");
    } else if (c.verb == "miss") {
        need(1, "NAME miss \"TEXT\"");
        const std::string unwanted = withAliases(a[0]);
        client.interface().refresh();
        for (const auto& t : visibleTexts(c.actor))
            if (t.find(unwanted) != std::string::npos)
                fail("expected no text with \"" + unwanted + "\", found \"" + t + "\"");
    } else if (c.verb == "tap") {
        need(1, "NAME tap TARGET [ROW]");
        tap(client, a[0], a.size() > 1 ? a[1] : std::string());
    } else if (c.verb == "drag") {
        need(3, "NAME drag TARGET DX DY");
        drag(client, a[0], Vec2(static_cast<float>(number(c, 1, 0)), static_cast<float>(number(c, 2, 0))));
    } else if (c.verb == "type") {
        need(2, "NAME type TARGET \"TEXT\"");
        typeInto(client, a[0], a[1]);
    } else if (c.verb == "speak") {
        need(1, "NAME speak S");
        speak(me, number(c, 0, 0));
    } else if (c.verb == "press") {
        need(1, "NAME press KEY");
        press(client, a[0]);
    } else if (c.verb == "write") {
        need(1, "NAME write \"TEXT\"");
        write(client, a[0]);
    } else if (c.verb == "hold") {
        need(2, "NAME hold CONTROL S");
        auto& controls = client.interface().controls();
        controls.force(a[0], true);
        pass(number(c, 1, 0));
        controls.force(a[0], false);
        pass(kFrameSeconds);
    } else if (c.verb == "stick" || c.verb == "look") {
        need(3, "NAME stick|look X Y S");
        auto& controls = client.interface().controls();
        std::string_view axis = c.verb == "stick" ? controls::kJoystick : controls::kTouchpad;
        controls.forceAxis(axis, {static_cast<float>(number(c, 0, 0)), static_cast<float>(number(c, 1, 0))});
        pass(number(c, 2, 0));
        controls.forceAxis(axis, {0, 0});
        pass(kFrameSeconds);
    } else if (c.verb == "expect") {
        need(3, "NAME expect KEY OP VALUE [S]");
        const std::string& key = a[0];
        Player& p = players_[c.actor];
        std::function<std::string()> read = [&] { return readKey(p, key); };
        // "@NAME" stands for the same key as that client reads it now.
        std::function<std::string()> want = [&] { return a[2]; };
        if (a[2].size() > 1 && a[2][0] == '@') {
            std::string other = a[2].substr(1);
            std::string who = aliases_.contains(other) ? aliases_[other] : other;
            running(who);
            want = [this, key, who] { return readKey(players_[who], key); };
        }
        // A balance is the one the game last had from the backend: ask for the inventory again now and
        // then while waiting, as the menu does after a match.
        auto* backend = isCurrency(key) ? world.services().find<Backend>() : nullptr;
        double askedAt = -1;
        std::string found, wanted;
        bool held = passUntil(number(c, 3, kDefaultWithin), [&] {
            found = read();
            wanted = want();
            if (compare(found, a[1], wanted)) return true;
            if (backend && (askedAt < 0 || clock_.now() - askedAt >= 1)) {
                askedAt = clock_.now();
                backend->LoadInventory();
            }
            return false;
        });
        if (!held)
            fail("expected " + key + " " + a[1] + " " + a[2] + (wanted != a[2] ? " (" + wanted + ")" : "") +
                 ", found " + found);
    } else if (c.verb == "typecode") {
        // The referrals: a player types the code that a friend's referrals panel shows.
        need(2, "NAME typecode TARGET OTHER");
        Client& other = running(aliases_.contains(a[1]) ? aliases_[a[1]] : a[1]);
        auto* theirs = MainInterface::instance(other.world());
        if (!theirs || !theirs->referrals().myReferralsCode) fail(a[1] + " shows no referral code");
        std::string code = theirs->referrals().myReferralsCode->text;
        if (code.empty()) fail(a[1] + "'s referral code is empty; open the referrals panel first");
        typeInto(client, a[0], code);
    } else if (c.verb == "seed" || c.verb == "scrolltime") {
        // The social screens' measuring aids. `seed OTHER N` files N messages of today into the
        // dialog with OTHER, as if they had come; `scrolltime S` draws the messages view for S
        // seconds while it scrolls, and prints the time each frame took.
        auto* main = MainInterface::instance(world);
        auto* messenger = world.services().find<Messenger>();
        if (!main || !messenger) fail("not in the menu");
        if (c.verb == "seed") {
            need(2, "NAME seed OTHER N");
            std::string own = messenger->userName(), other = a[0];
            int n = static_cast<int>(number(c, 1, 0));
            int64_t start = clock_.unixSeconds() - n;
            for (int i = 0; i < n; ++i) {
                Message m;
                m.text = std::string(1, Message::kMessagePrefix) + "message " + std::to_string(i + 1) +
                         (i % 3 ? "" : ", a longer one that runs over more than a single line of the bubble");
                m.sender = i % 2 ? own : other;
                m.time = isoDate(start + i);
                messenger->AddDialogMessage(m, own + ":" + other);
            }
            main->messages().LoadDialogsList();
            pass(kFrameSeconds * 2);
        } else {
            need(1, "NAME scrolltime S");
            ensureWindow();
            auto view = main->messages().scroll;
            if (!view) fail("the messages view has no scroll");
            std::vector<double> ms;
            int frames = static_cast<int>(number(c, 0, 1) / kFrameSeconds);
            for (int i = 0; i < frames; ++i) {
                auto t0 = std::chrono::steady_clock::now();
                if (view) view->scrollBy({0, (i / 90) % 2 ? 60.0f : -60.0f});
                pass(kFrameSeconds);
                window_->makeCurrent();
                renderer_->render(world, &client.interface().drawList());
                window_->present();
                ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            }
            std::sort(ms.begin(), ms.end());
            double sum = 0;
            for (double v : ms) sum += v;
            if (!ms.empty())
                std::printf("%s: %zu frames scrolling, mean %.2f ms, median %.2f, p95 %.2f, max %.2f\n",
                            me.name.c_str(), ms.size(), sum / ms.size(), ms[ms.size() / 2],
                            ms[ms.size() * 95 / 100], ms.back());
        }
    } else if (c.verb == "shot") {
        need(1, "NAME shot FILE");
        shot(client, a[0]);
    } else if (c.verb == "texts") {
        client.interface().refresh();
        std::printf("%s sees:\n", c.actor.c_str());
        for (const auto& t : visibleTexts(c.actor)) std::printf("  \"%s\"\n", t.c_str());
        std::printf("%s can tap:\n", c.actor.c_str());
        for (const auto& t : client.interface().tapTargets()) {
            if (!t.visible || !t.object || !t.object->activeInHierarchy()) continue;
            std::printf("  %s%s%s%s\n", t.operation.empty() ? "" : (t.operation + "  ").c_str(),
                        t.name.c_str(), t.text.empty() ? "" : ("  \"" + stripMarkup(t.text) + "\"").c_str(),
                        t.enabled ? "" : "  (disabled)");
        }
    } else {
        fail("'" + c.verb + "' comes with a later part of the game");
    }
}

std::optional<Failure> Runner::run(const Script& script) {
    for (const Command& c : script.commands)
        if (c.verb == "shot") drawsPictures_ = true;
    for (const Command& c : script.commands) {
        current_ = &c;
        try {
            execute(c);
            checkErrors();
        } catch (const LineFailed& f) {
            return Failure{c.actor, script.file + ":" + std::to_string(c.line) + ": " + f.what};
        } catch (const std::exception& e) {
            return Failure{c.actor, script.file + ":" + std::to_string(c.line) + ": " + e.what()};
        }
    }
    return std::nullopt;
}

}  // namespace hb::playtest
