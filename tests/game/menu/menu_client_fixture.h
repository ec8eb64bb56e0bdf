// One player's real game client against the whole server in this process, on a virtual clock: the
// menu's screen tests start here with a registered, online account in the menu scene.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/app/client.h"
#include "engine/device/clipboard.h"
#include "engine/device/display.h"
#include "game/boot/game.h"
#include "game/menu/main_interface.h"
#include "game/session/online_session.h"
#include "game/test_client.h"
#include "local_server.h"

namespace hb::test {

class MenuClientTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    explicit MenuClientTest(std::string folderName) : folderName_(std::move(folderName)) {}

    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / (folderName_ + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        server_ = std::make_unique<playtest::LocalServer>(clock_, data_, (folder_ / "server").string(), 5);
    }
    void TearDown() override {
        client_.reset();
        server_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    void frames(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            clock_.advance(kFrame);
            server_->step();
            client_->frame(kFrame);
        }
    }
    bool until(const std::function<bool()>& done, double seconds = 10) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            frames(kFrame);
        }
        return done();
    }
    // anna's client, registered and online, with the menu scene loaded; `online` runs before the menu
    // loads (to grant items, say). Null when the menu did not come up.
    MainInterface* anna(const std::function<void()>& online = {}) {
        ClientOptions o = testClientOptions("anna");
        o.dataRoot = data_;
        o.profileDir = (folder_ / "anna").string();
        o.seed = 17;
        o.desktop = false;
        auto link = server_->link("anna");
        client_ = makeTestClient(o, clock_, [&link](Client& c) {
            installGame(c);
            installOnline(c, std::move(link));
        });
        auto& session = client_->world().service<OnlineSession>();
        EXPECT_TRUE(until([&] { return session.state() == SessionState::LoggedOut; }));
        session.Register("anna", "anna-password", "anna@example.org");
        EXPECT_TRUE(until([&] { return session.state() == SessionState::Online; }));
        if (online) online();
        client_->world().loadSceneNow("Launcher");
        frames(0.5);
        MainInterface* menu = MainInterface::instance(client_->world());
        EXPECT_NE(menu, nullptr);
        return menu;
    }

    std::string data_ = std::string(HB_SOURCE_DIR) + "/data";
    std::filesystem::path folder_;
    VirtualClock clock_;
    std::unique_ptr<playtest::LocalServer> server_;
    std::unique_ptr<Client> client_;

  private:
    std::string folderName_;
};

}  // namespace hb::test
