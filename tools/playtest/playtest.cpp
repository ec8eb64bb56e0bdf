#include "playtest.h"

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "engine/device/display.h"
#include "engine/input/input_controls.h"
#include "engine/render/image_file.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/input_field.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/rich_text.h"
#include "game/boot/game.h"

namespace hb::playtest {

namespace fs = std::filesystem;

namespace {

constexpr double kDefaultWithin = 5;  // seconds a `see` or `expect` waits by default

struct LineFailed {
    std::string what;
};

[[noreturn]] void fail(const std::string& what) {
    throw LineFailed{what};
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
    if (op == "<") return numeric && a < b;
    if (op == ">") return numeric && a > b;
    fail("the comparison is one of = != < >, not '" + op + "'");
}

}  // namespace

Runner::Runner(Options options) : options_(std::move(options)) {
    scratch_ = (fs::temp_directory_path() / ("hubbub-playtest-" + std::to_string(::getpid()))).string();
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
}

Runner::~Runner() {
    players_.clear();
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
        order_.push_back(name);
    }
    return it->second;
}

Client& Runner::running(const std::string& name) {
    auto it = players_.find(name);
    if (it == players_.end() || !it->second.client) fail(name + " has not started");
    return *it->second.client;
}

void Runner::startClient(Player& p) {
    ClientOptions o;
    o.name = p.name;
    o.dataRoot = options_.dataRoot;
    o.profileDir = p.profile;
    // Each client gets its own stream, the same in every run with this seed.
    o.seed = options_.seed * 1000003u + static_cast<uint64_t>(order_.size()) * 7919u +
             std::hash<std::string>{}(p.name) % 1000u;
    o.sound = false;
    o.keyring = false;
    o.predictableBytes = true;
    o.desktop = false;  // a touch screen
    auto display = std::make_unique<HeadlessDisplay>(ScreenSize{options_.width, options_.height},
                                                     languageCode(options_.language));
    p.client = std::make_unique<Client>(o, clock_, std::move(display), std::make_unique<MemoryClipboard>(),
                                        installGame);
    p.client->world().log().setQuiet(true);
    p.client->interface().input().setScreenSize(
        {static_cast<float>(options_.width), static_cast<float>(options_.height)});
    startGame(*p.client);
}

void Runner::checkErrors() {
    for (auto& [name, p] : players_) {
        if (!p.client) continue;
        const auto& errors = p.client->world().errors();
        if (!errors.empty()) fail(name + ": " + errors.front());
    }
}

bool Runner::passUntil(double seconds, const std::function<bool()>& done) {
    double end = clock_.now() + seconds;
    while (true) {
        if (done && done()) return true;
        if (clock_.now() >= end - 1e-9) return false;
        clock_.advance(kFrameSeconds);
        for (const auto& name : order_) {
            Player& p = players_[name];
            if (p.client) p.client->frame(kFrameSeconds);
        }
        checkErrors();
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
    std::vector<std::string> out;
    for (const auto& t : it->second.client->interface().visibleTexts()) out.push_back(stripMarkup(t));
    return out;
}

void Runner::tap(Client& client, const std::string& target) {
    InterfaceSystem& ui = client.interface();
    ui.refresh();
    TapTarget t;
    std::string why;
    if (!ui.locate(target, t, why)) fail(why);
    Input& input = ui.input();
    int id = kFirstTouchId + 1;
    client.handle(PointerEvent{id, PointerPhase::Down, t.centre, true});
    pass(kFrameSeconds * 2);
    client.handle(PointerEvent{id, PointerPhase::Up, t.centre, true});
    pass(kFrameSeconds * 2);
    (void)input;
}

void Runner::shot(Client& client, const std::string& file) {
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
    InterfaceSystem& ui = client.interface();
    ui.refresh();
    renderer_->setQualityLevel(client.world().service<Display>().qualityLevel());
    renderer_->render(client.world(), &ui.drawList());
    Image picture = renderer_->captureScreenshot();
    fs::create_directories(options_.shotsDir);
    std::string path = (fs::path(options_.shotsDir) / (file + ".png")).string();
    if (!savePng(picture, path)) fail("cannot write " + path);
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
    if (c.verb == "alias") fail("'alias' needs teams and roles, which come with the match");

    if (c.verb == "start") {
        Player& p = player(c.actor);
        if (p.client) fail(c.actor + " is already running");
        startClient(p);
        pass(kFrameSeconds);
        return;
    }
    Client& client = running(c.actor);
    World& world = client.world();
    if (c.verb == "quit") {
        world.quit();
        players_[c.actor].client.reset();
    } else if (c.verb == "pause") {
        world.setPaused(true);
    } else if (c.verb == "resume") {
        world.setPaused(false);
    } else if (c.verb == "see") {
        need(1, "NAME see \"TEXT\" [S]");
        const std::string& want = a[0];
        bool seen = passUntil(number(c, 1, kDefaultWithin), [&] {
            client.interface().refresh();
            for (const auto& t : visibleTexts(c.actor))
                if (t.find(want) != std::string::npos) return true;
            return false;
        });
        if (!seen) fail("expected a visible text with \"" + want + "\", found none");
    } else if (c.verb == "miss") {
        need(1, "NAME miss \"TEXT\"");
        client.interface().refresh();
        for (const auto& t : visibleTexts(c.actor))
            if (t.find(a[0]) != std::string::npos)
                fail("expected no text with \"" + a[0] + "\", found \"" + t + "\"");
    } else if (c.verb == "tap") {
        need(1, "NAME tap TARGET");
        tap(client, a[0]);
    } else if (c.verb == "type") {
        need(2, "NAME type TARGET \"TEXT\"");
        tap(client, a[0]);
        auto* field =
            client.interface().focus() ? dynamic_cast<InputField*>(client.interface().focus()) : nullptr;
        if (!field) fail("'" + a[0] + "' is not a text field");
        field->setText({});
        field->insert(a[1]);
        client.interface().setFocus(nullptr);
        pass(kFrameSeconds * 2);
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
        std::function<std::string()> read;
        if (key == "scene") {
            read = [&] { return world.activeScene().name(); };
        } else {
            fail("the key '" + key + "' comes with a later part of the game");
        }
        std::string found;
        bool held = passUntil(number(c, 3, kDefaultWithin), [&] {
            found = read();
            return compare(found, a[1], a[2]);
        });
        if (!held) fail("expected " + key + " " + a[1] + " " + a[2] + ", found " + found);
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
