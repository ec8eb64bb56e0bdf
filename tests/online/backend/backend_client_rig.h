// Game clients' backend clients against a real backend: either the server over loopback HTTP, or
// the same service inside the process on the virtual clock. Hashing is made cheap.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "engine/scene/world.h"
#include "fresh_folder.h"
#include "online/backend/backend_client.h"
#include "online/backend/http_backend_transport.h"
#include "server/backend/backend_server.h"
#include "server/backend/local_backend.h"

namespace hb::test {

inline BackendContent cheapContent() {
    auto content = BackendContent::load(std::string(HB_SOURCE_DIR) + "/data/server");
    content.limits.hashPasses = 1;
    content.limits.hashMemoryKiB = 64;
    content.limits.accountBurstPerAddress = 1000;
    return content;
}

enum class Link { Http, InProcess };

class BackendClientRig {
  public:
    explicit BackendClientRig(Link link, bool sandbox = true,
                              const std::function<void(BackendContent&)>& tweak = {})
        : link_(link), folder_(freshFolder("client")) {
        log_.setQuiet(true);
        if (link == Link::Http) {
            BackendServerOptions options;
            options.dataFolder = folder_.string();
            options.content = cheapContent();
            if (tweak && options.content) tweak(*options.content);
            options.allowSandboxReceipts = sandbox;
            server_ = std::make_unique<BackendServer>(std::move(options));
            server_->log().setQuiet(true);
            server_->start();
        } else {
            BackendSettings settings;
            settings.dataFolder = folder_.string();
            auto content = cheapContent();
            content.receiptKey = "a receipt key for the in-process backend";
            content.allowSandboxReceipts = sandbox;
            if (tweak) tweak(content);
            local_ = std::make_unique<LocalBackend>(std::move(content), settings, clock_, random_, log_);
        }
    }
    ~BackendClientRig() {
        afterStep = nullptr;
        worlds_.clear();
        server_.reset();
        local_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // A new game client's world with its backend client as a service.
    World& client(const std::string& name) {
        auto world = std::make_unique<World>(name, clock_, worlds_.size() + 1);
        world->log().setQuiet(true);
        std::unique_ptr<online::BackendTransport> transport;
        if (link_ == Link::Http) {
            online::HttpBackendOptions options;
            options.baseUrl = "http://127.0.0.1:" + std::to_string(server_->port());
            transport = std::make_unique<online::HttpBackendTransport>(options);
        } else {
            transport = std::make_unique<online::InProcessBackendTransport>(*local_);
        }
        transport = std::make_unique<CuttableTransport>(std::move(transport), cut_);
        world->services().emplace<online::BackendClient>(*world, std::move(transport),
                                                         online::BackendClientConfig{"hubbub"});
        worlds_.push_back(std::move(world));
        return *worlds_.back();
    }

    // Runs frames of every client until none waits for an answer (real time only over HTTP).
    void settle(double maxSeconds = 10) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        for (int frame = 0;; ++frame) {
            step();
            bool waiting = false;
            for (auto& w : worlds_) waiting |= w->service<online::BackendClient>().pending() > 0;
            if (!waiting && frame > 0) return;
            ASSERT_LT(std::chrono::steady_clock::now(), until) << "answers did not arrive";
            if (link_ == Link::Http) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void step() {
        clock_.advance(kFrameSeconds);
        for (auto& w : worlds_) w->frame(kFrameSeconds);
        if (afterStep) afterStep();
    }

    // Calls for which this answers true get no answer, as when the connection drops on the way:
    // before the server sees them, or (`afterServer`) once it has acted on them.
    void cutOff(std::function<bool(const BackendCall&)> cut, bool afterServer = false) {
        cut_->test = std::move(cut);
        cut_->afterServer = afterServer;
    }
    // Ends a client, as when the program is killed: answers on their way are lost.
    void closeClient(World& world) {
        std::erase_if(worlds_, [&](const std::unique_ptr<World>& w) { return w.get() == &world; });
    }
    void closeClients() { worlds_.clear(); }
    const std::filesystem::path& folder() const { return folder_; }
    LocalBackend* local() { return local_.get(); }
    VirtualClock& clock() { return clock_; }
    // Called after every step, for services that run beside the backend (the chat service).
    std::function<void()> afterStep;
    Link link() const { return link_; }

    static constexpr double kFrameSeconds = 1.0 / 60;

  private:
    struct CutRule {
        std::function<bool(const BackendCall&)> test;
        bool afterServer = false;
    };
    using Cut = std::shared_ptr<CutRule>;
    class CuttableTransport final : public online::BackendTransport {
      public:
        CuttableTransport(std::unique_ptr<online::BackendTransport> inner, Cut cut)
            : inner_(std::move(inner)), cut_(std::move(cut)) {}
        void send(BackendCall call, Done done) override {
            if (!cut_->test || !cut_->test(call)) return inner_->send(std::move(call), std::move(done));
            if (!cut_->afterServer) return done(BackendReply{});
            inner_->send(std::move(call),
                         [done = std::move(done)](const BackendReply&) { done(BackendReply{}); });
        }
        void poll() override { inner_->poll(); }

      private:
        std::unique_ptr<online::BackendTransport> inner_;
        Cut cut_;
    };

    Cut cut_ = std::make_shared<CutRule>();
    Link link_;
    std::filesystem::path folder_;
    VirtualClock clock_;
    SeededRandomBytes random_{7};
    Log log_{"backend"};
    std::unique_ptr<BackendServer> server_;
    std::unique_ptr<LocalBackend> local_;
    std::vector<std::unique_ptr<World>> worlds_;
};

inline online::BackendClient& backend(World& world) {
    return world.service<online::BackendClient>();
}

}  // namespace hb::test
