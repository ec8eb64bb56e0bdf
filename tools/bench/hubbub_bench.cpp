// Benches of the project, one mode each: `hubbub-bench backend`.
#include <CLI/CLI.hpp>

#include "backend_bench.h"

int main(int argc, char** argv) {
    CLI::App app{"Hubbub benches"};
    app.require_subcommand(1);
    hb::BackendBenchOptions backend;
    backend.contentFolder = std::string(HB_SOURCE_DIR) + "/data/server";
    auto* mode = app.add_subcommand("backend", "durable purchases a second over HTTP");
    mode->add_option("--content", backend.contentFolder, "folder of the server's data files");
    mode->add_option("--clients", backend.clients, "client connections")->capture_default_str();
    mode->add_option("--seconds", backend.seconds, "length of the run")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    if (mode->parsed()) return hb::runBackendBench(backend);
    return 0;
}
