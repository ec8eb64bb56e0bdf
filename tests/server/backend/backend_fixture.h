// A backend server on an ephemeral loopback port with a fresh data folder, and clients that talk
// to it over real sockets. Hashing is made cheap so that tests register accounts quickly.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "fresh_folder.h"
#include "protocol/backend/backend_wire.h"
#include "protocol/backend/http_client.h"
#include "server/backend/backend_server.h"

namespace hb::test {

inline std::string contentFolder() {
    return std::string(HB_SOURCE_DIR) + "/data/server";
}

inline std::string catalogueFile() {
    return std::string(HB_SOURCE_DIR) + "/data/items/catalogue.yaml";
}

class BackendFixture : public ::testing::Test {
  protected:
    void TearDown() override {
        server_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Starts the server; `adjust` may change the content first.
    void start(const std::function<void(BackendContent&)>& adjust = {},
               const std::function<void(BackendServerOptions&)>& adjustOptions = {}) {
        folder_ = freshFolder("backend");
        BackendServerOptions options;
        options.dataFolder = folder_.string();
        options.contentFolder = contentFolder();
        options.content = BackendContent::load(contentFolder());
        options.content->limits.hashPasses = 1;
        options.content->limits.hashMemoryKiB = 64;
        options.content->limits.accountBurstPerAddress = 1000;
        if (adjust) adjust(*options.content);
        if (adjustOptions) adjustOptions(options);
        server_ = std::make_unique<BackendServer>(std::move(options));
        server_->log().setQuiet(true);
        server_->start();
    }

    std::unique_ptr<BackendConnection> client() {
        return std::make_unique<BackendConnection>("127.0.0.1", server_->port());
    }

    // A registered and logged-in player.
    std::unique_ptr<BackendConnection> player(const std::string& name) {
        auto c = client();
        auto a = c->registerUser(name, name + "@example.org", "password1");
        EXPECT_TRUE(a.ok()) << name << ": " << a.message;
        return c;
    }

    int64_t balance(BackendConnection& c, const std::string& code) {
        auto inv = c.call(wire::op::GetInventory, nlohmann::json::object());
        return inv.data["currencies"].value(code, int64_t{0});
    }

    std::filesystem::path folder_;
    std::unique_ptr<BackendServer> server_;
};

inline int code(BackendError e) {
    return static_cast<int>(e);
}

}  // namespace hb::test
