/*
 * Measures how many purchases per second a backend server in this process completes for several
 * clients at once. It starts the server on a fresh data folder, registers and funds one account
 * per client, then lets one thread per client buy the same item until the time is up. Afterwards
 * it compares the purchases the clients were told had succeeded with the money gone from their
 * balances. The result is 0 if the two agree and 1 if they do not or if a registration fails.
 */
#include "backend_bench.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include "protocol/backend/backend_wire.h"
#include "protocol/backend/http_client.h"
#include "server/backend/backend_server.h"

namespace hb {

namespace {
constexpr const char* kItem = "00010";
constexpr const char* kCurrency = "SC";
constexpr int64_t kFunds = 1'000'000'000;
}  // namespace

int runBackendBench(const BackendBenchOptions& options) {
    // The clock count in the name gives each run its own folder, so no accounts are left over from
    // an earlier one.
    auto folder =
        std::filesystem::temp_directory_path() /
        ("hubbub-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    BackendServerOptions server;
    server.dataFolder = folder.string();
    server.contentFolder = options.contentFolder;
    server.content = BackendContent::load(options.contentFolder);
    // Registration is not what is measured: a cheap hash and open limits keep set-up short.
    server.content->limits.hashPasses = 1;
    server.content->limits.hashMemoryKiB = 64;
    server.content->limits.sessionBurst = 1e9;
    server.content->limits.sessionPerSecond = 1e9;
    server.content->limits.accountBurstPerAddress = 1e9;
    // The content folder must have a Main Shop that sells this item for this currency: the pointer
    // is used unchecked, and at throws if the currency is missing.
    const StorePrice* price = server.content->store("Main Shop")->find(kItem);
    int unit = price->prices.at(kCurrency);

    BackendServer backend(server);
    backend.log().setQuiet(true);
    backend.start();

    std::vector<std::unique_ptr<BackendConnection>> clients;
    for (int i = 0; i < options.clients; ++i) {
        auto c = std::make_unique<BackendConnection>("127.0.0.1", backend.port());
        std::string name = "bench" + std::to_string(i);
        if (!c->registerUser(name, name + "@bench.local", "benchpassword").ok()) {
            std::fprintf(stderr, "hubbub-bench: registration failed\n");
            return 1;
        }
        // The service is touched on the server's own loop. The lambda holds the loop's locals by
        // reference, so this relies on runOnLoop returning only when it has run.
        backend.runOnLoop([&] { backend.service().grantCurrency(name, kCurrency, kFunds); });
        clients.push_back(std::move(c));
    }

    std::atomic<bool> go{false}, halt{false};
    // Each thread writes just its own slot, and the sums are made after the join, so plain
    // integers do.
    std::vector<int64_t> done(clients.size(), 0), failed(clients.size(), 0);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < clients.size(); ++i) {
        threads.emplace_back([&, i] {
            wire::PurchaseRequest request{"Main Shop", kItem, kCurrency, unit};
            nlohmann::json body = request;
            while (!go) std::this_thread::yield();
            while (!halt) {
                if (clients[i]->call(wire::op::PurchaseItem, body).ok())
                    ++done[i];
                else
                    ++failed[i];
            }
        });
    }
    auto start = std::chrono::steady_clock::now();
    go = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
    halt = true;
    for (auto& t : threads) t.join();
    // A thread sees halt only between calls, so the last purchases finish after the sleep. Taking
    // the time after the join counts them in both the total and the duration.
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    int64_t total = 0, failures = 0;
    for (size_t i = 0; i < clients.size(); ++i) total += done[i], failures += failed[i];
    // Every acknowledged purchase must show in the balances.
    int64_t spent = 0;
    for (auto& c : clients) {
        auto inv = c->call(wire::op::GetInventory, nlohmann::json::object());
        // With 500 to start with, a price of 100 and 1,000,000,200 left, 300 was spent, which
        // accounts for three purchases.
        spent += kFunds + server.content->startingBalances[kCurrency] -
                 inv.data["currencies"][kCurrency].get<int64_t>();
    }
    int64_t commits = 0, writes = 0;
    backend.runOnLoop([&] {
        commits = backend.service().database().commits();
        writes = backend.service().database().writes();
    });
    backend.stop();
    // With an error code, a folder that cannot be removed does not throw and leaves the result as
    // it is.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::printf("purchases_per_s: %.0f\n", total / elapsed);
    std::printf(
        "# %lld purchases in %.2f s by %d clients, %lld refused; balances account for %lld; "
        "%lld writes in %lld commits\n",
        static_cast<long long>(total), elapsed, options.clients, static_cast<long long>(failures),
        static_cast<long long>(spent / unit), static_cast<long long>(writes),
        static_cast<long long>(commits));
    return spent / unit == total ? 0 : 1;
}

}  // namespace hb
