// Plays the real game from a script: any number of clients in one process on one virtual clock, as
// fast as the processor allows. Each client has its own storage folder for the run.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/app/client.h"
#include "engine/core/clock.h"
#include "engine/core/signal.h"
#include "local_server.h"
#include "script.h"
#include "voice_rig.h"

namespace hb {
class InterfaceSystem;
struct TapTarget;
class Window;
class Renderer;
class MainInterface;
}  // namespace hb

namespace hb::playtest {

struct Options {
    uint64_t seed = 1;
    std::string shotsDir = ".";
    int width = 1280, height = 720;
    std::string language = "en";  // the system language the clients report
    std::string dataRoot = "data";
    // Scenes and templates that only scripts use, added to the game's own for the run.
    std::string extraData;
    double lagMs = 0;
    double lossPercent = 0;
    // For a bench: the screen of a client (null: the tool's own, which draws nothing), and calls around
    // each frame of a client.
    std::function<std::unique_ptr<Display>(const std::string& client)> makeDisplay;
    std::function<void(const std::string&client, Client&)> beforeFrame, afterFrame;
    // Called once a step of the clock has given every client its frame.
    std::function<void()> afterStep;
};

// A line that did not hold: thrown by the steps, caught where a line or a soak step ends.
struct LineFailed {
    std::string what;
};
// A fault of the game itself (an exception that escaped a callback): always ends the run.
struct GameFault : LineFailed {};

// The soak: clients play through every mode at random for a stretch of simulated time.
struct SoakOptions {
    double minutes = 10;
    bool hostile = true;  // one client sends what no honest client would
    int clients = 10;
    bool keepGoing = false;  // a stuck round or a disagreement is told and the run goes on
};

// A failed line: what was expected and what was found.
struct Failure {
    std::string client;
    std::string what;
};

class Runner {
  public:
    explicit Runner(Options options);
    ~Runner();

    // Runs the whole script; returns the failure of the first line that did not hold.
    std::optional<Failure> run(const Script& script);
    // Plays the soak; its summary goes to standard output.
    std::optional<Failure> soak(const SoakOptions& options);
    // The visible texts of a client, for the failure report.
    std::vector<std::string> visibleTexts(const std::string& name);

    static constexpr double kFrameSeconds = 1.0 / 60;

    // A running client by name; null before it starts.
    Client* client(const std::string& name);

  private:
    struct Player {
        std::string name;
        std::string profile;
        std::unique_ptr<Client> client;
        // Voice: what its microphone hears, its sound card's recent mix, and the push-to-talk touch
        // held until `talkUntil`.
        std::shared_ptr<MicrophoneFeed> microphone = std::make_shared<MicrophoneFeed>();
        Ears ears;
        double talkUntil = -1;
        Vec2 talkAt{0};
    };

    struct Soak;
    friend struct Soak;
    void execute(const Command& c);
    Player& player(const std::string& name);
    Client& running(const std::string& name);
    void startClient(Player& p);
    // Lets `seconds` pass for every running client.
    void pass(double seconds);
    // Advances frames until `done` holds or `seconds` have passed; true when it held.
    bool passUntil(double seconds, const std::function<bool()>& done);
    // ROW, when given, is a text shown in the same row of a list as the control.
    void tap(Client& client, const std::string& target, const std::string& row = {});
    // Whether the target is on screen and can be tapped now.
    bool tappable(Client& client, const std::string& target);
    // A finger put on the target, moved by (dx, dy) window pixels over half a second, and lifted.
    void drag(Client& client, const std::string& target, Vec2 by);
    TapTarget locateInRow(InterfaceSystem& ui, const std::string& target, const std::string& row);
    // Focuses a text field, replaces its text and ends the edit.
    void typeInto(Client& client, const std::string& target, const std::string& text);
    // Holds the push-to-talk button for `seconds` while the microphone hears the client's tone; the
    // script goes on meanwhile.
    void speak(Player& p, double seconds);
    void stopSpeaking(Player& p);
    // A key of the keyboard goes down and up; typed text.
    void press(Client& client, const std::string& key);
    void write(Client& client, const std::string& text);
    void shot(Client& client, const std::string& file);
    // The window and renderer that shots draw with, made on first use.
    void ensureWindow();
    void checkErrors();
    // The game's data, with the scripts' own scenes and templates beside it when there are any.
    std::string prepareData();
    // The match verbs.
    void login(Player& p);
    void enterRoom(Player& p, const std::vector<std::string>& args, bool host);
    void leave(Player& p);
    int modeIndex(MainInterface& menu, const std::string& mode);
    // The game panel of MODE, with its rooms, from the tiles or from the panel left open.
    void openGamePanel(Player& p, MainInterface& menu, const std::string& mode);
    // What the menu's message line says, for a failure.
    std::string menuProblem(MainInterface& menu);
    void answerAdvertQuestion(Client& client, MainInterface& menu);
    void closeInterstitial(Client& client);
    // Stands `distance` away from WHAT, aiming at its chest or head, turned `offsetDegrees` beside it.
    void approach(Player& p, const std::string& what, double distance, const std::string& part,
                  double offsetDegrees);
    std::string readKey(Player& p, const std::string& key);
    std::string readCrates(World& world, const std::string& key);
    std::string readCopy(Player& p, const std::string& other, const std::string& what);
    // A text with every {ALIAS} replaced by the name of the client it stands for.
    std::string withAliases(const std::string& text) const;
    void alias(const std::string& name, const std::string& kind, const std::string& value);
    std::string defaultMap(const std::string& mode);
    double number(const Command& c, size_t index, double fallback) const;

    Options options_;
    VirtualClock clock_;
    std::string scratch_;
    std::map<std::string, Player> players_;
    std::vector<std::string> order_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    // A script that takes shots draws the clients' off-screen pictures (item icons) too; others
    // run with none, as fast as they can.
    bool drawsPictures_ = false;
    const Command* current_ = nullptr;
    std::string data_;
    std::unique_ptr<LocalServer> server_;
    std::set<std::string> registered_;
    std::map<std::string, std::string> aliases_;  // alias -> client
    Random names_;
    // How much longer the steps that go through the menu wait: the soak plays over networks worse
    // than the scripts' and keeps going when a step does not work out.
    double patience_ = 1;
};

}  // namespace hb::playtest
