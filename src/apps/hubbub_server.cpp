// The server program: the game backend over HTTP, the realtime rooms and the chat over UDP, with one data
// folder for the database, the mail outbox and the server's secrets. Runs until SIGINT or SIGTERM;
// a SIGKILL loses nothing that was acknowledged, since every answer follows its commit.
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/core/data_error.h"
#include "server/host/server_host.h"

int main(int argc, char** argv) {
    CLI::App app{"Hubbub server: game backend, rooms and chat"};
    hb::ServerHostOptions options;
    std::string portFile;
    bool noSandbox = false;
    // Options are bound straight to the fields of `options`: what the command line leaves out
    // keeps the default set there, and capture_default_str shows that default in the help text.
    app.add_option("--data", options.dataFolder, "folder of the database, the mail outbox and the secrets")
        ->required();
    app.add_option("--content", options.contentFolder, "folder of the server's data files")
        ->capture_default_str();
    app.add_option("--catalogue", options.catalogueFile,
                   "the game's item catalogue (default: items/catalogue.yaml beside --content)");
    app.add_option("--address", options.address, "address to listen on (beyond loopback: TLS only)")
        ->capture_default_str();
    app.add_option("--port", options.httpPort, "TCP port of the backend (0: any free port)")
        ->capture_default_str();
    app.add_option("--room-port", options.roomPort, "UDP port of the rooms (0: any free port)")
        ->capture_default_str();
    app.add_option("--chat-port", options.chatPort, "UDP port of the chat service (0: any free port)")
        ->capture_default_str();
    app.add_option("--cert", options.certificatePath,
                   "PEM certificate of the backend (default: one made in --data)");
    app.add_option("--key", options.keyPath, "PEM key of that certificate");
    app.add_flag("--tls", options.forceTls, "speak TLS on loopback too");
    app.add_flag("--no-sandbox-purchases", noSandbox, "do not sign test purchases");
    app.add_option("--public-url", options.publicUrl, "start of the links in recovery mail");
    app.add_option("--smtp-host", options.mail.smtpHost, "SMTP relay for mail (default: the outbox folder)");
    app.add_option("--smtp-port", options.mail.smtpPort, "SMTP port")->capture_default_str();
    app.add_option("--mail-from", options.mail.from, "sender of mail")->capture_default_str();
    app.add_option(
        "--port-file", portFile,
        "once ready, write the backend port, the room port, the fingerprint and the chat port here, "
        "a line each");
    // On --help or a bad argument the macro returns from main, before a signal is blocked or the
    // host is built.
    CLI11_PARSE(app, argc, argv);
    options.allowSandboxReceipts = !noSandbox;

    // Signals are taken by one waiting thread, so the event loop stops cleanly between requests.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // This has to come before the host and the waiter exist: a new thread inherits the mask of its
    // creator. A thread started earlier would still have both signals open, and SIGINT there would
    // end the process at once instead of waiting for sigwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        hb::ServerHost server(options);
        std::thread waiter([&] {
            int signal = 0;
            // sigwait takes the pending signal in ordinary thread code, so stop() is not bound by
            // the narrow limits of a signal handler.
            sigwait(&stopSignals, &signal);
            server.stop();
        });
        // Detached because run() can also end by an exception: a join would then wait for a signal
        // that may not come, and destroying a joinable std::thread calls std::terminate.
        waiter.detach();
        // The ports are asked of the server, not read from `options`, where 0 stands for any free
        // port.
        std::printf("hubbub-server: backend on %s %s:%u, rooms on UDP %u, chat on UDP %u, data in %s\n",
                    server.tls() ? "https" : "http", options.address.c_str(), server.httpPort(),
                    server.roomPort(), server.chatPort(), options.dataFolder.c_str());
        if (server.tls())
            std::printf("hubbub-server: certificate SHA-256 %s\n", server.fingerprint().c_str());
        std::printf("hubbub-server: sandbox purchases %s\n",
                    options.allowSandboxReceipts ? "signed" : "refused");
        // Output to a pipe or file is buffered in blocks; without the flush these lines could stay
        // unseen while run() blocks.
        std::fflush(stdout);
        if (!portFile.empty()) {
            // The temporary stream closes at the end of this statement, so the rename publishes a
            // finished file and a polling reader never meets half of one. Without TLS a "-" fills
            // the third line, which keeps the chat port on the fourth: 8080, 9000, -, 9001.
            std::ofstream(portFile + ".tmp") << server.httpPort() << "\n"
                                             << server.roomPort() << "\n"
                                             << (server.tls() ? server.fingerprint() : "-") << "\n"
                                             << server.chatPort() << "\n";
            std::rename((portFile + ".tmp").c_str(), portFile.c_str());
        }
        server.run();
    } catch (const hb::DataError& e) {
        // Status 2 sets faulty data apart from the other failures caught here, which give 1.
        std::cerr << "hubbub-server: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "hubbub-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
