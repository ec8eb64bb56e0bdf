// The server program: the game backend over HTTP, with one data folder. Runs until SIGINT or
// SIGTERM; a SIGKILL loses nothing that was acknowledged, since every answer follows its commit.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/core/data_error.h"
#include "server/backend/backend_server.h"

int main(int argc, char** argv) {
    CLI::App app{"Hubbub server: game backend"};
    hb::BackendServerOptions options;
    options.contentFolder = "data/server";
    options.port = 8080;
    std::string portFile;
    app.add_option("--data", options.dataFolder, "folder of the database and the mail outbox")->required();
    app.add_option("--content", options.contentFolder, "folder of the server's data files")
        ->capture_default_str();
    app.add_option("--address", options.address, "address to listen on")->capture_default_str();
    app.add_option("--port", options.port, "HTTP port of the backend (0: any free port)")
        ->capture_default_str();
    app.add_option("--public-url", options.publicUrl, "start of the links in recovery mail");
    app.add_option("--smtp-host", options.mail.smtpHost, "SMTP relay for mail (default: the outbox folder)");
    app.add_option("--smtp-port", options.mail.smtpPort, "SMTP port")->capture_default_str();
    app.add_option("--mail-from", options.mail.from, "sender of mail")->capture_default_str();
    app.add_option("--port-file", portFile, "write the listening port into this file once ready");
    CLI11_PARSE(app, argc, argv);

    // Signals are taken by one waiting thread, so the event loop stops cleanly between requests.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        hb::BackendServer server(options);
        std::thread waiter([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            server.stop();
        });
        waiter.detach();
        std::printf("hubbub-server: backend on %s:%u, data in %s\n", options.address.c_str(), server.port(),
                    options.dataFolder.c_str());
        std::fflush(stdout);
        if (!portFile.empty()) {
            std::ofstream(portFile + ".tmp") << server.port() << "\n";
            std::rename((portFile + ".tmp").c_str(), portFile.c_str());
        }
        server.run();
    } catch (const hb::DataError& e) {
        std::cerr << "hubbub-server: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "hubbub-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
